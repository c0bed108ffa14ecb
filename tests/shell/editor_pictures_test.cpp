// The pattern editor's picture commands inside the main window, with the
// main window's colour-mapping dialog "颜色处理": a picture file inserted
// into the selection, the export of the picture as a BMP file, and the
// colour replacement of the whole picture or of the selection.
#include "shell_test.h"

#include "core/color/palette.h"
#include "core/paint/color_labels.h"
#include "editor/bitmap_image.h"
#include "editor/display_text.h"
#include "editor/edit_graph.h"
#include "editor/child_window.h"
#include "editor/edit_graph_palette.h"
#include "editor/view_mouse.h"
#include "shell/filter_color.h"
#include "support/gui_input.h"
#include "support/editor_widgets.h"

#include <QFileDialog>
#include <QSignalSpy>
#include <QFileInfo>
#include <QListWidget>
#include <QMenu>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QToolButton>
#include <filesystem>

namespace tav {

using test::Widget;
using test::PickTool;
using test::View;
namespace {

// Palette colours: lime is number 250, white 255, red 249, blue 252, the
// special grey (C0C0C0) 7.
const QRgb kLime = qRgb(0, 255, 0), kWhite = qRgb(255, 255, 255), kRed = qRgb(255, 0, 0), kBlue = qRgb(0, 0, 255),
           kSilver = qRgb(0xC0, 0xC0, 0xC0);

class EditorPictures : public test::ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        path = dir.file("lib.mvd");
        test::MakeFixtureLibrary(path);
        w.resize(1200, 800);
        w.show();
        ASSERT_TRUE(w.Library().OpenProject(QString::fromStdString(path)));
        // 30 x 20: lime in the left half, white in the right.
        QImage face(30, 20, QImage::Format_RGB32);
        face.fill(kWhite);
        for (int y = 0; y < 20; ++y)
            for (int x = 0; x < 15; ++x) face.setPixel(x, y, kLime);
        const Bitmap b = ImageToBitmap(face);
        id = DM.SavePicture(-1, -1, false, "图/案", &b);
        ASSERT_GT(id, 0);
        w.OpenPattern(id, 0);
        Settle();
        ed = w.FindEditor(id, 0);
        ASSERT_NE(ed, nullptr);
        View(ed)->setZoom(1000);
        View(ed)->setScrollOffset({0, 0});
        before = Shown();
    }
    void TearDown() override {
        for (QMdiSubWindow* s : w.MdiArea()->subWindowList()) {
            if (auto* e = qobject_cast<TfrmEditGraph*>(s->widget())) e->Document().MarkStored();
            delete s;
        }
        ShellTest::TearDown();
    }
    // A rectangle selected with the mouse from a to b.
    void Select(QPoint a, QPoint b) {
        PickTool(ed, ToolSelect);
        test::ViewDrag(*View(ed), {a, b});
        ASSERT_TRUE(ed->HasSelection());
    }
    QImage Shown() { return RasterImage(ed->Document().Raster()).copy(); }
    std::string SavePng(const char* name, const QImage& img) {
        const std::string p = dir.file(name);
        EXPECT_TRUE(img.save(QString::fromStdString(p), "PNG"));
        return p;
    }
    // The next colour-mapping dialog: `look` sees it, then "确定(&V)".
    static void ConfirmMapping(std::function<void(TfrmFilterColor*)> look) {
        test::OnNextModalOf<TfrmFilterColor>([look](TfrmFilterColor* d) {
            look(d);
            test::Click(Widget<QPushButton>(d, "btOk"));
        });
    }
    static void CancelMapping() {
        test::OnNextModalOf<TfrmFilterColor>(
            [](TfrmFilterColor* d) { test::Click(Widget<QPushButton>(d, "btCancel")); });
    }
    // In the mapping dialog: entry row gets the colour of strip cell `cell`.
    static void Retarget(TfrmFilterColor* d, int row, int cell) {
        QListWidget* list = Widget<QListWidget>(d, "ListBox1");
        test::ClickAt(list->viewport(), list->visualItemRect(list->item(row)).center());
        PaletteStrip* strip = Widget<PaletteStrip>(d, "mbColorPalette1");
        test::ClickAt(strip, strip->cellRect(cell).center());
    }
    // 插入图像 with file chosen in its file dialog.
    void InsertThroughTheMenu(const std::string& file) {
        test::OnNextModalOf<QFileDialog>([file](QFileDialog* d) {
            EXPECT_EQ(d->objectName(), "OpenPictureDialog1");
            test::PickFile(d, QString::fromStdString(file));
        });
        MenuEntry("tmInsertPicture")->trigger();
    }
    size_t Steps() { return ed->Document().History().UndoCount(); }
    // An entry of the editor's menu "工具(&T)", as the menu bar shows it.
    QAction* MenuEntry(const char* name) {
        QAction* a = ed->FormMenu()->findChild<QAction*>(name);
        EXPECT_TRUE(a && a->isEnabled()) << name;
        return a;
    }

