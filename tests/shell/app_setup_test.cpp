// The program's application set-up: captions exactly the program's own and
// Qt's standard dialogs in Chinese.
#include "shell/app_setup.h"

#include "editor/display_text.h"

#include <QApplication>
#include <QEventLoop>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QStyle>
#include <QTimer>
#include <QTranslator>
#include <QWidget>
#include <gtest/gtest.h>

namespace tav {
namespace {

// Runs the set-up and undoes it afterwards, so other tests of this program
// keep Qt's defaults.
class AppSetup : public ::testing::Test {
protected:
    void SetUp() override {
        name_ = QCoreApplication::applicationName();
        font_ = QApplication::font();
        style_ = QApplication::style()->name();
    }
    void TearDown() override {
        for (QTranslator* t : qApp->findChildren<QTranslator*>()) {
            QCoreApplication::removeTranslator(t);
            delete t;
        }
        QCoreApplication::setApplicationName(name_);
        QApplication::setFont(font_);
        QApplication::setStyle(style_);
    }
    QString name_, style_;
    QFont font_;
};

TEST_F(AppSetup, NoDisplayNameIsLeftForThePlatformToAppendToCaptions) {
    SetUpApplication(*qApp);
    EXPECT_EQ(QCoreApplication::applicationName(), QString("tavrin"));
    EXPECT_EQ(QGuiApplication::desktopFileName(), QString("tavrin"));
    // Unset, the display name is the application name; set, the platform
    // shows every caption as "caption — display name".
    EXPECT_EQ(QGuiApplication::applicationDisplayName(), QCoreApplication::applicationName());
}

TEST_F(AppSetup, StandardButtonsAndDialogsSpeakChinese) {
    ASSERT_TRUE(InstallQtTranslations(*qApp));
    QMessageBox box(QMessageBox::Question, U("提示"), "?",
                    QMessageBox::Yes | QMessageBox::No | QMessageBox::Ok | QMessageBox::Cancel);
    EXPECT_EQ(box.button(QMessageBox::Yes)->text(), U("是(&Y)"));
    EXPECT_EQ(box.button(QMessageBox::No)->text(), U("否(&N)"));
    EXPECT_EQ(box.button(QMessageBox::Ok)->text(), U("确定"));
    EXPECT_EQ(box.button(QMessageBox::Cancel)->text(), U("取消"));
    QFileDialog files;
    files.setOption(QFileDialog::DontUseNativeDialog);
    QStringList labels;
    for (QLabel* l : files.findChildren<QLabel*>()) labels << l->text();
    EXPECT_TRUE(labels.contains(U("文件名称(&N)："))) << labels.join(" | ").toStdString();
    EXPECT_TRUE(labels.contains(U("文件类型："))) << labels.join(" | ").toStdString();
}

// One turn of the event loop as the program runs it: the loop turns to
// wait for events, then handles what is there.
void LoopTurn() {
    QEventLoop loop;
    QTimer::singleShot(0, &loop, &QEventLoop::quit);
    loop.exec();
}

TEST(RunAfterFirstPaint, WorkWaitsForTheFirstPaintThenForTheLoopToTurnAndRunsOnce) {
    QWidget w;
    int runs = 0;
    RunAfterFirstPaint(&w, [&] { ++runs; });
    LoopTurn();
    EXPECT_EQ(runs, 0) << "not painted yet";
    w.show();
    LoopTurn(); // the paint
    EXPECT_EQ(runs, 0);
    LoopTurn();
    EXPECT_EQ(runs, 1);
    w.update();
    LoopTurn();
    LoopTurn();
    EXPECT_EQ(runs, 1);

    // A window closed before the loop turns after its paint runs nothing.
    auto* gone = new QWidget;
    RunAfterFirstPaint(gone, [&] { ++runs; });
    gone->show();
    LoopTurn();
    delete gone;
    LoopTurn();
    EXPECT_EQ(runs, 1);
}

} // namespace
} // namespace tav
