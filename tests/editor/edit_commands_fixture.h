#pragma once
// The base of the tests of the editor's selection, clipboard, row, column
// and transform commands: a library with a 10 x 8 pattern whose columns are
// ten distinct palette colours, opened in an editor of a fake frame at a
// zoom where every picture pixel is a target for the mouse. Pictures are
// read back as rows of one character per pixel: '0' to '9' the column
// colours, '_' white, '#' black, '%' the view's grey background, '?'
// anything else.

#include "core/library/tdm.h"
#include "editor/bitmap_image.h"
#include "editor/edit_graph.h"
#include "support/fake_frame.h"
#include "support/gui_input.h"
#include "support/library_fixture.h"
#include "support/scripted_ui.h"
#include "view_mouse.h"
#include "support/editor_widgets.h"

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QToolBar>
#include <QToolButton>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace tav::test {

using PixelRows = std::vector<std::string>;

// The colour numbers of the columns '0' to '9'.
inline constexpr int kColumnColors[10] = {250, 249, 252, 254, 251, 253, 9, 1, 7, 2};

inline QRgb ColumnColor(int i) { return ToQRgb(GetPaletteColor(kColumnColors[i])); }

inline char PixelCode(QRgb c) {
    c |= 0xFF000000u;
    for (int i = 0; i < 10; ++i)
        if (c == ColumnColor(i)) return char('0' + i);
    if (c == qRgb(255, 255, 255)) return '_';
    if (c == qRgb(0, 0, 0)) return '#';
    if (c == qRgb(0x80, 0x80, 0x80)) return '%';
    return '?';
}

// A bitmap of rows of codes ('0'-'9', '_', '#').
inline Bitmap CodedBitmap(const PixelRows& rows) {
    QImage img(int(rows[0].size()), int(rows.size()), QImage::Format_RGB32);
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            const char c = rows[size_t(y)][size_t(x)];
            img.setPixel(x, y, c == '_' ? qRgb(255, 255, 255) : c == '#' ? qRgb(0, 0, 0) : ColumnColor(c - '0'));
        }
    return ImageToBitmap(img);
}

inline PixelRows ImageRows(const QImage& img) {
    PixelRows out;
    for (int y = 0; y < img.height(); ++y) {
        std::string row;
        for (int x = 0; x < img.width(); ++x) row += PixelCode(img.pixel(x, y));
        out.push_back(row);
    }
    return out;
}

// The ten columns over every row.
inline const PixelRows kColumns(8, "0123456789");

class EditCommandsTest : public ::testing::Test {
protected:
    void SetUp() override {
        Ui().reset();
        id = lib.AddPattern("列", CodedBitmap(kColumns));
        ed = Open(id);
        ASSERT_NE(ed, nullptr);
    }
    void TearDown() override {
        Ui().reset();
        for (QMdiSubWindow* w : frame.MdiArea()->subWindowList()) {
            if (auto* e = qobject_cast<TfrmEditGraph*>(w->widget())) e->Document().MarkStored();
            delete w;
        }
    }

    TfrmEditGraph* Open(int pid) {
        auto b = std::make_shared<Bitmap>();
        if (!DM.LoadFace(pid, false, *b)) return nullptr;
        return Show(OpenPatternEditor(&frame, pid, 0, b, false));
    }
    // An editor (read-only: a free-standing view) on a picture of codes.
    TfrmEditGraph* OpenView(const PixelRows& rows, bool readOnly) {
        return Show(OpenPatternEditor(&frame, -1, 0, std::make_shared<const Bitmap>(CodedBitmap(rows)), readOnly));
    }
    static TfrmEditGraph* Show(TfrmEditGraph* e) {
        if (!e) return nullptr;
        QApplication::processEvents();
        View(e)->setZoom(1000);
        View(e)->setScrollOffset({0, 0});
        return e;
    }

    // The picture as the designer sees it (every layer).
    static PixelRows Rows(TfrmEditGraph* e) {
        PatternDocument& d = e->Document();
        PixelRows out;
        for (int y = 0; y < d.Height(); ++y) {
            std::string row;
            for (int x = 0; x < d.Width(); ++x) row += PixelCode(d.Pixel(x, y));
            out.push_back(row);
        }
        return out;
    }
    PixelRows Rows() { return Rows(ed); }
    static size_t UndoPoints(TfrmEditGraph* e) { return e->Document().History().UndoCount(); }
    size_t UndoPoints() { return UndoPoints(ed); }

    // A rectangle selection dragged from corner to corner (both inclusive)
    // with the rectangle selection tool, after any selection is gone.
    static void Select(TfrmEditGraph* e, int x1, int y1, int x2, int y2) {
        PickTool(e, ToolArrow);
        PickTool(e, ToolSelect);
        ViewDrag(*View(e), {{x1, y1}, {x2, y2}});
    }
    void Select(int x1, int y1, int x2, int y2) { Select(ed, x1, y1, x2, y2); }

    // A click on a button of the right tool bar.
    static void Press(TfrmEditGraph* e, const char* name) {
        auto* a = Widget<QToolBar>(e, "tbEditSetBar")->findChild<QAction*>(name);
        ASSERT_NE(a, nullptr) << name;
        QWidget* button = Widget<QToolBar>(e, "tbEditSetBar")->widgetForAction(a);
        ASSERT_NE(button, nullptr) << name;
        ClickAt(button, button->rect().center());
    }
    void Press(const char* name) { Press(ed, name); }

    // Chooses an entry of the editor's menu "工具(&T)": the menu opened and
    // the entry clicked; it must be enabled.
    static void Choose(TfrmEditGraph* e, const char* name) {
        auto* a = e->FormMenu()->findChild<QAction*>(name);
        ASSERT_NE(a, nullptr) << name;
        ASSERT_TRUE(a->isEnabled()) << name;
        e->FormMenu()->popup(e->mapToGlobal(QPoint(0, 0)));
        ASSERT_TRUE(ChoosePopupItem(name)) << name;
    }

    // A key pressed in the editor, made the active window first as the
    // designer's click on it does (only the active editor takes keys).
    static void KeyIn(TfrmEditGraph* e, int key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
        if (auto* sub = qobject_cast<QMdiSubWindow*>(e->parentWidget()); sub && sub->mdiArea())
            sub->mdiArea()->setActiveSubWindow(sub);
        Key(e, key, mods);
    }
    void KeyIn(int key, Qt::KeyboardModifiers mods = Qt::NoModifier) { KeyIn(ed, key, mods); }

    LibraryFixture lib;
    FakeFrame frame;
    TfrmEditGraph* ed = nullptr;
    int id = -1;
};

} // namespace tav::test
