/*
 * Keeps one rule per PatternCommand, made of the bits it needs of the document and its
 * missing-selection message, and checks those bits against a document to give the first refusal.
 * The table is indexed by the enum's value, so its entries must follow PatternCommand's order and
 * count; CommandRefusalOf tests writable, plain view, any selection, then a rectangle selection,
 * and returns at the first need not met.
 */
#include "core/paint/command_rules.h"

#include <array>

namespace tav {

namespace {

constexpr const char* kNoInsertPoint = "请先用选择框工具在作图区选择插入点.";
constexpr const char* kNoDeleteArea = "请先用选择框工具在作图区选择删除区域.";
// The needs shared by the three row and column commands: they work on a rectangle, in the plain
// view, in a view that may be changed.
constexpr unsigned kRowsColumns = kNeedsWritable | kNeedsPlainView | kNeedsSelectionRect;

// In the order of PatternCommand.
constexpr std::array<CommandRule, size_t(PatternCommand::Save) + 1> kRules = {{
    {0, nullptr},                                                             // None
    {kNeedsSelectionRect, nullptr},                                           // Copy
    {kNeedsWritable | kNeedsSelectionRect, nullptr},                          // Cut
    {kNeedsWritable | kNeedsPlainView | kNeedsSelectionRect, "请先用选择框工具在作图区选择剪切区域."}, // Crop
    {kNeedsWritable | kNeedsSelectionRect, kNoDeleteArea},                    // Clear
    {kNeedsSelectionRect, nullptr},                                           // PasteIntoSelection
    {kNeedsWritable, nullptr},                                                // Paste
    {kNeedsWritable, nullptr},                                                // CopyAll
    {kRowsColumns, kNoInsertPoint},                                           // InsertRowsColumns
    {kRowsColumns, kNoDeleteArea},                                            // DeleteRowsColumns
    {kRowsColumns, nullptr},                                                  // InsertBySelection
    {kNeedsWritable | kNeedsSelection, "请先选择一个区域!"},                  // InsertPicture
    {kNeedsWritable | kNeedsSelection, nullptr},                              // PastePicture
    {kNeedsWritable, nullptr},                                                // ReplaceColors
    {kNeedsWritable | kNeedsSelection, nullptr},                              // ReplaceColorsInSelection
    {kNeedsWritable, nullptr},                                                // HangingLines
    {kNeedsWritable, nullptr},                                                // Resize
    {kNeedsWritable, nullptr},                                                // Mirror
    {kNeedsWritable, nullptr},                                                // Rotate
    {kNeedsWritable, nullptr},                                                // Save
}};

} // namespace

// There is no bounds check, so command must lie from None to Save.
const CommandRule& CommandRuleOf(PatternCommand command) { return kRules[size_t(command)]; }

CommandRefusal CommandRefusalOf(const PatternDocument& doc, PatternCommand command) {
    const unsigned needs = CommandRuleOf(command).needs;
    // ReadOnly comes before every other refusal: a read-only repeat view without a selection
    // reports ReadOnly.
    if ((needs & kNeedsWritable) && doc.ReadOnly()) return CommandRefusal::ReadOnly;
    if ((needs & kNeedsPlainView) && doc.InRepeatView()) return CommandRefusal::RepeatView;
    if ((needs & kNeedsSelection) && !doc.HasSelection()) return CommandRefusal::NoSelection;
    // A selection that gives no rectangle is refused here too, with the same NoSelection as having
    // no selection at all.
    if ((needs & kNeedsSelectionRect) && !doc.SelectionRect()) return CommandRefusal::NoSelection;
    return CommandRefusal::None;
}

} // namespace tav
