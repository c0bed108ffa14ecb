// The main window's imports, driven through the real menus, dialogs and
// tree on a library made by our own code: pictures through the colour
// mapping, WAC files, jacquard files, and drops.
#include "shell_test.h"

#include "support/gui_input.h"

#include "core/base/busy_state.h"
#include "core/base/byte_buffer.h"
#include "core/base/file_io.h"
#include "core/codec/bmp.h"
#include "editor/bitmap_image.h"
#include "editor/display_text.h"
#include "editor/edit_graph.h"
#include "core/platform/paths.h"
#include "output/mvk_edit.h"
#include "shell/filter_color.h"
#include "shell/import_commands.h"
#include "support/editor_widgets.h"

#include <QAbstractEventDispatcher>
#include <QAction>
#include <QBuffer>
#include <QFileDialog>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPushButton>
#include <QTimer>
#include <QToolBar>
#include <filesystem>
#include <fstream>

namespace tav {

using test::Widget;
namespace {

namespace fs = std::filesystem;
using Numbers = std::vector<uint8_t>;

// Colour numbers: red 249, white 255, silver 7, blue 252, lime 250.
const QRgb kRed = qRgb(255, 0, 0), kWhite = qRgb(255, 255, 255), kGrey = qRgb(0x7F, 0x7F, 0x7F),
           kBlue = qRgb(0, 0, 255);

QImage Picture(int w, int h, const std::vector<QRgb>& colours) {
    QImage img(w, h, QImage::Format_RGB32);
    for (int i = 0; i < w * h; ++i) img.setPixel(i % w, i / w, colours[size_t(i) % colours.size()]);
    return img;
}

// The colour numbers of a face as stored (the pixels of an 8-bit face on
// the palette are its colour numbers).
Numbers FaceNumbers(int id, bool back) {
    Bitmap b;
    if (!DM.LoadFace(id, back, b)) return {};
    EXPECT_EQ(b.format, PixelFormat::pf8bit);
    EXPECT_EQ(b.colorTable, PaletteColors);
    return b.pixels;
}

class Imports : public test::ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        path = dir.file("lib.mvd");
        lib = test::MakeFixtureLibrary(path);
        w.resize(1200, 800);
        w.show();
        ASSERT_TRUE(w.Library().OpenProject(QString::fromStdString(path)));
    }
    void TearDown() override {
        for (QMdiSubWindow* s : w.MdiArea()->subWindowList()) {
            if (auto* e = qobject_cast<TfrmEditGraph*>(s->widget())) e->Document().MarkStored();
            delete s;
        }
        ShellTest::TearDown();
    }
    // The next file dialog picks file.
    static void PickFile(const std::string& file) { test::PickFileInNextDialog(file); }
    // The next colour-mapping dialog is confirmed (after `look`).
    static void ConfirmMapping(std::function<void(TfrmFilterColor*)> look = nullptr) {
        test::OnNextModalOf<TfrmFilterColor>([look](TfrmFilterColor* d) {
            if (look) look(d);
            test::Click(Widget<QPushButton>(d, "btOk"));
        });
    }
    std::string Save(const std::string& name, const QImage& img, const char* format = "PNG") {
        const std::string p = dir.file(name);
        EXPECT_TRUE(img.save(QString::fromStdString(p), format));
        return p;
    }
    std::string CopyData(const std::string& from, const std::string& name) {
        const std::string p = dir.file(name);
        fs::copy_file(test::TestDataPath(from), p);
        return p;
    }
    // The menu entry (or, for none, the tool button) of the action clicked.
    void Trigger(const char* action) {
        ASSERT_TRUE(test::ChooseMenuEntry(&w, action) || test::ClickToolButton(&w, action)) << action;
        Settle();
    }
    TfrmEditGraph* ActiveEditor() {
        QMdiSubWindow* s = w.MdiArea()->activeSubWindow();
        return s ? qobject_cast<TfrmEditGraph*>(s->widget()) : nullptr;
    }
    size_t PatternCount() { return DM.ListAllPictures().size(); }

    std::string path;
    test::FixtureLibrary lib{};
    TfrmMain w;
};

