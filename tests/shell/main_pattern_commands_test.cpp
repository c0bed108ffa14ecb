// The main window's pattern commands, driven through the real tree and the
// real editor on a library made by our own code.
#include "shell_test.h"

#include "core/app/pattern_commands.h"
#include "core/codec/bmp.h"
#include "editor/bitmap_image.h"
#include "editor/display_text.h"
#include "editor/edit_graph.h"
#include "editor/view_mouse.h"
#include "shell/new_graph.h"
#include "support/gui_input.h"
#include "support/editor_widgets.h"

#include <QClipboard>
#include <QMenu>
#include <QFileDialog>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMimeData>
#include <QMouseEvent>
#include <QPushButton>
#include <QSpinBox>
#include <QTimer>
#include <filesystem>
#include <fstream>

namespace tav {

using test::Widget;
using test::PickTool;
using test::View;
namespace {

using test::OnNextModal;

const QRgb kWhite = qRgb(255, 255, 255);

// The filled image goes through ImageToBitmap, so the stored face is in the library's own bitmap
// format.
Bitmap Picture(int w, int h, QRgb fill) {
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(fill);
    return ImageToBitmap(img);
}

class PatternCommands : public test::ShellTest {
protected:
    // The window is shown at a fixed size so tree rows and editor views have on-screen positions
    // for the simulated mouse; each test adds a 30 x 20 white pattern named 花样 to the fixture
    // library.
    void SetUp() override {
        ShellTest::SetUp();
        path = dir.file("pat.mvd");
        test::MakeFixtureLibrary(path);
        w.resize(1200, 800);
        w.show();
        ASSERT_TRUE(w.Library().OpenProject(QString::fromStdString(path)));
        const Bitmap face = Picture(30, 20, kWhite);
        id = DM.SavePicture(-1, -1, false, "花样", &face);
        ASSERT_GT(id, 0);
        w.RefreshTree();
    }
    void TearDown() override {
        for (QMdiSubWindow* s : w.MdiArea()->subWindowList()) {
            // Each document is marked stored before its window is deleted, so deleting it asks no
            // save question.
            if (auto* e = qobject_cast<TfrmEditGraph*>(s->widget())) e->Document().MarkStored();
            delete s;
        }
        ShellTest::TearDown();
    }
    QModelIndex PatternNode(int pid) { return w.TreeModel()->FindNode(kNodePattern, pid); }
    // A pattern's parts exist once it is expanded, as the user sees them.
    QModelIndex FaceNode(int pid, const char* caption) {
        w.TreeView()->expand(PatternNode(pid));
        return Child(w.TreeModel(), PatternNode(pid), U(caption));
    }
    // A double-click on the node as the user makes it.
    void DoubleClick(const QModelIndex& node) { DoubleClickNode(w.TreeView(), node); }
    TfrmEditGraph* Active() {
        // Null when no sub-window is active, or when the active one is not a pattern editor, such
        // as the output settings window.
        QMdiSubWindow* s = w.MdiArea()->activeSubWindow();
        return s ? qobject_cast<TfrmEditGraph*>(s->widget()) : nullptr;
    }

