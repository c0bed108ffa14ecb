#pragma once
// The editor tests' fixture: a library in a temporary folder holding one
// pattern "花样一" (its face given by Face(), 40 x 30 white by default), open
// in a pattern editor of a fake frame, at zoom 1000 from the top-left.

#include "core/library/tdm.h"
#include "core/platform/paths.h"
#include "editor/bitmap_image.h"
#include "editor/edit_graph.h"
#include "editor/edit_graph_palette.h"
#include "support/fake_frame.h"
#include "support/scripted_ui.h"
#include "support/test_paths.h"
#include "support/editor_widgets.h"

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMouseEvent>
#include <filesystem>
#include <gtest/gtest.h>

namespace tav {

using test::Widget;
using test::CurrentTool;
using test::PickTool;
using test::View;

const QRgb kWhite = qRgb(255, 255, 255), kBlack = qRgb(0, 0, 0);

// A face of palette colour numbers dithered all over it.
inline Bitmap DitheredFace(int width, int height) {
    Bitmap b = Bitmap::create(width, height, PixelFormat::pf8bit);
    for (int y = 0; y < height; ++y) {
        uint8_t* row = b.row(y);
        for (int x = 0; x < width; ++x) row[x] = uint8_t(1 + (x * 7 + y * 13 + (x ^ y)) % 250);
    }
    return b;
}

struct EditorTest : ::testing::Test {
    test::TempDir dir;
    test::FakeFrame frame;
    TfrmEditGraph* ed = nullptr;
    int id = -1;

    // The face of the pattern the editor opens.
    virtual Bitmap Face() {
        QImage i(40, 30, QImage::Format_RGB32);
        i.fill(kWhite);
        return ImageToBitmap(i);
    }

    void SetUp() override {
        test::Ui().reset();
        const std::string lib = dir.file("lib.mvd");
        std::filesystem::copy_file(TemplateLibraryPath(), lib);
        ASSERT_TRUE(DM.OpenProject(lib));
        const Bitmap face = Face();
        id = DM.SavePicture(-1, -1, false, "花样一", &face);
        ASSERT_GT(id, 0);
        ed = Open(id, 0);
        ASSERT_NE(ed, nullptr);
        View(ed)->setZoom(1000);
        View(ed)->setScrollOffset({0, 0});
    }
    void TearDown() override {
        test::Ui().reset();
        for (QMdiSubWindow* w : frame.MdiArea()->subWindowList()) {
            if (auto* e = qobject_cast<TfrmEditGraph*>(w->widget())) e->Document().MarkStored();
            delete w;
        }
        DM.CloseProject();
    }
    TfrmEditGraph* Open(int pid, int face) {
        auto b = std::make_shared<Bitmap>();
        if (!DM.LoadFace(pid, face == 1, *b)) return nullptr;
        TfrmEditGraph* e = OpenPatternEditor(&frame, pid, face, b, false);
        QApplication::processEvents(); // the status refresh after opening
        return e;
    }
    QRgb At(int x, int y) { return ed->Document().Pixel(x, y); }
    // A copy of the picture being edited.
    QImage Shown() { return RasterImage(ed->Document().Raster()).copy(); }
    void Pick(int stripIndex, Qt::KeyboardModifiers mods = Qt::NoModifier) {
        const QRect r = Widget<PaletteStrip>(ed, "mbColorPalette1")->cellRect(stripIndex);
        QMouseEvent e(QEvent::MouseButtonPress, QPointF(r.center()), Widget<PaletteStrip>(ed, "mbColorPalette1")->mapToGlobal(QPointF(r.center())),
                      Qt::LeftButton, Qt::LeftButton, mods);
        QApplication::sendEvent(Widget<PaletteStrip>(ed, "mbColorPalette1"), &e);
    }
    QRgb Strip(int i) { return Widget<PaletteStrip>(ed, "mbColorPalette1")->color(i); }
    // An entry of the editor's menu "工具(&T)".
    QAction* MenuEntry(const char* name) {
        QAction* a = ed->FormMenu()->findChild<QAction*>(name);
        EXPECT_TRUE(a && a->isEnabled()) << name;
        return a;
    }
};

} // namespace tav
