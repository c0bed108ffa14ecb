// The answers tests give to modal dialogs (support/gui_input.h): a dialog
// its answer leaves open, or one that never comes, fails the test instead
// of keeping it waiting.
#include "support/gui_input.h"

#include <QDialog>
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

namespace tav {
namespace {

TEST(ScriptedDialogs, ADialogItsAnswerLeavesOpenFailsTheTestAndEnds) {
    QDialog dialog;
    bool answered = false;
    EXPECT_NONFATAL_FAILURE(
        {
            test::OnNextModalOf<QDialog>([&](QDialog*) { answered = true; });
            EXPECT_EQ(dialog.exec(), QDialog::Rejected);
        },
        "QDialog dialog is still open after its answer");
    EXPECT_TRUE(answered);
    EXPECT_FALSE(dialog.isVisible());
}

TEST(ScriptedDialogs, AnAnswerWhoseDialogNeverCameFailsTheTestAndAnswersNoLaterOne) {
    bool answered = false;
    EXPECT_NONFATAL_FAILURE(
        {
            test::OnNextModalOf<QDialog>([&](QDialog* d) {
                answered = true;
                d->accept();
            });
            QApplication::processEvents();
            test::EndModalAnswers();
        },
        "no QDialog dialog came to be answered");
    // A dialog that opens later is not answered by it.
    QDialog later;
    test::OnNextModalOf<QDialog>([](QDialog* d) { d->reject(); });
    EXPECT_EQ(later.exec(), QDialog::Rejected);
    EXPECT_FALSE(answered);
}

} // namespace
} // namespace tav