    std::string path;
    int id = -1;
    TfrmMain w;
};

TEST_F(PatternCommands, DoubleClickOpensAFaceAndBringsItsEditorBack) {
    DoubleClick(FaceNode(id, "正面"));
    TfrmEditGraph* front = w.FindEditor(id, 0);
    ASSERT_NE(front, nullptr);
    EXPECT_EQ(front->windowTitle(), U("花样 - 正面"));
    // The back face's tree caption and its window title are different strings; both are checked
    // exactly as written.
    DoubleClick(FaceNode(id, "底面"));
    TfrmEditGraph* back = w.FindEditor(id, 1);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->windowTitle(), U("花样 - 背面"));
    EXPECT_EQ(w.MdiArea()->subWindowList().size(), 2);
    // The pattern node opens the front face: its open editor comes forward.
    front->Execute(EditCommand::ClearAll);
    DoubleClick(PatternNode(id));
    EXPECT_EQ(w.MdiArea()->subWindowList().size(), 2);
    EXPECT_EQ(Active(), front);
    EXPECT_TRUE(front->IsModified());
    // The 参数 node opens the output settings, no editor.
    DoubleClick(FaceNode(id, "参数"));
    EXPECT_EQ(w.MdiArea()->subWindowList().size(), 3);
    EXPECT_EQ(Active(), nullptr);
}

TEST_F(PatternCommands, DoubleClickLeavesThePatternNodeExpanded) {
    // On a face: the editor opens and its pattern node stays open.
    DoubleClick(FaceNode(id, "正面"));
    ASSERT_NE(w.FindEditor(id, 0), nullptr);
    EXPECT_TRUE(w.TreeView()->isExpanded(PatternNode(id)));
    // On the pattern node itself, closed: it opens with the editor.
    w.FindEditor(id, 0)->parentWidget()->close();
    // Lets the window's closing finish before the tree is changed.
    Settle();
    w.TreeView()->collapse(PatternNode(id));
    DoubleClick(PatternNode(id));
    ASSERT_NE(w.FindEditor(id, 0), nullptr);
    EXPECT_TRUE(w.TreeView()->isExpanded(PatternNode(id)));
    // And when its editor is already open and only comes forward.
    DoubleClick(PatternNode(id));
    EXPECT_TRUE(w.TreeView()->isExpanded(PatternNode(id)));
    // A node that opens nothing is opened and closed by the tree alone.
    const QModelIndex graph = w.Tree().GraphRoot();
    ASSERT_TRUE(w.TreeView()->isExpanded(graph));
    DoubleClick(graph);
    EXPECT_FALSE(w.TreeView()->isExpanded(graph));
    DoubleClick(graph);
    EXPECT_TRUE(w.TreeView()->isExpanded(graph));
}

TEST_F(PatternCommands, DrawSaveAndReloadThroughTheLibrary) {
    DoubleClick(FaceNode(id, "正面"));
    TfrmEditGraph* ed = w.FindEditor(id, 0);
    ASSERT_NE(ed, nullptr);
    // A fixed zoom and offset make the view's cells match the points that ViewDrag is given.
    View(ed)->setZoom(1000);
    View(ed)->setScrollOffset({0, 0});
    PickTool(ed, ToolEllipseFill);
    test::ViewDrag(*View(ed), {{2, 2}, {10, 8}, {20, 15}});
    // The ellipse is dragged from (2, 2) to (20, 15); the bracketed 18,13 in the status text is 20
    // − 2 by 15 − 2.
    EXPECT_EQ(test::StatusPanelText(w, 0), QString("21,16 [18,13]"));
    // 51 more strokes: 50 come back by undo, all by redo.
    PickTool(ed, ToolPen);
    // Stroke i dots (i % 30, 19 − i / 30): strokes 0 to 29 fall on row 19 and strokes 30 to 50 on
    // row 18 at x 0 to 20.
    for (int i = 0; i < 51; ++i) test::ViewDrag(*View(ed), {{i % 30, 19 - i / 30}});
    const QImage drawn = RasterImage(ed->Document().Raster()).copy();
    for (int i = 0; i < 51; ++i) ed->Execute(EditCommand::Undo);
    // After 51 undos stroke 0 at (0, 19) is still black, while stroke 1 at (1, 19) is white again.
    EXPECT_EQ(ed->Document().Pixel(0, 19), qRgb(0, 0, 0)); // the first stroke stays
    EXPECT_EQ(ed->Document().Pixel(1, 19), kWhite);
    for (int i = 0; i < 51; ++i) ed->Execute(EditCommand::Redo);
    EXPECT_EQ(RasterImage(ed->Document().Raster()), drawn);
    // Ctrl+S in the editor saves, and the stored face must then equal the editor's raster.
    test::Key(ed, Qt::Key_S, Qt::ControlModifier);
    ASSERT_FALSE(ed->IsModified());
    Bitmap stored;
    ASSERT_TRUE(DM.LoadFace(id, false, stored));
    EXPECT_EQ(BitmapToImage(stored), RasterImage(ed->Document().Raster()));
    EXPECT_EQ(BitmapToImage(stored).pixel(11, 8), kWhite); // background colour inside
    // (11, 2) lies on the ellipse's top edge, centred between x 2 and 20.
    EXPECT_EQ(BitmapToImage(stored).pixel(11, 2), qRgb(0, 0, 0));
}

TEST_F(PatternCommands, AFaceThatCannotBeLoadedSaysSo) {
    const int faceless = DM.FindPictureId("p0"); // made without faces
    ASSERT_GT(faceless, 0);
    w.OpenPattern(faceless, 0);
    w.OpenPattern(faceless, 1);
    // The message is shown once for each face, with only an OK button, and no window is left open.
    ASSERT_EQ(test::Ui().shown.size(), 2u);
    EXPECT_EQ(test::Ui().last().text, "无法打开图形!");
    EXPECT_EQ(test::Ui().last().flags, MB_OK_);
    EXPECT_TRUE(w.MdiArea()->subWindowList().isEmpty());
}

TEST_F(PatternCommands, NewPatternFromTheDialogOpensItsEditor) {
    OnNextModal([](QWidget* d) {
        auto* dlg = qobject_cast<TfrmNewGraphEdit*>(d);
        ASSERT_NE(dlg, nullptr);
        EXPECT_EQ(Widget<QLineEdit>(dlg, "edName")->text(), U("新花型"));
        EXPECT_EQ(Widget<QSpinBox>(dlg, "Edit_Col")->value(), 100);
        Widget<QSpinBox>(dlg, "Edit_Col")->setValue(64);
        Widget<QSpinBox>(dlg, "Edit_Row")->setValue(48);
        dlg->findChild<QPushButton*>("BitBtn1")->click();
    });
    ASSERT_TRUE(test::ChooseMenuEntry(&w, "muNew"));
    Settle();
    const int nid = DM.FindPictureId("新花型");
    ASSERT_GT(nid, 0);
    TfrmEditGraph* ed = w.FindEditor(nid, 0);
    ASSERT_NE(ed, nullptr);
    EXPECT_EQ(ed->Document().Width(), 64);
    EXPECT_EQ(ed->Document().Height(), 48);
    EXPECT_EQ(ed->Document().Pixel(63, 47), kWhite);
}

TEST_F(PatternCommands, NewPatternSizesOutsideTheLimitsAreRefused) {
    // Zero, a negative width and one past kMaxPatternSide are all refused, and only the nonzero
    // ones show a message.
    for (int width : {0, -3, kMaxPatternSide + 1}) {
        // The recorded boxes are reset for each width, so the count belongs to that width alone.
        test::Ui().reset();
        OnNextModal([width](QWidget* d) {
            auto* dlg = qobject_cast<TfrmNewGraphEdit*>(d);
            Widget<QSpinBox>(dlg, "Edit_Col")->setValue(width);
            dlg->findChild<QPushButton*>("BitBtn1")->click();
        });
        ASSERT_TRUE(test::ChooseMenuEntry(&w, "muNew"));
        Settle();
        EXPECT_EQ(DM.FindPictureId("新花型"), -1) << width;
        EXPECT_EQ(test::Ui().shown.size(), width == 0 ? 0u : 1u) << width; // 0: silently nothing
    }
}

TEST_F(PatternCommands, DuplicateAndPasteAsNewAddRows) {
    w.SelectPictureNode(id);
    ASSERT_TRUE(test::ChooseMenuEntry(&w, "muSaveAsCopy"));
    Settle();
    // The copy is stored under the original name with 副本 appended after a space, and its face
    // equals the original's.
    const int copy = DM.FindPictureId("花样 副本");
    ASSERT_GT(copy, 0);
    Bitmap a, b;
    ASSERT_TRUE(DM.LoadFace(id, false, a));
    ASSERT_TRUE(DM.LoadFace(copy, false, b));
    EXPECT_EQ(BitmapToImage(a), BitmapToImage(b));

    QImage clip(7, 5, QImage::Format_RGB32);
    clip.fill(qRgb(0x12, 0x34, 0x56)); // not a palette colour: kept as it is
    QApplication::clipboard()->setImage(clip);
    ASSERT_TRUE(test::ChooseMenuEntry(&w, "muPasteAsNew"));
    Settle();
    const int pasted = DM.FindPictureId("粘贴副本");
    ASSERT_GT(pasted, 0);
    ASSERT_TRUE(DM.LoadFace(pasted, false, b));
    EXPECT_EQ(BitmapToImage(b).pixel(3, 3), qRgb(0x12, 0x34, 0x56));
    EXPECT_TRUE(w.FindEditor(pasted, 0) == nullptr); // no editor is opened
}

TEST_F(PatternCommands, ASelectionCopiedInAnEditorPastesAsANewPattern) {
    DoubleClick(FaceNode(id, "正面"));
    TfrmEditGraph* ed = w.FindEditor(id, 0);
    ASSERT_NE(ed, nullptr);
    View(ed)->setZoom(1000);
    View(ed)->setScrollOffset({0, 0});
    PickTool(ed, ToolPen);
    test::ViewDrag(*View(ed), {{2, 2}});
    test::ViewDrag(*View(ed), {{4, 3}});
    PickTool(ed, ToolSelect);
    // The dots are at (2, 2) and (4, 3); the selection from (2, 2) to (5, 3) is 4 x 2, so the dots
    // land at (0, 0) and (2, 1) of the pasted pattern.
    test::ViewDrag(*View(ed), {{2, 2}, {5, 3}});
    test::Key(ed, Qt::Key_C, Qt::ControlModifier);
    ASSERT_TRUE(test::ChooseMenuEntry(&w, "muPasteAsNew"));
    Settle();
    const int pasted = DM.FindPictureId("粘贴副本");
    ASSERT_GT(pasted, 0);
    Bitmap b;
    ASSERT_TRUE(DM.LoadFace(pasted, false, b));
    const QImage face = BitmapToImage(b);
    ASSERT_EQ(face.size(), QSize(4, 2));
    const QRgb kBlack = qRgb(0, 0, 0);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 4; ++x)
            EXPECT_EQ(face.pixel(x, y), (x == 0 && y == 0) || (x == 2 && y == 1) ? kBlack : kWhite) << x << "," << y;
}

