// Every row of the menus the menu bar shows while a pattern editor is
// active (the frame's menus, the list of recent libraries, the list of open
// windows and the editor's 工具(&T)), each chosen through its menu as the
// designer does, in a window of its own, and known by what it does. A row
// that no case names fails, and so does a case whose row has gone.
#include "main_menu_rows.h"

#include "core/base/byte_buffer.h"
#include "core/base/file_io.h"
#include "editor/picture_clipboard.h"
#include "output/export_doc.h"
#include "output/mvk_edit.h"
#include "shell/filter_color.h"
#include "shell/new_graph.h"

#include <QLineEdit>
#include <QPrintPreviewDialog>
#include <QPushButton>

namespace tav::test {
namespace {

// The colour the cases compare pixels against: cleared, cut and pasted areas are expected to read
// as this value, and untouched areas of the picture are expected to differ from it.
const QRgb kWhite = qRgb(255, 255, 255);

// A 2 x 2 picture of one colour on the clipboard.
void PictureOnClipboard(QRgb c) {
    // Format_RGB32 keeps alpha at 255, so the picture on the clipboard is fully opaque, and fill
    // gives all four pixels the same colour.
    QImage img(2, 2, QImage::Format_RGB32);
    img.fill(c);
    // setImage replaces whatever the clipboard held before, so each paste case starts from this
    // picture alone.
    QApplication::clipboard()->setImage(img);
}

// Opening and choosing a pattern through one of the file menu's imports,
// the file given; the pattern stored under the file's name.
int PatternAfter(MenuRows& t, const char* row, const std::string& file, const std::string& name) {
    // The dialog's answer has to be set up before the row is chosen, because choosing the row
    // opens the file dialog and waits inside it.
    PickFileInNextDialog(file);
    t.ChooseRow(row);
    // FindPictureId gives -1 when no pattern has the name, as F1/WACA1 and E1/muRemove expect, so
    // callers compare the result with 0 to tell whether the import stored anything.
    return DM.FindPictureId(name);
}

// The number of pixels of a stored front face.
size_t FacePixels(int id) {
    Bitmap b;
    // Zero covers both a missing pattern (an id not above 0) and a face that fails to load, so a
    // failed import can never match the pixel counts the import cases expect.
    return id > 0 && DM.LoadFace(id, false, b) ? b.pixels.size() : 0;
}

} // namespace

// The cases are built once into a function-local static and the same vector is returned on every
// call; each entry pairs the row it names with steps that choose the row through its menu and
// check what it did.
const std::vector<MenuRows::Case>& MenuRows::FileCases() {
    static const std::vector<Case> cases = {
        {"F1/muNewProject", [](MenuRows& t) {
             // Every case in both lists calls Start first except F1/U1, which hands its row to
             // ChoosesNothing.
             t.Start();
             // The path is kept so the check compares the project file with exactly the path
             // handed to the dialog.
             const std::string file = t.dir.file("new.mvd");
             PickFileInNextDialog(file);
             t.ChooseRow("F1/muNewProject");
             EXPECT_EQ(DM.ProjectFile(), file);
             // A library made by this row holds no pictures.
             EXPECT_TRUE(DM.ListAllPictures().empty());
         }},
        {"F1/muOpenProject", [](MenuRows& t) {
             t.Start();
             const std::string file = t.OtherLibrary();
             PickFileInNextDialog(file);
             t.ChooseRow("F1/muOpenProject");
             EXPECT_EQ(DM.ProjectFile(), file);
         }},
        {"F1/MVKK1", [](MenuRows& t) {
             t.Start();
             PickFileInNextDialog(t.Data("fuzz_seeds/mvk/single.mvk", "knit.mvk"));
             t.ChooseRow("F1/MVKK1");
             // Only the kind of window that opens is checked here; the knitting data it shows is
             // not compared.
             EXPECT_NE(t.ActiveChild<TfrmMvkEdit>(), nullptr);
         }},
        {"F1/muOpenDivFile", [](MenuRows& t) {
             t.Start();
             const std::string mvk = t.Data("fuzz_seeds/mvk/single.mvk", "knit.mvk");
             PickFileInNextDialog(mvk);
             t.ChooseRow("F1/muOpenDivFile");
             // Comparing with t.ed rules out the editor that was already active after Start, so
             // the checks read a window the row itself opened; the expected height is the
             // little-endian 16-bit value at byte offset 8 of the same file.
             TfrmEditGraph* view = t.ActiveChild<TfrmEditGraph>();
             ASSERT_TRUE(view && view != t.ed);
             // One line per pass row.
             EXPECT_EQ(view->Document().Height(), GetU16LE(&ReadFileBytes(mvk)[8]));
         }},
        {"F1/V2", [](MenuRows& t) {
             t.Start();
             PickFileInNextDialog(t.Data("fuzz_seeds/mvk/single.mvk", "knit.mvk"));
             t.ChooseRow("F1/V2");
             TfrmEditGraph* view = t.ActiveChild<TfrmEditGraph>();
             ASSERT_TRUE(view && view != t.ed);
             // An id of -1 marks a view that shows the file's picture without a stored pattern
             // behind it.
             EXPECT_EQ(view->GetPictureId(), -1);
             EXPECT_EQ(view->Document().Height(), 4); // the picture the file holds
         }},
        {"F1/WACA1", [](MenuRows& t) {
             t.Start();
             PickFileInNextDialog(t.Data("fuzz_seeds/wac/views.wac", "views.wac"));
             t.ChooseRow("F1/WACA1");
             TfrmEditGraph* view = t.ActiveChild<TfrmEditGraph>();
             ASSERT_TRUE(view && view != t.ed);
             EXPECT_EQ(view->GetPictureId(), -1);
             // Nothing was added to the library under the file's name, unlike F1/muImportWac,
             // which reads the same file into a stored pattern.
             EXPECT_EQ(DM.FindPictureId("views"), -1);
         }},
        {"F1/muSave", [](MenuRows& t) {
             t.Start();
             // Drawing first makes the editor modified, so the check shows that Save cleared that
             // state, not that it was never set.
             Draw(t.ed);
             t.ChooseRow("F1/muSave");
             EXPECT_FALSE(t.ed->IsModified());
         }},
        {"F1/muSaveAll", [](MenuRows& t) {
             t.Start();
             Draw(t.ed);
             // A second modified editor shows that Save All reaches more than the active window.
             TfrmEditGraph* other = t.OpenFace(t.b);
             ASSERT_NE(other, nullptr);
             Draw(other);
             t.ChooseRow("F1/muSaveAll");
             EXPECT_FALSE(t.ed->IsModified());
             EXPECT_FALSE(other->IsModified());
         }},
        {"F1/muSaveAsCopy", [](MenuRows& t) {
             t.Start();
             // The copy is made of the pattern selected in the tree, so the selection is set
             // first; the count then has to grow by exactly one.
             t.w.SelectPictureNode(t.b);
             const size_t before = DM.ListAllPictures().size();
             t.ChooseRow("F1/muSaveAsCopy");
             EXPECT_EQ(DM.ListAllPictures().size(), before + 1);
         }},
        {"F1/muSaveAs", [](MenuRows& t) {
             t.Start();
             const std::string file = t.dir.file("copy.mvd");
             PickFileInNextDialog(file);
             t.ChooseRow("F1/muSaveAs");
             EXPECT_EQ(DM.ProjectFile(), file);
             // The pattern named b is still found after the switch, so the library's patterns went
             // with it into the new file.
             EXPECT_GT(DM.FindPictureId("b"), 0);
         }},
        {"F1/muClose", [](MenuRows& t) {
             t.Start();
             t.ChooseRow("F1/muClose");
             EXPECT_FALSE(DM.IsProjectOpen());
         }},
        {"F1/muAllClose", [](MenuRows& t) {
             t.Start();
             ASSERT_NE(t.OpenFace(t.b), nullptr);
             t.ChooseRow("F1/muAllClose");
             // Closed sub-windows can still be pending deletion; flushing the posted
             // DeferredDelete events first keeps the list from still holding them.
             QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
             EXPECT_TRUE(t.w.MdiArea()->subWindowList().isEmpty());
         }},
        {"F1/muNew", [](MenuRows& t) {
             t.Start();
             // The handler is registered before the row is chosen, since the dialog opens modally
             // from inside ChooseRow.
             OnNextModalOf<TfrmNewGraphEdit>([](TfrmNewGraphEdit* d) {
                 // Ctrl+A selects the proposed name, so the typed n replaces it instead of being
                 // appended to it.
                 Key(Widget<QLineEdit>(d, "edName"), Qt::Key_A, Qt::ControlModifier);
                 Type(Widget<QLineEdit>(d, "edName"), "n");
                 Click(Widget<QPushButton>(d, "BitBtn1"));
             });
             t.ChooseRow("F1/muNew");
             EXPECT_GT(DM.FindPictureId("n"), 0);
         }},
        {"F1/muImportPic", [](MenuRows& t) {
             t.Start();
             QImage img(3, 2, QImage::Format_RGB32);
             img.fill(kWhite);
             const std::string png = t.dir.file("photo.png");
             // A failed save would leave nothing to import, so it is asserted rather than merely
             // expected.
             ASSERT_TRUE(img.save(QString::fromStdString(png), "PNG"));
             // The colour-filter dialog the import shows is accepted with its defaults.
             OnNextModalOf<TfrmFilterColor>([](TfrmFilterColor* d) { Click(Widget<QPushButton>(d, "btOk")); });
             // The pattern is looked up under the file's base name, photo.
             EXPECT_GT(PatternAfter(t, "F1/muImportPic", png, "photo"), 0);
         }},
        {"F1/N19", [](MenuRows& t) {
             t.Start();
             EXPECT_GT(PatternAfter(t, "F1/N19", t.Data("fuzz_seeds/mvk/single.mvk", "knit.mvk"), "knit"), 0);
         }},
        // The same file read as a drawing and as a decomposition: 16 and 8
        // pixels.
        {"F1/muImportWac", [](MenuRows& t) {
             t.Start();
             const std::string wac = t.Data("fuzz_seeds/wac/views.wac", "views.wac");
             EXPECT_EQ(FacePixels(PatternAfter(t, "F1/muImportWac", wac, "views")), 16u);
         }},
        {"F1/WACW1", [](MenuRows& t) {
             t.Start();
             const std::string wac = t.Data("fuzz_seeds/wac/views.wac", "views.wac");
             EXPECT_EQ(FacePixels(PatternAfter(t, "F1/WACW1", wac, "views")), 8u);
         }},
        {"F1/muImportZyj", [](MenuRows& t) {
             t.Start();
             // The pattern is looked up under the name stripes, the base name of the copy given to
             // the dialog.
             EXPECT_GT(PatternAfter(t, "F1/muImportZyj", t.Data("fuzz_seeds/mvz/example.mvz", "stripes.mvz"), "stripes"),
                       0);
         }},
        {"F1/N23", [](MenuRows& t) {
             t.Start();
             t.w.SelectPictureNode(t.b);
             t.ChooseRow("F1/N23");
             std::vector<int> exported;
             // Export windows are picked out by type among all sub-windows; the vector has to hold
             // the selected pattern's id exactly once, so a missing, extra or wrong export fails.
             for (QMdiSubWindow* s : t.w.MdiArea()->subWindowList())
                 if (auto* doc = qobject_cast<TfrmExportDoc*>(s->widget())) exported.push_back(doc->PictureId());
             EXPECT_EQ(exported, std::vector<int>{t.b});
         }},
        {"F1/muPrint", [](MenuRows& t) {
             t.Start();
             // The handler is set before the row runs and records the preview dialog's title; the
             // result is dereferenced only after ChooseRow has returned.
             const auto title = CancelNext<QPrintPreviewDialog>([](QPrintPreviewDialog* d) { return d->windowTitle(); });
             t.ChooseRow("F1/muPrint");
             EXPECT_EQ(*title, QString("a"));
         }},
        {"F1/U1", [](MenuRows& t) { t.ChoosesNothing("F1/U1"); }},
        {"F1/muExit", [](MenuRows& t) {
             t.Start();
             t.ChooseRow("F1/muExit");
             // The check stops at the main window being hidden.
             EXPECT_FALSE(t.w.isVisible());
         }},
    };
    return cases;
}

const std::vector<MenuRows::Case>& MenuRows::EditCases() {
    static const std::vector<Case> cases = {
        {"E1/muCleanImage", [](MenuRows& t) {
             t.Start();
             // Unlike E1/muClean, no selection is made first, and the whole picture is expected to
             // be white afterwards.
             t.ChooseRow("E1/muCleanImage");
             EXPECT_EQ(t.Pixel(5, 5), kWhite);
         }},
        {"E1/muInsertPic", [](MenuRows& t) {
             t.Start();
             Select(t.ed);
             // Only which file dialog opens, and in which mode, is recorded; the dialog is not
             // used to insert anything.
             const auto dialog = CancelNext<QFileDialog>(FileDialogKind);
             t.ChooseRow("E1/muInsertPic");
             EXPECT_EQ(*dialog, "OpenPictureDialog1 open");
         }},
        {"E1/muUndo", [](MenuRows& t) {
             t.Start();
             const QRgb was = t.Pixel(0, 0);
             Draw(t.ed);
             // Drawing has to change the pixel, or undo restoring it would prove nothing.
             ASSERT_NE(t.Pixel(0, 0), was);
             t.ChooseRow("E1/muUndo");
             EXPECT_EQ(t.Pixel(0, 0), was);
         }},
        {"E1/muRedo", [](MenuRows& t) {
             t.Start();
             Draw(t.ed);
             const QRgb drawn = t.Pixel(0, 0);
             // The undo goes straight to the editor, so only the redo comes from the menu row.
             t.ed->Execute(EditCommand::Undo);
             t.ChooseRow("E1/muRedo");
             EXPECT_EQ(t.Pixel(0, 0), drawn);
         }},
        {"E1/muCopy", [](MenuRows& t) {
             t.Start();
             Select(t.ed);
             t.ChooseRow("E1/muCopy");
             // The selection Select makes is 4 pixels wide and covers (2, 2); copying leaves that
             // pixel non-white, while E1/muCut clears it.
             EXPECT_EQ(PictureOf(TakeClipboard()).picture.width(), 4);
             EXPECT_NE(t.Pixel(2, 2), kWhite);
         }},
        {"E1/muCut", [](MenuRows& t) {
             t.Start();
             Select(t.ed);
             t.ChooseRow("E1/muCut");
             EXPECT_EQ(PictureOf(TakeClipboard()).picture.width(), 4);
             // Cut puts the same 4-wide picture on the clipboard and whitens the area it came
             // from.
             EXPECT_EQ(t.Pixel(2, 2), kWhite);
         }},
        {"E1/muPaste", [](MenuRows& t) {
             t.Start();
             PictureOnClipboard(kWhite);
             t.ChooseRow("E1/muPaste");
             // The clipboard picture becomes a second layer instead of being drawn into the first.
             EXPECT_EQ(t.ed->Document().LayerCount(), 2);
         }},
        {"E1/muPasteAsNew", [](MenuRows& t) {
             t.Start();
             PictureOnClipboard(kWhite);
             t.ChooseRow("E1/muPasteAsNew");
             // The pasted picture is stored as a new pattern under a fixed name, the one looked up
             // here.
             EXPECT_GT(DM.FindPictureId("粘贴副本"), 0);
         }},
        {"E1/muZoomPaste", [](MenuRows& t) {
             t.Start();
             PictureOnClipboard(kWhite);
             Select(t.ed);
             t.ChooseRow("E1/muZoomPaste");
             // The clipboard's 2 x 2 white is stretched by the row: it reaches (4, 3), while (5,
             // 3) keeps a colour, which marks where the scaled paste ends.
             EXPECT_EQ(t.Pixel(4, 3), kWhite);
             EXPECT_NE(t.Pixel(5, 3), kWhite);
         }},
        {"E1/muSelectAll", [](MenuRows& t) {
             t.Start();
             t.ChooseRow("E1/muSelectAll");
             // The width is read from the frame's clip bitmap and the height from the clipboard,
             // so both copies that Select All makes are checked.
             EXPECT_EQ(t.w.ClipBitmap().width, 12);
             EXPECT_EQ(PictureOf(TakeClipboard()).picture.height(), 8);
         }},
        {"E1/muClipRect", [](MenuRows& t) {
             t.Start();
             Select(t.ed);
             t.ChooseRow("E1/muClipRect");
             // The picture is cropped to the selection, so its width becomes the selection's 4.
             EXPECT_EQ(t.ed->Document().Width(), 4);
         }},
        {"E1/muClean", [](MenuRows& t) {
             t.Start();
             Select(t.ed);
             t.ChooseRow("E1/muClean");
             // Only the selection is cleared: (2, 2) inside it turns white, while (6, 6) outside
             // keeps its colour.
             EXPECT_EQ(t.Pixel(2, 2), kWhite);
             EXPECT_NE(t.Pixel(6, 6), kWhite);
         }},
        {"E1/muRemove", [](MenuRows& t) {
             t.Start();
             t.w.SelectPictureNode(t.b);
             // Yes is queued for the confirmation in advance; exactly one message box is expected,
             // and afterwards the pattern named b is gone.
             Ui().answer(ID_YES);
             t.ChooseRow("E1/muRemove");
             ASSERT_EQ(Ui().shown.size(), 1u);
             EXPECT_EQ(Ui().last().text, "确定要删除选中的图形吗?");
             EXPECT_EQ(DM.FindPictureId("b"), -1);
         }},
    };
    return cases;
}

} // namespace tav::test
