// A read-only document: every step, command and tool that would change it
// does nothing, and it is never marked modified.
#include "core/paint/document_commands.h"
#include "core/paint/tool_controller.h"

#include "paint_test_util.h"

#include <functional>
#include <gtest/gtest.h>

namespace tav {
namespace {

using test::PictureOf;
using test::Rows;
using test::SeenRows;

// The picture every case starts from, four wide and three high; the check below compares what is
// seen against these same rows.
const Rows kPicture = {"abcd", "efgh", "ijkl"};

// Each case runs twice, read-only and writable, and must change something only when writable, so a
// case that would change nothing anyway cannot pass unnoticed.
TEST(PatternDocumentReadOnly, NothingChangesItAndItIsNeverModified) {
    // A 2 by 2 picture that the paste and layer cases draw from; those lambdas capture it by
    // reference.
    const Picture32 pattern = PictureOf({"zz", "zz"});
    struct Case {
        const char* what;
        std::function<void(PatternDocument&)> act;
    };
    // Each case aims at something the final check can see: the pixels, the layer count, the
    // modified mark or the history.
    const Case cases[] = {
        {"edit step", [](PatternDocument& d) { d.EditStep([](const Raster32& r) { r.at(0, 0) = 'x'; }); }},
        {"canvas step", [](PatternDocument& d) { d.CanvasStep({0, 0, 4, 3}, [](const Raster32& r) { r.at(1, 1) = 'x'; }); }},
        {"replace step", [](PatternDocument& d) { d.ReplaceStep(PictureOf({"x"})); }},
        {"edit", [](PatternDocument& d) {
             // BeginEdit, Touch and EndEdit come in this order, as a tool's own edit would call
             // them.
             d.BeginEdit();
             d.Touch({0, 0, 1, 1});
             d.EndEdit();
         }},
        {"add layer", [&](PatternDocument& d) { d.AddLayer({Picture32::copyOf(pattern.raster()), 1, 1, {}}); }},
        {"clear all", [](PatternDocument& d) { ClearAll(d); }},
        {"clear the selection", [](PatternDocument& d) { ClearSelection(d); }},
        {"crop", [](PatternDocument& d) { CropToSelection(d, 0); }},
        {"paste", [&](PatternDocument& d) { PasteIntoSelection(d, pattern.raster(), PasteMode::All, 0); }},
        {"transparent paste", [&](PatternDocument& d) { PasteTransparent(d, pattern.raster()); }},
        {"stretched paste", [&](PatternDocument& d) { StretchIntoSelection(d, pattern.raster()); }},
        {"paste as a layer", [&](PatternDocument& d) { PasteAsLayer(d, Picture32::copyOf(pattern.raster())); }},
        {"insert columns", [](PatternDocument& d) { InsertColumnsAtSelection(d, true); }},
        {"delete rows", [](PatternDocument& d) { DeleteSelected(d, false, DeleteMode::RemoveFromCanvas); }},
        {"mirror", [](PatternDocument& d) { Mirror(d, true); }},
        {"rotate", [](PatternDocument& d) { RotateLayer(d, 90, 0); }},
        {"scale", [](PatternDocument& d) { ScaleLayer(d, 8, 6); }},
        {"hanging lines", [](PatternDocument& d) { InsertHangingLines(d, 0, 2, 1, PenStyle::Solid); }},
        {"vertical line", [](PatternDocument& d) { InsertVerticalLine(d, 1, 1, PenStyle::Solid); }},
        {"pen", [](PatternDocument& d) {
             // The controller works on the document itself, so tool edits meet the same read-only
             // rule as the commands.
             ToolController tools(d);
             tools.SelectTool(ToolPen);
             tools.Press(1, 1, PointerButton::Left);
             tools.Release(2, 1, PointerButton::Left);
         }},
        {"fill", [](PatternDocument& d) {
             ToolController tools(d);
             tools.SelectTool(ToolFill);
             // The fill case is a press alone, with no release after it.
             tools.Press(1, 1, PointerButton::Left);
         }},
    };
    // Each case on a read-only document changes nothing; on a writable one
    // it changes something (the table tests what it says).
    for (const bool readOnly : {true, false}) {
        for (const Case& c : cases) {
            // A fresh document for each case, so no case sees what an earlier one did.
            PatternDocument doc;
            doc.SetReadOnly(readOnly);
            doc.SetPicture(PictureOf(kPicture));
            // The selection gives the commands that act on it, such as crop, paste and delete, a
            // region to work on.
            doc.SetSelection(RectSelection(1, 0, 2, 1, 4, 3));
            c.act(doc);
            // Any one sign of change makes this false: other rows seen, an added layer, the
            // modified mark, or an undo point.
            const bool unchanged =
                SeenRows(doc) == kPicture && doc.LayerCount() == 1 && !doc.IsModified() && !doc.History().CanUndo();
            // The message names the case and whether it ran read-only.
            EXPECT_EQ(unchanged, readOnly) << c.what << (readOnly ? " (read-only)" : "");
            if (readOnly) {
                EXPECT_FALSE(doc.Undo()) << c.what;
            }
        }
    }
}

} // namespace
} // namespace tav
