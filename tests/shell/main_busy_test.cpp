// What a second start hands over, what is dropped on the window and a close
// of the window, while long work is out (a face read or stored, an import,
// a preview written): each waits, and is carried out in the order it came
// once the work has ended; the work itself ends in the library it began in.
// The work is held at a point where it certainly waits (another connection
// holds the library's lock, or the written file's flush to the disk waits),
// so the test acts while it is under way, however fast the machine is.
#include "main_frame_fixture.h"

#include "editor/bitmap_image.h"
#include "output/export_doc.h"
#include "shell/filter_color.h"
#include "support/held_flush.h"
#include "support/library_fixture.h"

#include <QDropEvent>
#include <QMimeData>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QUrl>

#include <filesystem>

namespace tav {
namespace {

QString Q(const std::string& s) { return QString::fromStdString(s); }

// The face stored in the library file, as a picture of 32 bits a pixel;
// a null picture when there is none.
QImage FaceIn(const std::string& file, int id) {
    TDM lib;
    Bitmap b;
    if (!lib.OpenProject(file) || !lib.LoadFace(id, false, b)) return {};
    return BitmapToImage(b).convertToFormat(QImage::Format_RGB32);
}

// The scripted message box, with a step run each time the busy state
// begins (the hourglass comes).
struct BusyHookUi : test::ScriptedUi {
    std::function<void()> onBusy;
    void SetBusy(bool busy) override {
        ScriptedUi::SetBusy(busy);
        if (busy && onBusy) onBusy();
    }
};

class RequestsDuringWork : public test::Frame {
protected:
    void SetUp() override {
        Frame::SetUp();
        path = DM.ProjectFile();
        // Another library whose patterns have the ids of this one's and
        // the next ones, with faces of their own.
        other = dir.file("other.mvd");
        test::CopyTemplateLibrary(other);
        TDM lib;
        ASSERT_TRUE(lib.OpenProject(other));
        for (int i = 0; i < 4; ++i) {
            const Bitmap face = test::SmallPicture(30, 20, 20 + i);
            ASSERT_GT(lib.SavePicture(-1, -1, false, "其他" + std::to_string(i), &face), 0);
        }
        ShowActive();
    }
    // Lets the work end and what waited for it run.
    static void SettleUntil(const std::function<bool()>& done) {
        for (int i = 0; i < 1000 && !done(); ++i) QApplication::processEvents();
        Settle();
    }
    // A file dragged from the desktop onto the window and dropped there.
    void Drop(const std::string& file) {
        QMimeData mime;
        mime.setUrls({QUrl::fromLocalFile(Q(file))});
        const QPoint at(w.width() / 2, w.height() / 2);
        QDragEnterEvent enter(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&w, &enter);
        QDropEvent drop(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&w, &drop);
        EXPECT_TRUE(drop.isAccepted());
    }
    bool NoChildWindow() { return w.MdiArea()->subWindowList().isEmpty(); }