TEST_F(Imports, APictureBecomesANewPatternOfTheSelectedClass) {
    const std::string png = Save("a.b.png", Picture(4, 2, {kRed, kWhite, kGrey, kBlue}));
    w.TreeView()->setCurrentIndex(w.TreeModel()->FindNode(kNodeClass, lib.classA));
    PickFile(png);
    ConfirmMapping([](TfrmFilterColor* d) { EXPECT_EQ(Widget<QListWidget>(d, "ListBox1")->count(), 4); });
    Trigger("muImportPic");
    const int id = DM.FindPictureId("a"); // the name stops at the first dot
    ASSERT_GT(id, 0);
    EXPECT_EQ(DM.FindPicture(id)->classId, lib.classA);
    const Numbers want = {249, 255, 7, 252, 249, 255, 7, 252};
    EXPECT_EQ(FaceNumbers(id, false), want);
    EXPECT_EQ(FaceNumbers(id, true), want);
    TfrmEditGraph* ed = w.FindEditor(id, 0);
    ASSERT_NE(ed, nullptr);
    EXPECT_EQ(ed->Document().Pixel(2, 0), qRgb(0xC0, 0xC0, 0xC0));
    EXPECT_FALSE(ed->IsModified());
    EXPECT_TRUE(w.TreeModel()->FindNode(kNodePattern, id).isValid());
    EXPECT_TRUE(test::Ui().shown.empty());
}

// After 确定 the picture is packed and stored on the pool while the window's
// thread goes on with its events, in the busy state and with the import
// state held (the library stays open, no other import starts); the pattern
// then appears in the tree as stored. Another connection holds the
// library's lock when 确定 comes, so the store is under way for certain
// when the test looks (it waits for the lock), however fast the machine
// is; the look lets the lock go.
TEST_F(Imports, TheStoreRunsOffTheWindowsThreadInTheBusyState) {
    const std::string png = Save("imported.png", Picture(2, 2, {kRed, kBlue, kRed, kRed}));
    const struct {
        const char* action;
        bool intoFace; // into the back face of p0, else a new pattern
    } imports[] = {{"muImportPic", false}, {"I1", true}};
    for (const auto& import : imports) {
        SCOPED_TRACE(import.action);
        test::Ui().reset();
        const QModelIndex p0 = w.TreeModel()->FindNode(kNodePattern, lib.p0);
        w.TreeView()->expand(p0);
        w.TreeView()->setCurrentIndex(import.intoFace ? Child(w.TreeModel(), p0, U("底面")) : p0);
        PickFile(png);
        ConfirmMapping();

        test::RawDb holder(path);
        holder.exec("BEGIN EXCLUSIVE");
        const QModelIndex graph = Child(w.TreeModel(), w.TreeModel()->index(0, 0), U("图形"));
        const int listed = w.TreeModel()->rowCount(graph);
        bool held = true, busyDuringStore = false, heldBusyDuringStore = false, listedDuringStore = true;
        QTimer tick;
        tick.setInterval(0);
        QObject::connect(&tick, &QTimer::timeout, [&] {
            // The first tick that finds the program busy with no dialog up
            // comes while the store waits for the lock.
            if (!held || test::Ui().busyDepth == 0 || QApplication::activeModalWidget()) return;
            busyDuringStore = true;
            heldBusyDuringStore = IsBusy();
            listedDuringStore = w.TreeModel()->rowCount(graph) != listed;
            holder.exec("COMMIT");
            held = false;
        });
        tick.start();
        Trigger(import.action);
        tick.stop();
        if (held) holder.exec("COMMIT");

        EXPECT_TRUE(busyDuringStore);
        EXPECT_TRUE(heldBusyDuringStore);
        EXPECT_FALSE(listedDuringStore);
        EXPECT_EQ(test::Ui().busyDepth, 0);
        EXPECT_FALSE(IsBusy());
        EXPECT_TRUE(test::Ui().shown.empty()) << test::Ui().last().text;
        const int id = import.intoFace ? lib.p0 : DM.FindPictureId("imported");
        ASSERT_GT(id, 0);
        EXPECT_EQ(FaceNumbers(id, import.intoFace), (Numbers{249, 252, 249, 249}));
        EXPECT_NE(w.FindEditor(id, import.intoFace ? 1 : 0), nullptr);
        EXPECT_EQ(w.TreeModel()->rowCount(graph), listed + (import.intoFace ? 0 : 1));
        w.MdiArea()->closeAllSubWindows();
        Settle();
    }
}