TEST_F(PatternCommands, ExportFaceOffersTheNameWithoutSlashes) {
    ASSERT_TRUE(DM.RenamePicture(id, "a/b"));
    w.RefreshTree();
    w.SelectPictureNode(id);
    const std::string target = dir.file("out.bmp");
    QString offered;
    // The handler records the name the dialog proposes, then picks the target file and accepts the
    // dialog.
    OnNextModal([&](QWidget* d) {
        auto* fd = qobject_cast<QFileDialog*>(d);
        ASSERT_NE(fd, nullptr);
        offered = QFileInfo(fd->selectedFiles().value(0)).fileName();
        fd->selectFile(QString::fromStdString(target));
        QMetaObject::invokeMethod(fd, "accept");
    });
    ASSERT_TRUE(test::ChooseMenuEntry(&w, "A3"));
    Settle();
    // The slash in the pattern's name a/b is offered as an underscore.
    EXPECT_EQ(offered, QString("a_b.bmp"));
    std::ifstream in(target, std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), {});
    ASSERT_FALSE(bytes.empty());
    // The written BMP reads back white at (0, 0), the colour of the stored pattern.
    EXPECT_EQ(BitmapToImage(ReadBmp(bytes)).pixel(0, 0), kWhite);
}

// The tree's pop-up menu runs its commands under the same guard as the
// menus: a face that cannot be read ends 另存为图片 in the error box.
TEST_F(PatternCommands, TheTreePopUpShowsWhatItsCommandsThrow) {
    // A length field of 4 GB in front of a tiny zlib stream.
    ASSERT_TRUE(ExecSqlOn(DM.Connection(), "UPDATE picture SET image = x'FFFFFFFF789C0300' WHERE id = " + std::to_string(id)));
    w.SelectPictureNode(id);
    const std::string target = dir.file("damaged.bmp");
    OnNextModal([&](QWidget* d) {
        auto* fd = qobject_cast<QFileDialog*>(d);
        ASSERT_NE(fd, nullptr);
        fd->selectFile(QString::fromStdString(target));
        QMetaObject::invokeMethod(fd, "accept");
    });
    test::Ui().reset();
    QTreeView* tree = w.TreeView();
    // Right-clicking the current node's row opens the tree's pop-up menu, from which the export is
    // chosen.
    test::RightClickAt(tree->viewport(), tree->visualRect(tree->currentIndex()).center());
    ASSERT_TRUE(test::ChoosePopupItem("A3"));
    Settle();
    ASSERT_EQ(test::Ui().shown.size(), 1u);
    // The error box has the stop flag, and the target file is never created.
    EXPECT_EQ(test::Ui().last().flags, MB_STOP);
    EXPECT_FALSE(std::filesystem::exists(target));
}

} // namespace
} // namespace tav