    std::string path, other;
};

TEST_F(RequestsDuringWork, ALibraryHandedOverWhileAFaceIsReadOpensOnceTheFacesEditorIsOpen) {
    test::RawDb holder(path);
    holder.exec("BEGIN EXCLUSIVE");
    bool handed = false, editorDuringRead = true;
    std::string libraryDuringRead;
    QTimer tick;
    tick.setInterval(0);
    QObject::connect(&tick, &QTimer::timeout, [&] {
        if (handed || test::Ui().busyDepth == 0) return;
        handed = true;
        tick.stop();
        w.WMActivateInstance(Q(other));
        libraryDuringRead = DM.ProjectFile();
        editorDuringRead = !NoChildWindow();
        holder.exec("COMMIT");
    });
    tick.start();
    OpenFace(a);
    SettleUntil([&] { return DM.ProjectFile() == other; });

    ASSERT_TRUE(handed);
    EXPECT_EQ(libraryDuringRead, path);
    EXPECT_FALSE(editorDuringRead);
    // The face opened in its own library; the switch then closed its
    // editor, which held nothing unsaved: no editor shows a face of one
    // library under a pattern of the other.
    EXPECT_EQ(DM.ProjectFile(), other);
    EXPECT_TRUE(NoChildWindow());
    EXPECT_TRUE(test::Ui().shown.empty()) << test::Ui().last().text;
    EXPECT_EQ(test::RecentFiles().value(0), Q(other));
}

// A library handed over or dropped, or a close of the window, while an
// edited face is stored: the save ends in the library it began in, the
// editor closes without a question (its work is stored), and then the
// other library opens, or the window closes.
TEST_F(RequestsDuringWork, WhatComesDuringASaveWaitsForItsEndAndIsCarriedOut) {
    enum class Request { HandOver, Drop, Close };
    for (const Request request : {Request::HandOver, Request::Drop, Request::Close}) {
        SCOPED_TRACE(int(request));
        test::Ui().reset();
        ASSERT_TRUE(w.Library().OpenProject(Q(path)));
        ShowActive();
        TfrmEditGraph* ed = OpenFace(a);
        ASSERT_NE(ed, nullptr);
        // A line of its own each time, so each save changes the face.
        test::PickTool(ed, ToolPen);
        test::ViewDrag(*test::View(ed), {{0, int(request)}, {3, int(request)}});
        ASSERT_TRUE(ed->IsModified());
        const QImage atSave = RasterImage(ed->Document().Raster()).copy();
        ASSERT_NE(atSave, FaceIn(path, a));

        test::RawDb holder(path);
        holder.exec("BEGIN IMMEDIATE");
        bool ran = false, editorDuringSave = false, windowDuringSave = false;
        std::string libraryDuringSave;
        // The first timer the save's wait lets through.
        QTimer::singleShot(0, [&] {
            ran = true;
            switch (request) {
            case Request::HandOver: w.WMActivateInstance(Q(other)); break;
            case Request::Drop: Drop(other); break;
            case Request::Close: {
                QCloseEvent close;
                QApplication::sendEvent(&w, &close);
                break;
            }
            }
            libraryDuringSave = DM.ProjectFile();
            editorDuringSave = w.FindEditor(a, 0) == ed && ed->isVisible();
            windowDuringSave = w.isVisible();
            holder.exec("COMMIT");
        });
        QTest::keyClick(test::View(ed)->viewport(), Qt::Key_S, Qt::ControlModifier);
        SettleUntil([&] {
            return NoChildWindow() && (request == Request::Close ? !w.isVisible() : DM.ProjectFile() == other);
        });

        ASSERT_TRUE(ran);
        EXPECT_EQ(libraryDuringSave, path);
        EXPECT_TRUE(editorDuringSave);
        EXPECT_TRUE(windowDuringSave);
        EXPECT_EQ(FaceIn(path, a), atSave);
        EXPECT_TRUE(NoChildWindow());
        EXPECT_TRUE(test::Ui().shown.empty()) << test::Ui().last().text;
        if (request == Request::Close) {
            EXPECT_FALSE(w.isVisible());
            EXPECT_EQ(DM.ProjectFile(), path);
        } else {
            EXPECT_TRUE(w.isVisible());
            EXPECT_EQ(DM.ProjectFile(), other);
        }
    }
}

// A picture imported while a later start hands over another library, 颜色处理
// confirmed after the hand-over: the new pattern and its editor belong to
// the library the import began in, and nothing of it reaches the pattern of
// the same id in the other library.
TEST_F(RequestsDuringWork, ALibraryHandedOverDuringAnImportOpensOnceTheImportedFaceIsOpen) {
    const std::string picture = dir.file("imported.png");
    QImage red(4, 3, QImage::Format_RGB32);
    red.fill(qRgb(255, 0, 0));
    ASSERT_TRUE(red.save(Q(picture)));

    // The imported face is read for its editor on the pool: the library's
    // lock, taken as that read begins, keeps it waiting until the tick.
    test::RawDb holder(path);
    BusyHookUi ui;
    bool locked = false, committed = false;
    ui.onBusy = [&] {
        if (!locked && DM.ProjectFile() == path && DM.FindPictureId("imported") > 0) {
            holder.exec("BEGIN EXCLUSIVE");
            locked = true;
        }
    };
    int ticksLocked = 0;
    std::string libraryDuringRead;
    QTimer tick;
    tick.setInterval(0);
    QObject::connect(&tick, &QTimer::timeout, [&] {
        // Two passes of the read's wait: what was posted before it began
        // has been delivered.
        if (!locked || committed || ++ticksLocked < 2) return;
        libraryDuringRead = DM.ProjectFile();
        holder.exec("COMMIT");
        committed = true;
        tick.stop();
    });
    bool handed = false;
    test::OnNextModalOf<TfrmFilterColor>([&](TfrmFilterColor* d) {
        w.WMActivateInstance(Q(other));
        handed = DM.ProjectFile() == path;
        tick.start();
        test::Click(test::Widget<QPushButton>(d, "btOk"));
    });
    test::PickFileInNextDialog(picture);
    SetUiServices(&ui);
    Choose("muImportPic");
    SettleUntil([&] { return DM.ProjectFile() == other; });
    SetUiServices(&test::Ui());
    if (locked && !committed) holder.exec("COMMIT");

    EXPECT_TRUE(handed);
    ASSERT_TRUE(committed);
    EXPECT_EQ(libraryDuringRead, path);
    EXPECT_EQ(DM.ProjectFile(), other);
    EXPECT_TRUE(NoChildWindow());
    EXPECT_TRUE(ui.shown.empty()) << ui.last().text;
    // What an editor left open would store goes nowhere into the other
    // library.
    TDM old;
    ASSERT_TRUE(old.OpenProject(path));
    const int imported = old.FindPictureId("imported");
    ASSERT_GT(imported, 0);
    const QImage before = FaceIn(other, imported);
    ASSERT_FALSE(before.isNull());
    for (QMdiSubWindow* sub : w.MdiArea()->subWindowList())
        if (auto* ed = qobject_cast<TfrmEditGraph*>(sub->widget())) {
            Draw(ed);
            QTest::keyClick(test::View(ed)->viewport(), Qt::Key_S, Qt::ControlModifier);
        }
    EXPECT_EQ(FaceIn(other, imported), before);
    EXPECT_EQ(FaceIn(path, imported), red);
}

TEST_F(RequestsDuringWork, ALibraryHandedOverWhileThePreviewIsWrittenOpensOnceItIsWritten) {
    TfrmEditGraph* ed = OpenFace(a);
    ASSERT_NE(ed, nullptr);
    QTabBar* tabs = test::Widget<QTabWidget>(ed, "tsTab")->tabBar();
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(1).center());
    const std::string folder = dir.file("held");
    std::filesystem::create_directory(folder);
    const std::string written = folder + "/tiles.bmp";

