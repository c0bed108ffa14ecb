// The editor's selection and clipboard commands driven with keys, clicks
// and the paste dialog, between editors of one frame and the desktop's
// clipboard.
#include "edit_commands_fixture.h"

#include "core/base/file_io.h"
#include "core/base/parallel_work.h"
#include "core/codec/halftone.h"
#include "editor/copy_option.h"
#include "editor/display_text.h"
#include "editor/edit_graph_palette.h"
#include "support/threads_cannot_start.h"
#include "support/editor_widgets.h"

#include <QClipboard>
#include <QFrame>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <set>

namespace tav {

using test::Widget;
using test::CurrentTool;
using test::PickTool;
using test::View;
namespace {

using test::ImageRows;
using test::PixelRows;

struct ClipboardTest : test::EditCommandsTest {
    static PixelRows ClipboardRows() { return ImageRows(QGuiApplication::clipboard()->image()); }
    // Ctrl+V in e with the paste dialog answered: the radio button named
    // mode, then (when >= 0) a click on that swatch, then OK (or Cancel).
    static void PasteWithDialog(TfrmEditGraph* e, const char* mode, int swatch, bool ok = true) {
        test::OnNextModalOf<TfrmCopyOption>([=](TfrmCopyOption* d) {
            test::Click(Widget<QRadioButton>(d, mode));
            if (swatch >= 0) test::ClickAt(Widget<QFrame>(d, QString("spColor%1").arg(swatch)), {5, 5});
            test::ClickAt(Widget<QPushButton>(d, ok ? "BitBtn3" : "BitBtn4"), {5, 5});
        });
        KeyIn(e, Qt::Key_V, Qt::ControlModifier);
    }
    // A click on a cell of the colour strip.
    void PickColor(int cell, Qt::KeyboardModifiers mods) {
        const QRect r = Widget<PaletteStrip>(ed, "mbColorPalette1")->cellRect(cell);
        QMouseEvent e(QEvent::MouseButtonPress, QPointF(r.center()), Widget<PaletteStrip>(ed, "mbColorPalette1")->mapToGlobal(QPointF(r.center())),
                      Qt::LeftButton, Qt::LeftButton, mods);
        QApplication::sendEvent(Widget<PaletteStrip>(ed, "mbColorPalette1"), &e);
    }
};

TEST_F(ClipboardTest, CopyInOneEditorPastesIntoAnotherInEachMode) {
    Select(1, 2, 3, 3);
    KeyIn(Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(ClipboardRows(), (PixelRows{"123", "123"}));
    EXPECT_EQ(Rows(), test::kColumns); // the copy changes nothing
    EXPECT_EQ(UndoPoints(), 0u);

    const PixelRows target(8, "_____11111");
    TfrmEditGraph* other = Open(lib.AddPattern("目标", test::CodedBitmap(target)));
    ASSERT_NE(other, nullptr);
    Select(other, 3, 0, 8, 1);
    // The copied 3 x 2 picture repeats from the selection's corner; '1' is
    // red, the swatch spColor2.
    struct Case { const char* mode; int swatch; std::string row; };
    for (const Case& c : {Case{"rbCopyAll", -1, "___1231231"},
                          Case{"rbCopySourceNone", 2, "____231231"}, // red of the copy left out
                          Case{"rbCopyDestNone", 2, "_____31231"}}) { // only onto red
        PasteWithDialog(other, c.mode, c.swatch);
        PixelRows expect = target;
        expect[0] = expect[1] = c.row;
        EXPECT_EQ(Rows(other), expect) << c.row;
        EXPECT_EQ(UndoPoints(other), 1u);
        EXPECT_TRUE(other->IsModified());
        KeyIn(other, Qt::Key_Z, Qt::ControlModifier);
        EXPECT_EQ(Rows(other), target);
    }
    // Cancelled: nothing changes and no undo point is taken.
    PasteWithDialog(other, "rbCopyAll", -1, false);
    EXPECT_EQ(Rows(other), target);
    EXPECT_EQ(UndoPoints(other), 0u);
}

TEST_F(ClipboardTest, PasteWithoutASelectionAddsALayerToDragIntoPlace) {
    Select(1, 2, 3, 3);
    KeyIn(Qt::Key_C, Qt::ControlModifier);
    const PixelRows target(8, "_____11111");
    TfrmEditGraph* other = Open(lib.AddPattern("目标", test::CodedBitmap(target)));
    ASSERT_NE(other, nullptr);
    PickTool(other, ToolPen);
    KeyIn(other, Qt::Key_V, Qt::ControlModifier);
    ASSERT_EQ(other->Document().LayerCount(), 2);
    EXPECT_EQ(other->Document().CurrentLayer(), 1);
    EXPECT_EQ(Rows(other)[0], "123__11111");
    EXPECT_EQ(Rows(other)[2], "_____11111");
    EXPECT_EQ(UndoPoints(other), 1u); // the paste is a step of its own
    EXPECT_TRUE(other->IsModified());
    EXPECT_EQ(CurrentTool(other), ToolArrow);
    EXPECT_TRUE(Widget<QWidget>(other, "pnlLayerList")->isVisibleTo(other));
    // A drag moves the pasted picture and draws nothing.
    test::ViewDrag(*View(other), {{1, 0}, {3, 2}, {5, 4}});
    EXPECT_EQ(other->Document().Layer(1).x, 4);
    EXPECT_EQ(other->Document().Layer(1).y, 4);
    PixelRows expect = target;
    expect[4] = expect[5] = "____123111";
    EXPECT_EQ(Rows(other), expect);
    // A second paste adds another layer.
    KeyIn(other, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(other->Document().LayerCount(), 3);
    // Undo takes the second paste away, then the drag, then the first
    // paste; redo brings them back.
    KeyIn(other, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(other->Document().LayerCount(), 2);
    EXPECT_EQ(Rows(other), expect);
    KeyIn(other, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(Rows(other)[0], "123__11111");
    KeyIn(other, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(other->Document().LayerCount(), 1);
    EXPECT_EQ(Rows(other), target);
    EXPECT_FALSE(other->IsModified());
    KeyIn(other, Qt::Key_R, Qt::ControlModifier);
    KeyIn(other, Qt::Key_R, Qt::ControlModifier);
    EXPECT_EQ(other->Document().LayerCount(), 2);
    EXPECT_EQ(Rows(other), expect);
}

TEST_F(ClipboardTest, ALayerDraggedAfterASaveIsAskedAboutAtClose) {
    Select(1, 2, 3, 3);
    KeyIn(Qt::Key_C, Qt::ControlModifier);
    TfrmEditGraph* other = Open(lib.AddPattern("目标", test::CodedBitmap(PixelRows(8, "_____11111"))));
    ASSERT_NE(other, nullptr);
    KeyIn(other, Qt::Key_V, Qt::ControlModifier);
    KeyIn(other, Qt::Key_S, Qt::ControlModifier);
    ASSERT_FALSE(other->IsModified());
    test::ViewDrag(*View(other), {{1, 0}, {3, 2}, {5, 4}});
    EXPECT_TRUE(other->IsModified());
    test::Ui().reset();
    test::Ui().answer(ID_NO);
    ASSERT_TRUE(other->parentWidget()->close());
    ASSERT_EQ(test::Ui().shown.size(), 1u);
    EXPECT_EQ(test::Ui().last().text, "图形 [目标] 已经被修改,是否保存?");
}

TEST_F(ClipboardTest, APasteInTheRepeatViewLandsInTheCentreTileAndIsKept) {
    Select(1, 2, 2, 2);
    KeyIn(Qt::Key_C, Qt::ControlModifier);
    const PixelRows target(3, "_____");
    const int pid = lib.AddPattern("目标", test::CodedBitmap(target));
    TfrmEditGraph* other = Open(pid);
    ASSERT_NE(other, nullptr);
    KeyIn(other, Qt::Key_G);
    ASSERT_TRUE(other->Document().InRepeatView());
    KeyIn(other, Qt::Key_V, Qt::ControlModifier);
    const PictureLayer& pasted = other->Document().Layer(1);
    EXPECT_EQ(pasted.x, 5); // the centre tile's corner
    EXPECT_EQ(pasted.y, 3);
    KeyIn(other, Qt::Key_G);
    ASSERT_FALSE(other->Document().InRepeatView());
    EXPECT_EQ(Rows(other), (PixelRows{"12___", "_____", "_____"}));
    KeyIn(other, Qt::Key_S, Qt::ControlModifier);
    Bitmap stored;
    ASSERT_TRUE(DM.LoadFace(pid, false, stored));
    EXPECT_EQ(test::ImageRows(BitmapToImage(stored)), (PixelRows{"12___", "_____", "_____"}));
}

// Every pixel of a face is a palette colour: a picture of another program
// is set to 8 bits (at most 256 colours kept, others onto the halftone
// table), each colour then given its nearest palette colour, so the face is
// stored as 8 bits like every other.
TEST_F(ClipboardTest, PicturesOfOtherProgramsBecomePaletteColours) {
    // The palette colour nearest to #123456 is #1F543F (number 132), at a
    // squared distance of 13² + 32² + 23² = 1722; the next is #1F553F
    // (number 212) at 13² + 33² + 23² = 1787.
    const QRgb nearest = qRgb(0x1F, 0x54, 0x3F);
    // Transparency shows as on white paper.
    QImage few(2, 1, QImage::Format_ARGB32);
    few.setPixel(0, 0, qRgba(0x12, 0x34, 0x56, 255));
    few.setPixel(1, 0, qRgba(255, 0, 0, 0));
    QGuiApplication::clipboard()->setImage(few);
    Select(0, 0, 1, 0);
    PasteWithDialog(ed, "rbCopyAll", -1);
    EXPECT_EQ(ed->Document().Pixel(0, 0), nearest);
    EXPECT_EQ(ed->Document().Pixel(1, 0), qRgb(255, 255, 255));

    // 400 colours: onto the halftone table, then the palette.
    QImage many(20, 20, QImage::Format_RGB32);
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x) many.setPixel(x, y, qRgb(x * 12 + 3, y * 12 + 3, 0x77));
    many.setPixel(1, 0, qRgb(0xC0, 0xC0, 0xC0)); // silver, a static colour
    QGuiApplication::clipboard()->setImage(many);
    Select(0, 0, 9, 7);
    PasteWithDialog(ed, "rbCopyAll", -1);
    EXPECT_EQ(ed->Document().Pixel(1, 0), qRgb(0xC0, 0xC0, 0xC0));
    std::set<QRgb> palette;
    for (int n = 0; n < 256; ++n) palette.insert(ToQRgb(GetPaletteColor(n)));
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 10; ++x) EXPECT_TRUE(palette.count(ed->Document().Pixel(x, y))) << x << "," << y;

    // As a layer, too; the face is stored with 8 bits a pixel.
    QImage png(4, 4, QImage::Format_RGB32);
    png.fill(qRgb(0x12, 0x34, 0x56));
    QGuiApplication::clipboard()->setImage(png);
    PickTool(ed, ToolArrow);
    KeyIn(Qt::Key_V, Qt::ControlModifier);
    ASSERT_EQ(ed->Document().LayerCount(), 2);
    KeyIn(Qt::Key_S, Qt::ControlModifier);
    Bitmap stored;
    ASSERT_TRUE(DM.LoadFace(id, false, stored));
    EXPECT_EQ(stored.format, PixelFormat::pf8bit);
    EXPECT_EQ(ToQRgb(stored.pixel(3, 3)), nearest);
}

// A picture another program copied is made on the pool while the window's
// thread goes on with its events, in the busy state: the 143-byte BMP of the
// clipboard's fuzz seeds, whose header claims 4101 x 7683 pixels, pasted as
// a layer. Qt's reader takes the cut data (the rows it misses black, a
// palette colour): the layer holds the picture as Qt read it.
TEST_F(ClipboardTest, ALargePictureOfAnotherProgramIsMadeOffTheWindowsThread) {
    const std::vector<uint8_t> seed = ReadFileBytes(test::TestDataPath("fuzz_seeds/clipboard/cut_4101x7683.bmp"));
    const QImage cut = QImage::fromData(QByteArray(reinterpret_cast<const char*>(seed.data()), qsizetype(seed.size())));
    ASSERT_EQ(cut.size(), QSize(4101, 7683));
    QGuiApplication::clipboard()->setImage(cut);
    PickTool(ed, ToolArrow);
    bool busyWhileMade = false;
    int layersWhileMade = 0;
    QTimer tick;
    tick.setInterval(0);
    QObject::connect(&tick, &QTimer::timeout, [&] {
        if (busyWhileMade || test::Ui().busyDepth == 0) return;
        busyWhileMade = true;
        layersWhileMade = ed->Document().LayerCount();
    });
    tick.start();
    KeyIn(Qt::Key_V, Qt::ControlModifier);
    tick.stop();
    EXPECT_TRUE(busyWhileMade);
    EXPECT_EQ(layersWhileMade, 1);
    EXPECT_EQ(test::Ui().busyDepth, 0);
    ASSERT_EQ(ed->Document().LayerCount(), 2);
    const PictureLayer& pasted = ed->Document().Layer(1);
    ASSERT_EQ(pasted.picture.width(), 4101);
    ASSERT_EQ(pasted.picture.height(), 7683);
    for (int y = 0; y < 7683; y += 97)
        for (int x = 0; x < 4101; ++x)
            if (pasted.picture.raster().at(x, y) != (cut.pixel(x, y) | 0xFF000000u)) {
                ADD_FAILURE() << "pixel (" << x << ", " << y << ") differs from the copied picture";
                return;
            }
    KeyIn(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(ed->Document().LayerCount(), 1);
}

TEST_F(ClipboardTest, CutFillsWithTheBackgroundColourAndOneUndoGivesItBack) {
    Select(2, 1, 4, 2);
    PickColor(0, Qt::ControlModifier); // black background; the rectangle tool's selection is not filled
    EXPECT_EQ(Rows(), test::kColumns);
    KeyIn(Qt::Key_X, Qt::ControlModifier);
    EXPECT_EQ(ClipboardRows(), (PixelRows{"234", "234"}));
    PixelRows cut = test::kColumns;
    cut[1] = cut[2] = "01###56789";
    EXPECT_EQ(Rows(), cut);
    EXPECT_EQ(UndoPoints(), 1u);
    EXPECT_TRUE(ed->IsModified());
    KeyIn(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(Rows(), test::kColumns);
    // Pasted back, the cut pixels are the copied ones.
    Select(5, 5, 7, 6);
    PasteWithDialog(ed, "rbCopyAll", -1);
    EXPECT_EQ(Rows()[5], "0123423489");
}

TEST_F(ClipboardTest, ALassoCopiesItsBoxBlackOutsideAndCutsOnlyItsShape) {
    PickTool(ed, ToolLasso);
    test::ViewDrag(*View(ed), {{1, 1}, {7, 1}, {1, 7}});
    const Selection s = ed->Document().GetSelection();
    ASSERT_FALSE(s.mask.empty());
    KeyIn(Qt::Key_C, Qt::ControlModifier);
    const PixelRows copy = ClipboardRows();
    ASSERT_EQ(int(copy.size()), s.box.height());
    ASSERT_EQ(int(copy[0].size()), s.box.width());
    int inside = 0, outside = 0;
    for (int y = 0; y < s.box.height(); ++y)
        for (int x = 0; x < s.box.width(); ++x) {
            const bool in = s.contains(s.box.left + x, s.box.top + y);
            EXPECT_EQ(copy[size_t(y)][size_t(x)], in ? char('0' + s.box.left + x) : '#') << x << "," << y;
            (in ? inside : outside)++;
        }
    EXPECT_GT(inside, 0);
    EXPECT_GT(outside, 0);
    KeyIn(Qt::Key_X, Qt::ControlModifier);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 10; ++x)
            EXPECT_EQ(Rows()[size_t(y)][size_t(x)], s.contains(x, y) ? '_' : char('0' + x)) << x << "," << y;
}

TEST_F(ClipboardTest, ACutWhoseCopyCannotBeMadeErasesNothing) {
    if (WorkThreads() < 2) GTEST_SKIP() << "the copy of a large picture runs on one thread here";
    // Large enough that copying it works on several threads.
    TfrmEditGraph* big = OpenView(PixelRows(2100, std::string(2100, '3')), false);
    ASSERT_NE(big, nullptr);
    big->Document().Raster(); // the face's pixels are ready to copy
    big->Document().SetSelection(RectSelection(0, 0, 2099, 2099, 2100, 2100));
    QGuiApplication::clipboard()->setText("kept");
    test::Ui().reset();
    {
        test::ThreadsCannotStart limit;
        if (!limit.active()) GTEST_SKIP() << "thread creation cannot be made to fail here";
        KeyIn(big, Qt::Key_X, Qt::ControlModifier);
    }
    ASSERT_EQ(test::Ui().shown.size(), 1u); // the failure is shown
    EXPECT_EQ(test::Ui().last().caption, kAppTitle);
    EXPECT_EQ(UndoPoints(big), 0u);
    EXPECT_FALSE(big->IsModified());
    EXPECT_EQ(big->Document().Pixel(1000, 1000), test::ColumnColor(3));
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QString("kept"));
    // With threads again the cut goes through.
    KeyIn(big, Qt::Key_X, Qt::ControlModifier);
    EXPECT_EQ(big->Document().Pixel(1000, 1000), qRgb(255, 255, 255));
    EXPECT_EQ(QGuiApplication::clipboard()->image().pixel(1000, 1000), test::ColumnColor(3));
}

TEST_F(ClipboardTest, ClearAndCropNeedASelectionAndTakeOneUndoStep) {
    struct Case { int key; const char* button; const char* message; };
    for (const Case& c : {Case{Qt::Key_Delete, nullptr, "请先用选择框工具在作图区选择删除区域."},
                          Case{0, "btClear", "请先用选择框工具在作图区选择删除区域."},
                          Case{0, "btCut", "请先用选择框工具在作图区选择剪切区域."}}) {
        test::Ui().reset();
        if (c.button) Press(c.button);
        else KeyIn(c.key);
        ASSERT_EQ(test::Ui().shown.size(), 1u) << c.message;
        EXPECT_EQ(test::Ui().last().text, c.message);
        EXPECT_EQ(test::Ui().last().caption, kCaptionInfo);
        EXPECT_EQ(test::Ui().last().flags, MB_OK_);
    }
    EXPECT_EQ(UndoPoints(), 0u);

    Select(2, 1, 4, 2);
    KeyIn(Qt::Key_Delete);
    PixelRows cleared = test::kColumns;
    cleared[1] = cleared[2] = "01___56789";
    EXPECT_EQ(Rows(), cleared);
    EXPECT_EQ(UndoPoints(), 1u);
    KeyIn(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_TRUE(ed->Document().History().CanRedo());

    // The crop takes one undo point and clears what could be redone.
    Select(2, 1, 4, 2);
    Press("btCut");
    EXPECT_EQ(Rows(), (PixelRows{"234", "234"}));
    EXPECT_FALSE(ed->HasSelection());
    EXPECT_EQ(frame.panels[4], U("3×2"));
    EXPECT_EQ(UndoPoints(), 1u);
    EXPECT_FALSE(ed->Document().History().CanRedo());
    KeyIn(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(Rows(), test::kColumns);

    // A lasso crop keeps the box; outside the shape the view's grey.
    PickTool(ed, ToolLasso);
    test::ViewDrag(*View(ed), {{1, 1}, {7, 1}, {1, 7}});
    const Selection s = ed->Document().GetSelection();
    Press("btCut");
    for (int y = 0; y < s.box.height(); ++y)
        for (int x = 0; x < s.box.width(); ++x)
            EXPECT_EQ(Rows()[size_t(y)][size_t(x)], s.contains(s.box.left + x, s.box.top + y) ? char('0' + s.box.left + x) : '%');
}

TEST_F(ClipboardTest, AReadOnlyViewCopiesButChangesNothing) {
    TfrmEditGraph* view = OpenView(test::kColumns, true);
    ASSERT_NE(view, nullptr);
    Select(view, 6, 0, 7, 0);
    KeyIn(view, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(ClipboardRows(), (PixelRows{"67"}));
    frame.ClipBitmap() = Bitmap();
    test::Ui().reset();
    KeyIn(view, Qt::Key_X, Qt::ControlModifier);
    KeyIn(view, Qt::Key_Delete);
    KeyIn(view, Qt::Key_V, Qt::ControlModifier);
    view->Execute(EditCommand::Crop);
    view->Execute(EditCommand::CopyAll);
    EXPECT_FALSE(view->PasteBitmapToSelection(test::CodedBitmap(test::kColumns)));
    EXPECT_EQ(Rows(view), test::kColumns);
    EXPECT_EQ(view->Document().LayerCount(), 1);
    EXPECT_EQ(UndoPoints(view), 0u);
    EXPECT_TRUE(test::Ui().shown.empty());
    EXPECT_EQ(frame.ClipBitmap().width, 0);
}

TEST_F(ClipboardTest, CopyAllFillsThePatternBrushAndTheClipboard) {
    Select(2, 1, 4, 2);
    ed->Execute(EditCommand::CopyAll);
    EXPECT_EQ(ImageRows(BitmapToImage(frame.ClipBitmap())), test::kColumns);
    EXPECT_EQ(ClipboardRows(), test::kColumns);
    EXPECT_EQ(CurrentTool(ed), ToolArrow);
    EXPECT_EQ(UndoPoints(), 0u);
    EXPECT_FALSE(ed->IsModified());
}

TEST_F(ClipboardTest, KeyAMakesTheSelectionItsRectangle) {
    KeyIn(Qt::Key_A);
    EXPECT_FALSE(ed->HasSelection());
    PickTool(ed, ToolLasso);
    test::ViewDrag(*View(ed), {{1, 1}, {7, 1}, {1, 7}});
    const PixelRect box = ed->Document().GetSelection().box;
    KeyIn(Qt::Key_A);
    const Selection& s = ed->Document().GetSelection();
    EXPECT_TRUE(s.mask.empty());
    EXPECT_EQ(s.box.left, box.left);
    EXPECT_EQ(s.box.top, box.top);
    EXPECT_EQ(s.box.right, box.right);
    EXPECT_EQ(s.box.bottom, box.bottom);
}

TEST_F(ClipboardTest, StretchedAndTransparentPastesFillTheSelectionRectangle) {
    Select(0, 0, 3, 1);
    EXPECT_TRUE(ed->PasteBitmapToSelection(test::CodedBitmap({"09"})));
    EXPECT_EQ(Rows()[0], "0099456789");
    EXPECT_EQ(Rows()[1], "0099456789");
    EXPECT_EQ(UndoPoints(), 1u);
    // The transparent paste leaves the picture where the pasted one is black.
    QGuiApplication::clipboard()->setImage(BitmapToImage(test::CodedBitmap({"#5"})));
    Select(4, 3, 7, 3);
    ed->Execute(EditCommand::PasteTransparent);
    EXPECT_EQ(Rows()[3], "0123456589");
    EXPECT_EQ(UndoPoints(), 2u);
}

} // namespace
} // namespace tav
