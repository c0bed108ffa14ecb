// The steps of a large picture (over a million pixels): whole pictures go
// into the undo points as they are and come back the same way, the long
// parts of a step go to the work runner, and every state is given back
// exactly by undo and redo, with its colour count, whether the pictures
// kept are packed by then or not.
#include "core/paint/document_commands.h"
#include "core/paint/tool_controller.h"
#include "paint_test_util.h"
#include "support/threads_cannot_start.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace tav {
namespace {

constexpr int kW = 1200, kH = 900;
const uint32_t kRed = 0xFFFF0000u;

Selection Box(PixelRect box) { return Selection{box, {}}; }

// The current layer's pixels, row after row.
std::vector<uint32_t> PixelsOf(PatternDocument& doc) {
    const Raster32 r = doc.Raster();
    std::vector<uint32_t> px;
    px.reserve(size_t(r.width) * size_t(r.height));
    for (int y = 0; y < r.height; ++y) px.insert(px.end(), r.row(y), r.row(y) + r.width);
    return px;
}

struct Command {
    const char* name;
    std::function<void(PatternDocument&)> run;
};

// Commands of every kind of step on the whole picture or most of it.
const std::vector<Command>& Commands() {
    static const std::vector<Command> commands{
        {"a quarter turn", [](PatternDocument& d) { RotateLayer(d, 90, kWhitePixel); }},
        {"a turn by 30 degrees", [](PatternDocument& d) { RotateLayer(d, 30, kRed); }},
        {"a mirror", [](PatternDocument& d) { Mirror(d, true); }},
        {"a mirror of most of it", [](PatternDocument& d) {
             d.SetSelection(Box({10, 20, d.Width() - 30, d.Height() - 5}));
             Mirror(d, false);
         }},
        {"most of it cleared", [](PatternDocument& d) {
             d.SetSelection(Box({0, 0, d.Width(), d.Height() * 3 / 4}));
             ClearSelection(d);
         }},
        {"all cleared", [](PatternDocument& d) { ClearAll(d); }},
        {"scaled", [](PatternDocument& d) { ScaleLayer(d, d.Width() * 11 / 12, d.Height() * 10 / 9); }},
        {"rows inserted", [](PatternDocument& d) {
             d.SetSelection(Box({0, 100, d.Width(), 140}));
             InsertRowsAtSelection(d, true);
         }},
        {"cropped", [](PatternDocument& d) {
             d.SetSelection(Box({5, 5, d.Width() - 5, d.Height() - 7}));
             CropToSelection(d, kWhitePixel);
         }},
        {"hanging lines", [](PatternDocument& d) { InsertHangingLines(d, 3, 40, 2, PenStyle::Solid); }},
        {"a stroke", [](PatternDocument& d) {
             ToolController tools(d);
             tools.SelectTool(ToolPen);
             tools.SetColors(kRed, kWhitePixel);
             tools.Press(10, 10, PointerButton::Left);
             tools.Move(400, 300, true, false);
             tools.Release(400, 300, PointerButton::Left);
         }},
    };
    return commands;
}

// Each command's undo gives back the very picture the step took, and its
// redo the very picture the step made, while they are not packed (no
// thread can pack them here): nothing is copied on the way.
TEST(PatternDocumentSteps, AWholePictureGoesIntoTheUndoPointAsItIs) {
    for (const Command& c : Commands()) {
        if (std::string(c.name) == "a stroke") continue;
        SCOPED_TRACE(c.name);
        PatternDocument doc;
        doc.SetPicture(test::LargePattern(kW, kH));
        test::ThreadsCannotStart limit;
        if (!limit.active()) GTEST_SKIP() << "threads cannot be stopped from starting here";
        const uint32_t* before = doc.Raster().bits;
        c.run(doc);
        const uint32_t* after = doc.Raster().bits;
        ASSERT_NE(after, before);
        ASSERT_TRUE(doc.Undo());
        EXPECT_EQ(doc.Raster().bits, before);
        ASSERT_TRUE(doc.Redo());
        EXPECT_EQ(doc.Raster().bits, after);
    }
}

// A sequence of the commands, then every step taken back and made again:
// each state comes back exactly, with its colour count, the pictures kept
// packed at some steps and still as taken at others.
TEST(PatternDocumentSteps, UndoAndRedoGiveBackEveryStateExactly) {
    PatternDocument doc;
    doc.SetPicture(test::LargePattern(kW, kH));
    std::vector<std::vector<uint32_t>> states{PixelsOf(doc)};
    std::vector<size_t> colors{test::DistinctColors(doc.Raster())};
    for (size_t i = 0; i < Commands().size(); ++i) {
        const Command& c = Commands()[i];
        const size_t points = doc.History().UndoCount();
        c.run(doc);
        doc.ClearSelection();
        ASSERT_EQ(doc.History().UndoCount(), points + 1) << c.name;
        EXPECT_EQ(doc.DistinctColors(), test::DistinctColors(doc.Raster())) << c.name;
        states.push_back(PixelsOf(doc));
        colors.push_back(test::DistinctColors(doc.Raster()));
        if (i % 2) doc.History().Last()->Finish();
    }
    for (size_t i = states.size() - 1; i-- > 0;) {
        ASSERT_TRUE(doc.Undo());
        ASSERT_EQ(PixelsOf(doc), states[i]) << "undo of " << Commands()[i].name;
        EXPECT_EQ(doc.DistinctColors(), colors[i]) << "undo of " << Commands()[i].name;
        if (i % 3 == 0 && doc.History().LastRedo()) doc.History().LastRedo()->Finish();
    }
    for (size_t i = 1; i < states.size(); ++i) {
        ASSERT_TRUE(doc.Redo());
        ASSERT_EQ(PixelsOf(doc), states[i]) << "redo of " << Commands()[i - 1].name;
        EXPECT_EQ(doc.DistinctColors(), colors[i]) << "redo of " << Commands()[i - 1].name;
    }
}

// The long parts of a step on a large picture (the new picture, the copy of
// the layer, the colour count) go to the runner the window installs, under
// the command's caption; those of a small picture are done at once.
TEST(PatternDocumentSteps, LongWorkGoesToTheRunner) {
    struct Case { const char* command; std::vector<std::string> captions; };
    const std::vector<Case> cases{
        {"a quarter turn", {"正在旋转图形 ..."}},
        {"a mirror", {"正在镜像图形 ..."}},
        {"most of it cleared", {"正在修改图形 ...", "正在统计颜色 ..."}},
        {"scaled", {"正在调整图形大小 ...", "正在统计颜色 ..."}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        for (const bool large : {true, false}) {
            PatternDocument doc;
            doc.SetPicture(large ? test::LargePattern(kW, kH) : test::LargePattern(40, 30));
            doc.DistinctColors();
            std::vector<std::string> captions;
            doc.SetWorkRunner([&](const std::string& caption, const std::function<void()>& work) {
                captions.push_back(caption);
                work();
            });
            for (const Command& command : Commands())
                if (std::string(command.name) == c.command) command.run(doc);
            doc.DistinctColors();
            EXPECT_EQ(captions, large ? c.captions : std::vector<std::string>{});
        }
    }
}

} // namespace
} // namespace tav