TEST_F(Imports, ACancelledMappingStoresNothing) {
    const std::string png = Save("x.png", Picture(2, 2, {kRed}));
    const size_t before = PatternCount();
    PickFile(png);
    test::OnNextModalOf<TfrmFilterColor>([](TfrmFilterColor* d) { test::Click(Widget<QPushButton>(d, "btCancel")); });
    Trigger("tbImportPic");
    EXPECT_EQ(PatternCount(), before);
    EXPECT_EQ(DM.FindPictureId("x"), -1);
    EXPECT_TRUE(w.MdiArea()->subWindowList().isEmpty());
}

TEST_F(Imports, IntoTheBackFaceWhoseEditorIsOpenKeepsTheOldPictureOneUndoAway) {
    const Bitmap white = ImageToBitmap(Picture(3, 2, {kWhite}));
    const int id = DM.SavePicture(-1, -1, false, "面", &white);
    ASSERT_GT(id, 0);
    w.RefreshTree();
    w.OpenPattern(id, 1);
    TfrmEditGraph* back = w.FindEditor(id, 1);
    ASSERT_NE(back, nullptr);
    const QModelIndex node = w.TreeModel()->FindNode(kNodePattern, id);
    w.TreeView()->expand(node);
    w.TreeView()->setCurrentIndex(Child(w.TreeModel(), node, U("底面")));

    PickFile(Save("b.png", Picture(2, 2, {kRed, kBlue})));
    ConfirmMapping();
    Trigger("I1");
    EXPECT_EQ(FaceNumbers(id, true), (Numbers{249, 252, 249, 252}));
    EXPECT_EQ(FaceNumbers(id, false), Numbers(6, 255));
    EXPECT_EQ(w.FindEditor(id, 1), back);
    EXPECT_EQ(back->Document().Width(), 2);
    EXPECT_EQ(back->Document().Pixel(1, 0), kBlue);
    EXPECT_FALSE(back->IsModified());
    // Closing the editor now writes nothing over the imported face.
    back->Execute(EditCommand::Undo);
    EXPECT_EQ(back->Document().Width(), 3);
    EXPECT_EQ(back->Document().Pixel(1, 0), kWhite);
    EXPECT_EQ(FaceNumbers(id, true), (Numbers{249, 252, 249, 252}));
    // The editor now holds a picture the library does not: it counts as
    // modified, and 保存 stores it.
    EXPECT_TRUE(back->IsModified());
    emit QAbstractEventDispatcher::instance()->aboutToBlock(); // the idle pass
    ASSERT_TRUE(w.findChild<QAction*>("muSave")->isEnabled());
    Trigger("muSave");
    EXPECT_EQ(FaceNumbers(id, true), Numbers(6, 255));
    EXPECT_FALSE(back->IsModified());
}

TEST_F(Imports, PicturesAreFoundByContentAndOtherFilesGiveNothing) {
    PickFile(Save("photo.jpg", Picture(2, 1, {kBlue, kWhite}), "PNG"));
    ConfirmMapping();
    Trigger("muImportPic");
    const int photo = DM.FindPictureId("photo");
    ASSERT_GT(photo, 0);
    EXPECT_EQ(FaceNumbers(photo, false), (Numbers{252, 255}));

    // A PCX picture under a name that says nothing.
    PickFile(CopyData("fuzz_seeds/pcx/256colours.pcx", "old.dat"));
    ConfirmMapping([](TfrmFilterColor* d) { EXPECT_EQ(d->Picture8().width, 4); });
    Trigger("muImportPic");
    EXPECT_GT(DM.FindPictureId("old"), 0);

    const size_t before = PatternCount();
    const int editors = int(w.MdiArea()->subWindowList().size());
    const std::string junk = dir.file("junk.png");
    std::ofstream(junk) << "not a picture at all";
    PickFile(junk);
    Trigger("muImportPic");
    EXPECT_EQ(PatternCount(), before);
    EXPECT_EQ(int(w.MdiArea()->subWindowList().size()), editors);
    // The designer is told which file gave no picture, and why.
    ASSERT_EQ(test::Ui().shown.size(), 1u);
    EXPECT_EQ(test::Ui().last().text.substr(0, test::Ui().last().text.find('\n')), "无法读取图片文件 junk.png!");
    EXPECT_NE(test::Ui().last().text.find("no picture reader understands it"), std::string::npos);
    EXPECT_EQ(test::Ui().last().caption, "提示");
}

