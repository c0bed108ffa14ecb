// A read-only view (a picture that is no library face) driven with every
// command that would change a picture: the forwarded commands, the keys, the
// buttons of its hidden tool bar and the entries of "工具(&T)". The picture
// stays as it was and the view is never modified.
#include "edit_commands_fixture.h"

#include <QClipboard>
#include <QGuiApplication>

namespace tav {
namespace {

using test::PixelRows;

// The entries of "工具(&T)" that change the picture, and one that does not.
const char* const kChangingEntries[] = {"X1", "V1", "tmInsertPicture", "S1", "F1", "A1", "N5", "N6", "R1"};

struct ReadOnlyViewTest : test::EditCommandsTest {};

TEST_F(ReadOnlyViewTest, NoCommandChangesThePicture) {
    TfrmEditGraph* view = OpenView(test::kColumns, true);
    ASSERT_NE(view, nullptr);
    QGuiApplication::clipboard()->setImage(BitmapToImage(test::CodedBitmap({"#"})));
    struct Case { const char* what; std::function<void()> act; };
    const std::vector<Case> cases = {
        {"全部清除", [&] { view->Execute(EditCommand::ClearAll); }},
        {"透明粘贴", [&] { view->Execute(EditCommand::PasteTransparent); }},
        {"粘贴", [&] { view->Execute(EditCommand::Paste); }},
        {"剪切", [&] { view->Execute(EditCommand::Cut); }},
        {"清除", [&] { view->Execute(EditCommand::Clear); }},
        {"裁剪", [&] { view->Execute(EditCommand::Crop); }},
        {"Ctrl+V", [&] { KeyIn(view, Qt::Key_V, Qt::ControlModifier); }},
        {"Delete", [&] { KeyIn(view, Qt::Key_Delete); }},
        {"Insert", [&] { KeyIn(view, Qt::Key_Insert); }},
        {"Ctrl+Z", [&] { KeyIn(view, Qt::Key_Z, Qt::ControlModifier); }},
        {"水平镜像", [&] { Press(view, "btMirrorH"); }},
        {"垂直镜像", [&] { Press(view, "btMirrorV"); }},
        {"旋转", [&] { Press(view, "btRotation"); }},
        {"重新调整大小", [&] { Press(view, "btReSize"); }},
        {"插入空列并增大画布", [&] { Press(view, "btInsertRow1"); }},
        {"删除选择行", [&] { Press(view, "btDeleteCol"); }},
    };
    for (const Case& c : cases) {
        Select(view, 2, 1, 4, 2);
        // Not even the dialogs of the commands come.
        test::NoDialogExpected none;
        c.act();
        EXPECT_FALSE(none.Shown()) << c.what;
        EXPECT_EQ(Rows(view), test::kColumns) << c.what;
        EXPECT_EQ(view->Document().LayerCount(), 1) << c.what;
        EXPECT_FALSE(view->IsModified()) << c.what;
        EXPECT_EQ(UndoPoints(view), 0u) << c.what;
    }
    // The menu's entries that would change the picture are greyed (a click
    // on one does nothing); the export is not.
    for (const char* name : kChangingEntries) {
        QAction* a = view->FormMenu()->findChild<QAction*>(name);
        ASSERT_NE(a, nullptr) << name;
        EXPECT_FALSE(a->isEnabled()) << name;
        a->trigger();
        EXPECT_EQ(Rows(view), test::kColumns) << name;
        EXPECT_FALSE(view->IsModified()) << name;
    }
    EXPECT_TRUE(view->FormMenu()->findChild<QAction*>("tmExportPicture")->isEnabled());
    // Closing asks nothing.
    test::Ui().reset();
    EXPECT_TRUE(view->close());
    EXPECT_TRUE(test::Ui().shown.empty());
}

// The same entries in an editor of a library face are there to be chosen.
TEST_F(ReadOnlyViewTest, AnEditorOffersTheEntriesAViewGreys) {
    for (const char* name : kChangingEntries) {
        QAction* a = ed->FormMenu()->findChild<QAction*>(name);
        ASSERT_NE(a, nullptr) << name;
        EXPECT_TRUE(a->isEnabled()) << name;
    }
    // A mirror from the menu changes the picture of the editor.
    Choose(ed, "N5");
    EXPECT_NE(Rows(), test::kColumns);
    EXPECT_TRUE(ed->IsModified());
}

} // namespace
} // namespace tav
