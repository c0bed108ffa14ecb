#include "shell/input_string.h"

#include "editor/display_text.h"

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

namespace tav {
namespace {

// Answers the next modal dialog with the button of that name, or closes it
// by its close box when name is empty.
void Answer(const char* button, const QString& text) {
    QTimer::singleShot(0, [=] {
        auto* dlg = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dlg, nullptr);
        dlg->findChild<QLineEdit*>("edtString")->setText(text);
        if (*button) dlg->findChild<QPushButton*>(button)->click();
        else dlg->close();
    });
}

TEST(InputString, OkGivesTheTextCancelAndCloseGiveNothing) {
    Answer("BitBtn1", "abc");
    EXPECT_EQ(ShowInputString(nullptr, U("输入"), "def"), QString("abc"));
    Answer("BitBtn2", "abc");
    EXPECT_TRUE(ShowInputString(nullptr, U("输入"), "def").isEmpty());
    Answer("", "abc");
    EXPECT_TRUE(ShowInputString(nullptr, U("输入"), "def").isEmpty());
}

} // namespace
} // namespace tav