    std::string path;
    TfrmMain w;
    int id = -1;
    TfrmEditGraph* ed = nullptr;
    QImage before;
};

TEST_F(EditorPictures, APictureFileIsMappedAndStretchedIntoTheSelection) {
    // 2 x 2: red white / silver-ish grey blue, each mapped to the nearest
    // special colour.
    QImage pic(2, 2, QImage::Format_RGB32);
    pic.setPixel(0, 0, kRed);
    pic.setPixel(1, 0, kWhite);
    pic.setPixel(0, 1, qRgb(0x7F, 0x7F, 0x7F));
    pic.setPixel(1, 1, kBlue);
    const std::string png = SavePng("in.png", pic);
    Select({10, 4}, {18, 10});
    const PixelRect rect = *ed->Document().SelectionRect();
    ASSERT_FALSE(rect.empty());
    ConfirmMapping([](TfrmFilterColor* d) {
        EXPECT_FALSE(d->WholePalette()); // the special colours only
        EXPECT_EQ(Widget<QListWidget>(d, "ListBox1")->count(), 4);
    });
    InsertThroughTheMenu(png);

    const QRgb want[2][2] = {{kRed, kWhite}, {kSilver, kBlue}};
    const QImage now = Shown();
    for (int y = 0; y < now.height(); ++y)
        for (int x = 0; x < now.width(); ++x) {
            const bool in = x >= rect.left && x < rect.right && y >= rect.top && y < rect.bottom;
            const QRgb expected = in ? want[(y - rect.top) * 2 / rect.height()][(x - rect.left) * 2 / rect.width()]
                                     : before.pixel(x, y);
            ASSERT_EQ(now.pixel(x, y), expected) << x << "," << y;
        }
    EXPECT_EQ(Steps(), 1u);
    EXPECT_TRUE(ed->IsModified());
    ed->Execute(EditCommand::Undo);
    EXPECT_EQ(Shown(), before);
    EXPECT_TRUE(test::Ui().shown.empty());
}

// The menu's 插入图像 is one command, as the mirror is: the window reports
// its state when the picture is marked modified and once more when the
// command ends, never for a command inside the command.
TEST_F(EditorPictures, AnInsertedPictureIsOneCommandAsAMirrorIs) {
    Select({10, 4}, {18, 10});
    QSignalSpy reports(ed, &TfrmEditGraph::stateChanged);
    MenuEntry("N5")->trigger();
    const qsizetype mirror = reports.count();
    ASSERT_GT(mirror, 0);
    reports.clear();
    ConfirmMapping([](TfrmFilterColor*) {});
    InsertThroughTheMenu(SavePng("in.png", QImage(2, 2, QImage::Format_RGB32)));
    EXPECT_EQ(Steps(), 2u);
    EXPECT_EQ(reports.count(), mirror);
}

TEST_F(EditorPictures, NoSelectionACancelledMappingOrAnUnreadableFileInsertNothing) {
    MenuEntry("tmInsertPicture")->trigger();
    ASSERT_EQ(test::Ui().shown.size(), 1u);
    EXPECT_EQ(test::Ui().last().text, "请先选择一个区域!");
    EXPECT_EQ(test::Ui().last().caption, "提示");

    Select({2, 2}, {8, 8});
    CancelMapping();
    InsertThroughTheMenu(SavePng("c.png", QImage(3, 3, QImage::Format_RGB32)));
    const std::string junk = dir.file("junk.png");
    std::filesystem::copy_file(path, junk); // not a picture
    InsertThroughTheMenu(junk);
    EXPECT_EQ(Shown(), before);
    EXPECT_EQ(Steps(), 0u);
    // The cancelled mapping is quiet; a file that gives no picture is named
    // with the reason.
    ASSERT_EQ(test::Ui().shown.size(), 2u);
    EXPECT_EQ(test::Ui().shown[1].text.substr(0, test::Ui().shown[1].text.find('\n')), "无法读取图片文件 junk.png!");
}

TEST_F(EditorPictures, TheReplaceButtonMapsTheWholePictureWithoutASelection) {
    const int cell = 40;
    const QRgb chosen = ToQRgb(PaletteStripOrder()[cell]);
    ConfirmMapping([&](TfrmFilterColor* d) {
        EXPECT_TRUE(d->WholePalette());
        ASSERT_EQ(Widget<QListWidget>(d, "ListBox1")->count(), 2); // lime, white
        Retarget(d, 0, cell);
    });
    test::Click(Widget<QToolButton>(ed, "btReplaceColor"));
    const QImage now = Shown();
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 30; ++x) ASSERT_EQ(now.pixel(x, y), x < 15 ? chosen : kWhite) << x << "," << y;
    EXPECT_EQ(Steps(), 1u);
    ed->Execute(EditCommand::Undo);
    EXPECT_EQ(Shown(), before);

    CancelMapping();
    test::Click(Widget<QToolButton>(ed, "btReplaceColor"));
    EXPECT_EQ(Shown(), before);
    EXPECT_EQ(Steps(), 0u);
}

