// A picture import's store: after 确定 in 颜色处理 the picture is packed and
// stored on the pool while the window's thread goes on with its events, in
// the busy state and with the import state held (the library stays open, no
// other import starts); the pattern then appears in the tree as stored.
// Another connection holds the library's lock when 确定 comes, so the store
// is under way for certain when the test looks (it waits for the lock),
// however fast the machine is; the look lets the lock go.
#include "shell_test.h"

#include "editor/display_text.h"
#include "shell/filter_color.h"
#include "support/editor_widgets.h"
#include "support/gui_input.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTimer>

namespace tav {
namespace {

class ImportStore : public test::ShellTest {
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
        w.MdiArea()->closeAllSubWindows();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ShellTest::TearDown();
    }

    std::string path;
    test::FixtureLibrary lib{};
    TfrmMain w;
};

// The colour numbers of a stored face (red 249, blue 252).
std::vector<uint8_t> FaceNumbers(int id, bool back) {
    Bitmap b;
    return DM.LoadFace(id, back, b) ? b.pixels : std::vector<uint8_t>{};
}

TEST_F(ImportStore, TheStoreRunsOffTheWindowsThreadInTheBusyState) {
    QImage picture(2, 2, QImage::Format_RGB32);
    picture.fill(qRgb(255, 0, 0));
    picture.setPixel(1, 0, qRgb(0, 0, 255));
    const std::string png = dir.file("imported.png");
    ASSERT_TRUE(picture.save(QString::fromStdString(png), "PNG"));
    const std::vector<uint8_t> numbers{249, 252, 249, 249};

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
        test::PickFileInNextDialog(png);
        test::OnNextModalOf<TfrmFilterColor>([](TfrmFilterColor* d) { test::Click(test::Widget<QPushButton>(d, "btOk")); });

        test::RawDb holder(path);
        holder.exec("BEGIN EXCLUSIVE");
        const QModelIndex graph = Child(w.TreeModel(), w.TreeModel()->index(0, 0), U("图形"));
        const int listed = w.TreeModel()->rowCount(graph);
        bool held = true, busyDuringStore = false, importingDuringStore = false, listedDuringStore = true;
        QTimer tick;
        tick.setInterval(0);
        QObject::connect(&tick, &QTimer::timeout, [&] {
            // The first tick that finds the program busy with no dialog up
            // comes while the store waits for the lock.
            if (!held || test::Ui().busyDepth == 0 || QApplication::activeModalWidget()) return;
            busyDuringStore = true;
            importingDuringStore = w.IsImporting();
            listedDuringStore = w.TreeModel()->rowCount(graph) != listed;
            holder.exec("COMMIT");
            held = false;
        });
        tick.start();
        ASSERT_TRUE(test::ChooseMenuEntry(&w, import.action));
        Settle();
        tick.stop();
        if (held) holder.exec("COMMIT");

        EXPECT_TRUE(busyDuringStore);
        EXPECT_TRUE(importingDuringStore);
        EXPECT_FALSE(listedDuringStore);
        EXPECT_EQ(test::Ui().busyDepth, 0);
        EXPECT_FALSE(w.IsImporting());
        EXPECT_TRUE(test::Ui().shown.empty()) << test::Ui().last().text;
        const int id = import.intoFace ? lib.p0 : DM.FindPictureId("imported");
        ASSERT_GT(id, 0);
        EXPECT_EQ(FaceNumbers(id, import.intoFace), numbers);
        EXPECT_NE(w.FindEditor(id, import.intoFace ? 1 : 0), nullptr);
        EXPECT_EQ(w.TreeModel()->rowCount(graph), listed + (import.intoFace ? 0 : 1));
        w.MdiArea()->closeAllSubWindows();
        Settle();
    }
}

} // namespace
} // namespace tav