// A JPEG cut short and a damaged PNG: one message each, naming the file and
// the reason; nothing is stored.
TEST_F(Imports, APictureThatCannotBeReadIsNamedInOneMessageWithTheReason) {
    QByteArray jpeg, png;
    {
        QBuffer b(&jpeg);
        b.open(QIODevice::WriteOnly);
        ASSERT_TRUE(Picture(64, 48, {kRed, kBlue, kWhite}).save(&b, "JPEG"));
        QBuffer c(&png);
        c.open(QIODevice::WriteOnly);
        ASSERT_TRUE(Picture(64, 48, {kRed, kBlue, kWhite}).save(&c, "PNG"));
    }
    jpeg.truncate(jpeg.size() / 2);
    png[png.size() / 2] = char(png[png.size() / 2] ^ 0x55);
    png[png.size() / 2 + 1] = char(png[png.size() / 2 + 1] ^ 0x55);
    const size_t before = PatternCount();
    for (const auto& [name, bytes] : {std::pair<std::string, QByteArray>{"cut.jpg", jpeg}, {"damaged.png", png}}) {
        SCOPED_TRACE(name);
        test::Ui().reset();
        const std::string file = dir.file(name);
        std::ofstream(file, std::ios::binary).write(bytes.constData(), bytes.size());
        PickFile(file);
        Trigger("muImportPic");
        ASSERT_EQ(test::Ui().shown.size(), 1u);
        const std::string& text = test::Ui().last().text;
        EXPECT_EQ(text.substr(0, text.find('\n')), "无法读取图片文件 " + name + "!");
        EXPECT_GT(text.size(), text.find('\n') + 1);   // the reason on a line of its own
    }
    EXPECT_EQ(PatternCount(), before);
}

TEST_F(Imports, PicturesBeyondThePatternLimitsAreRefusedWithAMessage) {
    PickFile(Save("wide.png", Picture(16385, 1, {kRed})));
    Trigger("muImportPic");
    EXPECT_EQ(DM.FindPictureId("wide"), -1);
    ASSERT_EQ(test::Ui().shown.size(), 1u);
    EXPECT_EQ(test::Ui().last().text, "图形的宽度和高度必须在 1 到 16384 之间!");
}

TEST_F(Imports, TransparencyIsFlattenedOntoWhite) {
    QImage img(2, 1, QImage::Format_ARGB32);
    img.setPixel(0, 0, qRgba(255, 0, 0, 0));
    img.setPixel(1, 0, qRgba(0, 0, 255, 255));
    PickFile(Save("clear.png", img));
    ConfirmMapping();
    Trigger("muImportPic");
    const int id = DM.FindPictureId("clear");
    ASSERT_GT(id, 0);
    EXPECT_EQ(FaceNumbers(id, false), (Numbers{255, 252}));
}

TEST_F(Imports, PhotoshopTransparencyIsFlattenedOntoWhiteAsInAPng) {
    // 2 x 1 RGB with a fourth channel and a negative layer count, as
    // ImageMagick and GIMP write a transparent picture: red hidden under
    // full transparency, then opaque blue.
    std::vector<uint8_t> psd = {'8', 'B', 'P', 'S', 0, 1, 0, 0, 0, 0, 0, 0, 0, 4, 0, 0, 0, 1, 0, 0, 0, 2, 0, 8, 0, 3};
    psd.insert(psd.end(), {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 8, 0, 0, 0, 4, 0xFF, 0xFF, 0, 0, 0, 0});
    psd.insert(psd.end(), {255, 0, 0, 0, 0, 255, 0, 255});
    const std::string p = dir.file("clear.psd");
    std::ofstream(p, std::ios::binary).write(reinterpret_cast<const char*>(psd.data()), std::streamsize(psd.size()));
    PickFile(p);
    ConfirmMapping();
    Trigger("muImportPic");
    const int id = DM.FindPictureId("clear");
    ASSERT_GT(id, 0);
    EXPECT_EQ(FaceNumbers(id, false), (Numbers{255, 252}));
}