    test::HeldFlush held(folder);
    bool handed = false, editorDuringWrite = false;
    std::string libraryDuringWrite;
    QTimer tick;
    tick.setInterval(0);
    QObject::connect(&tick, &QTimer::timeout, [&] {
        if (handed || !held.reached()) return;
        handed = true;
        tick.stop();
        w.WMActivateInstance(Q(other));
        libraryDuringWrite = DM.ProjectFile();
        editorDuringWrite = w.FindEditor(a, 0) == ed;
        held.release();
    });
    tick.start();
    test::PickFileInNextDialog(written);
    test::Click(test::Widget<QPushButton>(ed, "AdvGlowButton3"));
    SettleUntil([&] { return DM.ProjectFile() == other; });

    ASSERT_TRUE(handed);
    EXPECT_EQ(libraryDuringWrite, path);
    EXPECT_TRUE(editorDuringWrite);
    EXPECT_EQ(QImage(Q(written)).size(), QSize(36, 24));
    EXPECT_EQ(DM.ProjectFile(), other);
    EXPECT_TRUE(NoChildWindow());
    EXPECT_TRUE(test::Ui().shown.empty()) << test::Ui().last().text;
}

// The core lets events through while it decomposes a pattern into the
// jacquard file the export window writes: a library handed over then opens
// once the file is written (the stitch editor it opened then closes with
// the switch, holding nothing unsaved).
TEST_F(RequestsDuringWork, ALibraryHandedOverWhileAPatternIsDecomposedOpensOnceTheFileIsWritten) {
    ASSERT_TRUE(w.SelectPictureNode(a).isValid());
    Choose("N23");
    QMdiSubWindow* sub = w.MdiArea()->activeSubWindow();
    auto* exportDoc = sub ? qobject_cast<TfrmExportDoc*>(sub->widget()) : nullptr;
    ASSERT_NE(exportDoc, nullptr);
    const std::string written = dir.file("a.mvk");
    test::PickFileInNextDialog(written);
    test::HookedUi ui;
    bool handed = false;
    std::string libraryDuringWrite;
    ui.hook = [&] {
        if (handed) return;
        handed = true;
        w.WMActivateInstance(Q(other));
        libraryDuringWrite = DM.ProjectFile();
    };
    SetUiServices(&ui);
    test::Click(test::Widget<QPushButton>(exportDoc, "BitBtn1"));
    SetUiServices(&test::Ui());
    SettleUntil([&] { return DM.ProjectFile() == other; });

    ASSERT_TRUE(handed);
    EXPECT_EQ(libraryDuringWrite, path);
    EXPECT_TRUE(ui.shown.empty()) << ui.last().text;
    EXPECT_GT(std::filesystem::file_size(written), 0u);
    EXPECT_EQ(DM.ProjectFile(), other);
    EXPECT_TRUE(NoChildWindow());
    EXPECT_TRUE(test::Ui().shown.empty()) << test::Ui().last().text;
}

} // namespace
} // namespace tav
