// What the program needs beside it at run time, used through the main
// window as a designer does on a fresh installation: a library made from
// the template library, a pattern stored in it, and the part loaded on
// first use (the editor's yarn pie).
//
// The folder is this build's program folder, or the one that
// $TAVRIN_TEST_PROGRAM_DIR names: scripts/check_program_build.sh points it
// at a program built alone in a clean build folder, as ./run.sh builds it.
#include "shell_test.h"

#include "editor/display_text.h"
#include "editor/edit_graph.h"
#include "support/editor_widgets.h"
#include "support/gui_input.h"

#include <QChartView>
#include <QLineEdit>
#include <QMdiArea>
#include <QPushButton>
#include <QSpinBox>
#include <QTabBar>
#include <QTabWidget>

#include <cstdlib>

namespace tav {
namespace {

using test::Widget;

class ProgramFolder : public test::ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        const char* other = std::getenv("TAVRIN_TEST_PROGRAM_DIR");
        SetProgramDir(other && *other ? other : TAVRIN_PROGRAM_DIR);
        w.show();
        QApplication::setActiveWindow(&w);
    }
    void TearDown() override {
        for (int i = 0; i < 4; ++i) test::Ui().answer(ID_NO);
        w.MdiArea()->closeAllSubWindows();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        SetProgramDir(TAVRIN_PROGRAM_DIR);
        ShellTest::TearDown();
    }
    // Replaces what a box of the dialog holds by text, typed.
    static void TypeOver(QWidget* box, const QString& text) {
        box->setFocus();
        test::Key(box, Qt::Key_A, Qt::ControlModifier);
        test::Type(box, text);
    }
    // The messages shown so far, for a failure's report.
    static std::string Shown() {
        std::string out;
        for (const test::ShownMsg& m : test::Ui().shown) out += "[" + m.text + "] ";
        return out;
    }

    TfrmMain w;
};

TEST_F(ProgramFolder, ALibraryIsMadeAPatternStoredAndThePartLoadedOnFirstUseShown) {
    // 创建新图库, the file named in its dialog.
    const std::string path = dir.file("new.mvd");
    test::PickFileInNextDialog(path);
    ASSERT_TRUE(test::ChooseMenuEntry(&w, "muNewProject"));
    Settle();
    ASSERT_TRUE(test::Ui().shown.empty()) << Shown();
    ASSERT_EQ(DM.ProjectFile(), path);

    // 新建图形: name and size typed, 确定 clicked.
    test::OnNextModal([](QWidget* d) {
        TypeOver(Widget<QLineEdit>(d, "edName"), U("花型一"));
        TypeOver(Widget<QSpinBox>(d, "Edit_Col")->findChild<QLineEdit*>(), "40");
        TypeOver(Widget<QSpinBox>(d, "Edit_Row")->findChild<QLineEdit*>(), "30");
        test::Click(Widget<QPushButton>(d, "BitBtn1"));
    });
    ASSERT_TRUE(test::ChooseMenuEntry(&w, "muNew"));
    Settle();
    ASSERT_TRUE(test::Ui().shown.empty()) << Shown();

    // The library file holds the pattern, as another program reads it.
    {
        test::RawDb raw(path);
        EXPECT_EQ(raw.text("SELECT count(*) || ' ' || width || ' x ' || height FROM picture WHERE name = '花型一'"),
                  "1 40 x 30");
        EXPECT_GT(raw.number("SELECT length(image) FROM picture WHERE name = '花型一'"), 0);
    }

    // Its editor opened; the 统计 page draws the yarn pie.
    const int id = DM.FindPictureId("花型一");
    TfrmEditGraph* ed = w.FindEditor(id, 0);
    ASSERT_NE(ed, nullptr);
    QTabBar* tabs = Widget<QTabWidget>(ed, "tsTab")->tabBar();
    ASSERT_EQ(tabs->tabText(2), U("统计"));
    test::ClickAt(tabs, tabs->tabRect(2).center());
    EXPECT_TRUE(test::Ui().shown.empty()) << Shown();
    EXPECT_NE(ed->findChild<QChartView*>("Chart1"), nullptr);
}

} // namespace
} // namespace tav