TEST_F(Imports, ATgaFileWithoutTheFooterImports) {
    // Uncompressed true colour, 2 x 1, bottom-up, no footer: red, blue.
    const std::vector<uint8_t> tga = {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 0, 1, 0, 24, 0, 0, 0, 255, 255, 0, 0};
    const std::string p = dir.file("plain.tga");
    std::ofstream(p, std::ios::binary).write(reinterpret_cast<const char*>(tga.data()), std::streamsize(tga.size()));
    PickFile(p);
    ConfirmMapping();
    Trigger("muImportPic");
    const int id = DM.FindPictureId("plain");
    ASSERT_GT(id, 0);
    EXPECT_EQ(FaceNumbers(id, false), (Numbers{249, 252}));
    EXPECT_TRUE(test::Ui().shown.empty());
}

// The seed tests/data/fuzz_seeds/wac/views.wac (see the data README): R 5,
// width 4; the drawing rows 0 1 2 3 / 6 6 6 6 / 7 8 7 8 / 1 2 3 4 and the
// decomposition rows 9 8 9 200 / 9 9 9 9, as colour numbers here.
const Numbers kWacDrawingNumbers = {0, 250, 249, 252, 253, 253, 253, 253, 255, 1, 255, 1, 250, 249, 252, 254};
const Numbers kWacDecompositionNumbers = {7, 1, 7, 200, 7, 7, 7, 7};

TEST_F(Imports, WacDrawingDecompositionAndView) {
    const std::string wac = CopyData("fuzz_seeds/wac/views.wac", "views.wac");
    PickFile(wac);
    Trigger("muImportWac");
    const int drawing = DM.FindPictureId("views");
    ASSERT_GT(drawing, 0);
    EXPECT_EQ(FaceNumbers(drawing, false), kWacDrawingNumbers);
    EXPECT_NE(w.FindEditor(drawing, 0), nullptr);

    PickFile(wac);
    Trigger("WACW1");
    const int decomposition = DM.FindPictureId("views1");
    ASSERT_GT(decomposition, 0);
    EXPECT_EQ(FaceNumbers(decomposition, false), kWacDecompositionNumbers);

    const size_t before = PatternCount();
    PickFile(wac);
    Trigger("WACA1");
    TfrmEditGraph* view = ActiveEditor();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->GetPictureId(), -1);
    EXPECT_TRUE(Widget<QToolBar>(view, "tbEditBar")->isHidden()); // read-only: no tools
    EXPECT_EQ(view->Document().Height(), 2);
    EXPECT_EQ(PatternCount(), before);
    EXPECT_TRUE(test::Ui().shown.empty());

    const std::string bad = dir.file("bad.wac");
    std::ofstream(bad) << "no pattern here";
    PickFile(bad);
    Trigger("muImportWac");
    EXPECT_EQ(PatternCount(), before);
    ASSERT_EQ(test::Ui().shown.size(), 1u);
    EXPECT_EQ(test::Ui().last().text, "文件格式不正确!不是WAC的数据文件");
}

TEST_F(Imports, AWacImportIsTrueOnlyWhenThePatternWasStored) {
    const QString wac = QString::fromStdString(CopyData("fuzz_seeds/wac/views.wac", "views.wac"));
    ASSERT_TRUE(w.Library().CloseProject());
    // No library open: the new-library dialog comes, and is cancelled.
    test::OnNextModalOf<QFileDialog>([](QFileDialog* d) { QMetaObject::invokeMethod(d, "reject"); });
    EXPECT_FALSE(w.Imports().ImportWacFile(wac, 0));
    EXPECT_TRUE(w.MdiArea()->subWindowList().isEmpty());
    ASSERT_TRUE(w.Library().OpenProject(QString::fromStdString(path)));
    EXPECT_TRUE(w.Imports().ImportWacFile(wac, 0));
}