TEST_F(EditorPictures, WithASelectionOnlyItsRectangleIsReplaced) {
    Select({10, 5}, {20, 10});
    const PixelRect rect = *ed->Document().SelectionRect();
    const int cell = 40;
    const QRgb chosen = ToQRgb(PaletteStripOrder()[cell]);
    ConfirmMapping([&](TfrmFilterColor* d) {
        EXPECT_TRUE(d->WholePalette());
        ASSERT_EQ(Widget<QListWidget>(d, "ListBox1")->count(), 2);
        Retarget(d, 0, cell); // lime, the first colour of the rectangle
    });
    test::Click(Widget<QToolButton>(ed, "btReplaceColor"));
    const QImage now = Shown();
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 30; ++x) {
            const bool in = x >= rect.left && x < rect.right && y >= rect.top && y < rect.bottom;
            ASSERT_EQ(now.pixel(x, y), in && x < 15 ? chosen : before.pixel(x, y)) << x << "," << y;
        }
    EXPECT_EQ(Steps(), 1u);
}

TEST_F(EditorPictures, TheMenuEntriesReplaceTheSelectionOrTheWholePicture) {
    const int cell = 40;
    const QRgb chosen = ToQRgb(PaletteStripOrder()[cell]);
    // 局部颜色替换(&A): the selection's rectangle only.
    Select({10, 5}, {20, 10});
    const PixelRect rect = *ed->Document().SelectionRect();
    ConfirmMapping([&](TfrmFilterColor* d) { Retarget(d, 0, cell); });
    MenuEntry("A1")->trigger();
    QImage now = Shown();
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 30; ++x) {
            const bool in = x >= rect.left && x < rect.right && y >= rect.top && y < rect.bottom;
            ASSERT_EQ(now.pixel(x, y), in && x < 15 ? chosen : before.pixel(x, y)) << x << "," << y;
        }
    ed->Execute(EditCommand::Undo);
    ASSERT_EQ(Shown(), before);

    // 颜色替换(&F): the whole picture.
    ConfirmMapping([&](TfrmFilterColor* d) { Retarget(d, 0, cell); });
    MenuEntry("F1")->trigger();
    now = Shown();
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 30; ++x) ASSERT_EQ(now.pixel(x, y), x < 15 ? chosen : kWhite) << x << "," << y;
}

TEST_F(EditorPictures, TheExportOffersTheNameAsAFileAndWritesThePicture) {
    const std::string out = dir.file("out.bmp");
    test::OnNextModalOf<QFileDialog>([&](QFileDialog* d) {
        EXPECT_EQ(d->objectName(), "SavePictureDialog1");
        EXPECT_EQ(d->nameFilters(), QStringList{U("BMP文件(*.bmp)")});
        ASSERT_FALSE(d->selectedFiles().isEmpty());
        // The pattern's name "图/案" names no folder.
        EXPECT_EQ(QFileInfo(d->selectedFiles().first()).fileName(), U("图_案.bmp"));
        d->selectFile(QString::fromStdString(out));
        QMetaObject::invokeMethod(d, "accept");
    });
    MenuEntry("tmExportPicture")->trigger();
    const QImage written(QString::fromStdString(out));
    ASSERT_FALSE(written.isNull());
    EXPECT_EQ(written.format(), QImage::Format_Indexed8);
    EXPECT_EQ(written.convertToFormat(QImage::Format_RGB32), before.convertToFormat(QImage::Format_RGB32));
    EXPECT_FALSE(ed->IsModified());
    // Nothing but the file is left in the folder.
    for (const auto& e : std::filesystem::directory_iterator(dir.path()))
        EXPECT_EQ(e.path().filename().string().find(".tmp"), std::string::npos) << e.path();
}

TEST_F(EditorPictures, AnExportThatCannotBeWrittenSaysSoAndLeavesNoFile) {
    const std::string out = dir.file("none/out.bmp"); // a folder that does not exist
    test::PickFileInNextDialog(out);
    MenuEntry("tmExportPicture")->trigger();
    ASSERT_EQ(test::Ui().shown.size(), 1u);
    EXPECT_EQ(test::Ui().last().caption, kAppTitle);
    EXPECT_NE(test::Ui().last().text.find(out), std::string::npos) << test::Ui().last().text;
    EXPECT_FALSE(std::filesystem::exists(out));
}

} // namespace
} // namespace tav
