/*
 * Checks CommandRefusalOf for every pattern command against three documents: a writable one
 * without a selection, a writable one with a selection, and a read-only one with a selection. It
 * also checks that the repeat view refuses only the commands that change the canvas, and which
 * rules carry a message for a missing selection.
 */
#include "core/paint/command_rules.h"

#include "core/paint/selection.h"

#include <gtest/gtest.h>

namespace tav {
namespace {

using R = CommandRefusal;
using C = PatternCommand;

// doc set to a 6 x 4 picture, writable or read-only, with or without a
// selection.
void Prepare(PatternDocument& doc, bool readOnly, bool selected) {
    doc.SetPicture(Picture32::filled(6, 4, 0));
    // The last two arguments are the picture's 6 x 4 size, so the selected rectangle lies inside
    // the picture.
    if (selected) doc.SetSelection(RectSelection(1, 1, 3, 2, 6, 4));
    doc.SetReadOnly(readOnly);
}

TEST(CommandRules, EachCommandRunsOnlyWhenTheDocumentHasWhatItNeeds) {
    // R::None means the command may run. Copy and PasteIntoSelection run even on the read-only
    // document, while Paste, CopyAll, ReplaceColors, the whole-picture commands and Save need no
    // selection.
    const struct {
        C command;
        R plain, selected, readOnly;   // no selection; a selection; read-only with a selection
    } cases[] = {
        {C::None, R::None, R::None, R::None},
        {C::Copy, R::NoSelection, R::None, R::None},
        {C::Cut, R::NoSelection, R::None, R::ReadOnly},
        {C::Crop, R::NoSelection, R::None, R::ReadOnly},
        {C::Clear, R::NoSelection, R::None, R::ReadOnly},
        {C::PasteIntoSelection, R::NoSelection, R::None, R::None},
        {C::Paste, R::None, R::None, R::ReadOnly},
        {C::CopyAll, R::None, R::None, R::ReadOnly},
        {C::InsertRowsColumns, R::NoSelection, R::None, R::ReadOnly},
        {C::DeleteRowsColumns, R::NoSelection, R::None, R::ReadOnly},
        {C::InsertBySelection, R::NoSelection, R::None, R::ReadOnly},
        {C::InsertPicture, R::NoSelection, R::None, R::ReadOnly},
        {C::PastePicture, R::NoSelection, R::None, R::ReadOnly},
        {C::ReplaceColors, R::None, R::None, R::ReadOnly},
        {C::ReplaceColorsInSelection, R::NoSelection, R::None, R::ReadOnly},
        {C::HangingLines, R::None, R::None, R::ReadOnly},
        {C::Resize, R::None, R::None, R::ReadOnly},
        {C::Mirror, R::None, R::None, R::ReadOnly},
        {C::Rotate, R::None, R::None, R::ReadOnly},
        {C::Save, R::None, R::None, R::ReadOnly},
    };
    // Each state gets its own document, so setting one cannot change the answers for another.
    PatternDocument plain, selected, readOnly;
    Prepare(plain, false, false);
    Prepare(selected, false, true);
    Prepare(readOnly, true, true);
    for (const auto& c : cases) {
        // Tags every failure in the loop with the command's number.
        SCOPED_TRACE(int(c.command));
        EXPECT_EQ(CommandRefusalOf(plain, c.command), c.plain);
        EXPECT_EQ(CommandRefusalOf(selected, c.command), c.selected);
        EXPECT_EQ(CommandRefusalOf(readOnly, c.command), c.readOnly);
    }
}

TEST(CommandRules, TheRepeatViewRefusesTheCommandsThatChangeTheCanvas) {
    PatternDocument doc;
    Prepare(doc, false, true);
    // EnterRepeatView returns an empty string on success, and the assert stops the test if the
    // view cannot be entered.
    ASSERT_EQ(doc.EnterRepeatView(true, true), "");
    for (C c : {C::Crop, C::InsertRowsColumns, C::DeleteRowsColumns, C::InsertBySelection})
        EXPECT_EQ(CommandRefusalOf(doc, c), R::RepeatView) << int(c);
    // These commands may still be refused for other reasons, so the check only rules out a
    // repeat-view refusal.
    for (C c : {C::Cut, C::Clear, C::Mirror, C::Rotate, C::Resize, C::ReplaceColors})
        EXPECT_NE(CommandRefusalOf(doc, c), R::RepeatView) << int(c);
}

TEST(CommandRules, OnlyTheCommandsThatAskForASelectionSayWhatIsMissing) {
    // Every command in both groups is refused without a selection in the first test. Only the
    // first group has a message of its own here; the second group's field is null.
    for (C c : {C::Crop, C::Clear, C::InsertRowsColumns, C::DeleteRowsColumns, C::InsertPicture})
        EXPECT_NE(CommandRuleOf(c).noSelection, nullptr) << int(c);
    for (C c : {C::Copy, C::Cut, C::PasteIntoSelection, C::InsertBySelection, C::PastePicture,
                C::ReplaceColorsInSelection})
        EXPECT_EQ(CommandRuleOf(c).noSelection, nullptr) << int(c);
    EXPECT_STREQ(CommandRuleOf(C::Crop).noSelection, "请先用选择框工具在作图区选择剪切区域.");
    EXPECT_STREQ(CommandRuleOf(C::Clear).noSelection, "请先用选择框工具在作图区选择删除区域.");
    // Clear and DeleteRowsColumns share the same message text.
    EXPECT_STREQ(CommandRuleOf(C::DeleteRowsColumns).noSelection, "请先用选择框工具在作图区选择删除区域.");
    EXPECT_STREQ(CommandRuleOf(C::InsertRowsColumns).noSelection, "请先用选择框工具在作图区选择插入点.");
    EXPECT_STREQ(CommandRuleOf(C::InsertPicture).noSelection, "请先选择一个区域!");
}

} // namespace
} // namespace tav