TEST_F(Imports, JacquardFilesToAPatternToBothViewsAndToTheStitchEditor) {
    // Written by our own writer: a 6 x 4 face of the colour numbers
    // 2 5 9 1 7, repeated from (x + 2y), embedded in the file.
    const std::string mvk = CopyData("fuzz_seeds/mvk/single.mvk", "knit.mvk");
    Numbers face;
    const int list[] = {2, 5, 9, 1, 7};
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 6; ++x) face.push_back(uint8_t(list[(x + 2 * y) % 5]));

    PickFile(mvk);
    Trigger("N19");
    const int id = DM.FindPictureId("knit");
    ASSERT_GT(id, 0);
    EXPECT_EQ(FaceNumbers(id, false), face);
    EXPECT_NE(w.FindEditor(id, 0), nullptr);

    const size_t before = PatternCount();
    PickFile(mvk);
    Trigger("V2");
    TfrmEditGraph* picture = ActiveEditor();
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->GetPictureId(), -1);
    EXPECT_EQ(picture->Document().Width(), 6);
    EXPECT_EQ(picture->Document().Height(), 4);

    PickFile(mvk);
    Trigger("muOpenDivFile");
    TfrmEditGraph* rows = ActiveEditor();
    ASSERT_NE(rows, nullptr);
    ASSERT_NE(rows, picture);
    EXPECT_TRUE(Widget<QToolBar>(rows, "tbEditBar")->isHidden());
    const std::vector<uint8_t> bytes = ReadFileBytes(mvk);
    EXPECT_EQ(rows->Document().Width(), 6);
    EXPECT_EQ(rows->Document().Height(), GetU16LE(&bytes[8])); // one line per pass row
    EXPECT_EQ(PatternCount(), before);

    PickFile(mvk);
    Trigger("MVKK1");
    QMdiSubWindow* active = w.MdiArea()->activeSubWindow();
    ASSERT_NE(active, nullptr);
    EXPECT_NE(qobject_cast<TfrmMvkEdit*>(active->widget()), nullptr);
}

TEST_F(Imports, AYarnChangeFileWithNoLibraryOpenGoesIntoATemporaryLibrary) {
    // Written by hand (see the data README): twelve rows, the record
    // (3, "3AB"): three rows of finger A (black, 0) and one of B (maroon,
    // 1), three times, each row a stripe 10 pixels wide.
    const std::string mvz = CopyData("fuzz_seeds/mvz/example.mvz", "stripes.mvz");
    Numbers stripes;
    for (int row = 0; row < 12; ++row) stripes.insert(stripes.end(), 10, uint8_t(row % 4 == 3 ? 1 : 0));
    ASSERT_TRUE(w.Library().CloseProject());
    PickFile(mvz);
    Trigger("muImportZyj");
    ASSERT_TRUE(DM.IsProjectOpen());
    EXPECT_EQ(fs::path(DM.ProjectFile()), fs::path(DataDir()) / "Tavrin$0.mvd");
    const int id = DM.FindPictureId("stripes");
    ASSERT_GT(id, 0);
    EXPECT_EQ(FaceNumbers(id, false), stripes);
    EXPECT_NE(w.FindEditor(id, 0), nullptr);
    EXPECT_TRUE(test::Ui().shown.empty()); // no question, no new-library dialog

    const size_t before = PatternCount();
    const std::string bad = dir.file("bad.mvz");
    std::ofstream(bad) << "no yarn here";
    PickFile(bad);
    Trigger("muImportZyj");
    EXPECT_EQ(PatternCount(), before);
    EXPECT_TRUE(test::Ui().shown.empty());
}

TEST_F(Imports, DroppedPicturesAndWacFilesAreImported) {
    const std::string png = Save("dropped.png", Picture(2, 2, {kBlue}));
    const std::string wac = CopyData("fuzz_seeds/wac/views.wac", "views");  // no extension: the WAC test
    ConfirmMapping();
    w.DropFiles({QString::fromStdString(png), QString::fromStdString(wac)});
    Settle();
    const int picture = DM.FindPictureId("dropped");
    ASSERT_GT(picture, 0);
    EXPECT_EQ(FaceNumbers(picture, false), Numbers(4, 252));
    const int drawing = DM.FindPictureId("views");
    ASSERT_GT(drawing, 0);
    EXPECT_EQ(FaceNumbers(drawing, false), kWacDrawingNumbers);
    EXPECT_NE(w.FindEditor(picture, 0), nullptr);
    EXPECT_NE(w.FindEditor(drawing, 0), nullptr);
}

// A close of the window asked for meanwhile waits, and is carried out once
// the import is over.
TEST_F(Imports, WhileAPictureIsMappedTheLibraryAndTheWindowStayOpen) {
    PickFile(Save("held.png", Picture(2, 2, {kRed})));
    bool checked = false;
    test::OnNextModalOf<TfrmFilterColor>([&](TfrmFilterColor* d) {
        EXPECT_TRUE(IsBusy());
        w.close();
        EXPECT_TRUE(w.isVisible());
        EXPECT_FALSE(w.Library().CloseProject());
        EXPECT_FALSE(w.Library().OpenProject(QString::fromStdString(path)));
        EXPECT_TRUE(DM.IsProjectOpen());
        for (const char* name : {"muClose", "muExit", "muOpenProject", "muImportPic", "muImportWac", "N19", "muImportZyj"})
            EXPECT_FALSE(w.findChild<QAction*>(name)->isEnabled()) << name;
        // Another import does not start: no file dialog comes from the
        // greyed entry nor from the tree's Insert key.
        EXPECT_TRUE(test::ChooseMenuEntry(&w, "muImportPic"));
        test::Key(w.TreeView(), Qt::Key_Insert);
        EXPECT_EQ(QApplication::activeModalWidget(), d);
        checked = true;
        test::Click(Widget<QPushButton>(d, "btCancel"));
    });
    ASSERT_TRUE(test::ChooseMenuEntry(&w, "muImportPic"));
    EXPECT_TRUE(checked);
    EXPECT_FALSE(IsBusy());
    EXPECT_TRUE(w.findChild<QAction*>("muClose")->isEnabled());
    EXPECT_TRUE(w.isVisible());
    Settle();
    EXPECT_FALSE(w.isVisible());
}

// A library handed over by a second start, or dropped from the desktop,
// while a picture is being mapped: it waits, the picture goes into the
// library the import began in, and the library handed over opens once the
// import is over.
TEST_F(Imports, ALibraryHandedOverDuringAnImportOpensWhenTheImportEnds) {
    for (const bool dropped : {false, true}) {
        SCOPED_TRACE(dropped ? "dropped" : "handed over");
        ASSERT_TRUE(w.Library().OpenProject(QString::fromStdString(path)));
        const std::string other = dir.file(dropped ? "dropped.mvd" : "other.mvd");
        test::LibraryMaker(other).AddClass(-1, "other");
        const std::string name = dropped ? "held2" : "held1";
        PickFile(Save(name + ".png", Picture(2, 2, {kRed})));
        bool handed = false;
        test::OnNextModalOf<TfrmFilterColor>([&](TfrmFilterColor* d) {
            if (dropped) w.DropFiles({QString::fromStdString(other)});
            else w.WMActivateInstance(QString::fromStdString(other));
            EXPECT_EQ(DM.ProjectFile(), path);
            handed = true;
            test::Click(Widget<QPushButton>(d, "btOk"));
        });
        Trigger("muImportPic");
        Settle();
        EXPECT_TRUE(handed);
        EXPECT_EQ(DM.ProjectFile(), other);
        EXPECT_EQ(DM.ListClasses(-1).size(), 1u);
        EXPECT_EQ(DM.FindPictureId(name), -1);
        ASSERT_TRUE(w.Library().OpenProject(QString::fromStdString(path)));
        EXPECT_GT(DM.FindPictureId(name), 0);
        EXPECT_TRUE(test::Ui().shown.empty());
    }
}

TEST_F(Imports, TheInsertKeyOnTheTreeAndThePopUpAskForAPicture) {
    w.activateWindow();
    w.TreeView()->setFocus();
    Settle();
    int asked = 0;
    test::OnNextModalOf<QFileDialog>([&](QFileDialog* d) {
        EXPECT_EQ(d->objectName(), "OpenPictureDialog1");
        ++asked;
        QMetaObject::invokeMethod(d, "reject");
    });
    test::Key(w.TreeView(), Qt::Key_Insert);
    Settle();
    EXPECT_EQ(asked, 1);
    if (asked == 0) Trigger("muImportPic"); // the waiting answer must not reach a later dialog
    auto* popup = w.findChild<QMenu*>("PopupMenu1");
    ASSERT_NE(popup, nullptr);
    QAction* i1 = w.findChild<QAction*>("I1");
    ASSERT_NE(i1, nullptr);
    EXPECT_TRUE(popup->actions().contains(i1));
    EXPECT_EQ(i1->text(), U("导入图片(&I)"));
}

} // namespace
} // namespace tav
