// The frame's commands on a real main window: the main menu and the tool
// bar as laid out, the states the idle pass gives them by the active child
// window, the keys of the frame, and saving from the frame.
#include "main_frame_fixture.h"

#include "core/base/file_io.h"
#include "editor/display_text.h"
#include "output/export_setup.h"
#include "output/mvk_edit.h"
#include "shell/thumb.h"
#include "support/editor_widgets.h"

#include <QLineEdit>
#include <QListView>
#include <QMimeData>
#include <QTest>
#include <filesystem>

namespace tav {

using test::Widget;
namespace {

using test::Frame;

// The designer's texts of a table, each through U().
QStringList Texts(std::initializer_list<const char*> texts) {
    // An empty initializer list yields an empty QStringList, which is what the 工具 entry of the
    // table below is compared with.
    QStringList out;
    for (const char* t : texts) out << U(t);
    return out;
}

// Each menu as the designer sees it, top to bottom: "name caption
// shortcut", "-" for a separator.
TEST_F(Frame, TheMainMenuListsEveryCommandInItsPlaceWithItsShortcut) {
    // One pair per top-level menu, in menu-bar order: the menu's caption, then its entries written
    // as the loop below builds them.
    const std::vector<std::pair<QString, QStringList>> expected = {
        {U("文件(&F)"),
         Texts({"muNewProject 创建新图库", "muOpenProject 打开图库", "muNearOpenList 最近图库", "MVKK1 MVK分解图修改",
                "muOpenDivFile MVK分解图查看", "V2 MVK原图形查看", "-", "WACA1 WAC分解图查看", "-", "muSave 保存 Ctrl+S",
                "muSaveAll 全部保存 Ctrl+A", "muSaveAsCopy 另存为副本", "muSaveAs 图库另存为..", "muClose 关闭图库",
                "muAllClose 全部关闭", "-", "muNew 新建图形", "-", "muImportPic 导入图片", "N19 导入MVK文件",
                "muImportWac 导入WAC绘图", "WACW1 导入WAC分解", "muImportZyj 导入MVZ文件", "-", "N23 分解图形", "-",
                "muPrint 打印(&P)", "U1 打印设置(&U)", "-", "muExit 退出(&X)"})},
        {U("编辑(&E)"),
         Texts({"muCleanImage 全部清除(&C)", "muInsertPic 插入图片(&I)", "-", "muUndo 撤销(&Z) Ctrl+Z",
                "muRedo 重复(&R) Ctrl+R", "-", "muCopy 复制(&C) Ctrl+C", "muCut 剪切(&X) Ctrl+X", "muPaste 粘贴(&V) Ctrl+V",
                "muPasteAsNew 粘贴为新花型(&N)", "muZoomPaste 缩放粘贴(&Z)", "muSelectAll 全选", "-", "muClipRect 裁剪(&P)",
                "muClean 清除(&R)", "-", "muRemove 删除(&D)"})},
        {U("视图(&V)"),
         Texts({"muShowDrawTool 显示工具箱(&T)", "muShowGrid 显示网格(&D)", "muShowColorPanel 显示调色板(&C)",
                "muShowCross 显示十字线", "muShowNavWin 导航窗口(&N)", "muExportLR 左右扩展(&X)", "muExportUD 上下扩展(&Y)",
                "muExportAll 全部扩展(&G)", "-", "muZoomIn 放大 Ctrl +", "muZoomOut 缩小 Ctrl -", "-", "P2 图库预览(&P)",
                "W1 新窗口查看(&W)"})},
        {U("工具(&T)"), Texts({})},
        {U("设置(&S)"), Texts({"pmOpenLastProject 记录最近图库", "-", "N24 注册文件关联", "N25 取消文件关联"})},
        {U("窗口(&W)"),
         Texts({"muArrange 重排(&A)", "muCascade 叠层(&C)", "muTitleHorizontal 水平平铺(&H)", "muTitleVertical 垂直平铺(&T)",
                "muWinClose 关闭(&L)", "muWinMinimizeAll 全部最小化(&M)", "-"})},
        {U("帮助(&H)"), Texts({"muHelp 帮助主题(&C)", "muUpdate 检查更新", "-", "muAbout 关于(&A)..."})},
    };
    // The count is asserted first so the index-by-index walk below cannot read past either list; a
    // missing or extra top-level menu fails here.
    const QList<QAction*> menus = w.menuBar()->actions();
    ASSERT_EQ(menus.size(), qsizetype(expected.size()));
    for (size_t m = 0; m < expected.size(); ++m) {
        EXPECT_EQ(menus[m]->text(), expected[m].first);
        QStringList shown;
        // Each entry becomes objectName, a space and its text, plus a space and the shortcut's
        // string only when one is set, e.g. "muSave 保存 Ctrl+S"; entries without a shortcut end
        // after the text.
        for (QAction* act : menus[m]->menu()->actions()) {
            if (act->isSeparator()) {
                shown << "-";
                continue;
            }
            QString line = act->objectName() + " " + act->text();
            if (!act->shortcut().isEmpty()) line += " " + act->shortcut().toString();
            shown << line;
        }
        // Whole lists are compared at once, so streaming m names the failing menu by its index.
        EXPECT_EQ(shown, expected[m].second) << m;
    }
    // 显示网格 starts checked, 显示调色板 hidden; the place of an editor's own
    // menu is hidden while no editor is active.
    EXPECT_TRUE(Item("muShowGrid")->isChecked());
    EXPECT_FALSE(Item("muShowCross")->isChecked());
    EXPECT_FALSE(Item("muShowColorPanel")->isVisible());
    // menus[3] is the 工具 entry of the table above; with no child window open it stays hidden.
    EXPECT_FALSE(menus[3]->isVisible());
}

TEST_F(Frame, TheToolBarHoldsItsButtonsInGroupsWithTheirHints) {
    // Tool tips, not texts, are compared; AdvToolBarButton1 has an empty tip, so its line ends in
    // the space after its name.
    const QStringList expected = Texts({
        "btNewProject 新建图库", "tbOpenProject 打开图库", "tbSave 保存", "tbExportFile 导出分解图", "-",
        "tbPrint 打印", "AdvToolBarButton1 ", "-", "tbNewImage 创建新花形", "tbImportPic 导入图片",
        "tbInsertPic 插入图片", "tbDelete 删除花形", "-", "tbUndo 撤消", "tbRedo 重做", "-", "tbCut 剪切",
        "tbCopy 复制", "tbPaste 粘贴", "btTransPaste 透明粘贴", "tbNewView 查看粘贴板图形", "-",
        "AdvToolBarButton17 帮助", "-", "AdvToolBarButton16 关闭当前窗口"});
    QStringList shown;
    // The toolbar's actions include its separators, so the group boundaries are checked along with
    // the order.
    for (QAction* act : w.findChild<QToolBar*>("AdvToolBar2")->actions())
        shown << (act->isSeparator() ? QString("-") : act->objectName() + " " + act->toolTip());
    EXPECT_EQ(shown, expected);
}

TEST_F(Frame, CtrlAIsBoundOnceAndSavesEveryLibraryEditorButNotAFreeView) {
    // Every QAction under the window is scanned, menus and tool bars alike, so a second Ctrl+A
    // binding anywhere would raise the count above one.
    int boundToCtrlA = 0;
    for (QAction* act : w.findChildren<QAction*>())
        if (act->shortcut() == QKeySequence(Qt::CTRL | Qt::Key_A)) ++boundToCtrlA;
    EXPECT_EQ(boundToCtrlA, 1);

    ShowActive();
    TfrmEditGraph* ea = OpenFace(a);
    // Face 1 of b is opened and never drawn on, so the save below has to store it without any
    // change.
    TfrmEditGraph* eb = OpenFace(b, 1);
    ASSERT_TRUE(ea && eb);
    Draw(ea);
    auto picture = std::make_shared<const Bitmap>(test::SmallPicture(4, 4, 7));
    // This editor holds a picture with id -1, tied to no library pattern: the free view that
    // Ctrl+A must leave out.
    TfrmEditGraph* view = OpenPatternEditor(&w, -1, 0, picture, true);
    ASSERT_NE(view, nullptr);
    // Counting patterns before the key press lets the check below catch the free view being stored
    // as a new pattern.
    const size_t patterns = DM.ListAllPictures().size();
    // The clipboard is emptied so that an image on it afterwards can only come from 全选 having run
    // instead of the save.
    QApplication::clipboard()->clear();

    // The key goes to the tree rather than to an editor, so it is the frame's own binding that
    // handles it.
    QTest::keyClick(w.TreeView(), Qt::Key_A, Qt::ControlModifier);
    // Both library editors are stored, the unmodified one as well (its back
    // face, never stored before, now is); the view stores nothing and 全选
    // did not run (the clipboard stays empty).
    EXPECT_FALSE(ea->IsModified());
    Bitmap stored;
    ASSERT_TRUE(DM.LoadFace(a, false, stored));
    // Pixel (1,0) lies on the pen line Draw puts from (0,0) to (3,0).
    EXPECT_EQ(stored.pixel(1, 0), TColor(0)) << "the pen line in black";
    ASSERT_TRUE(DM.LoadFace(b, true, stored));
    EXPECT_EQ(DM.ListAllPictures().size(), patterns);
    EXPECT_TRUE(test::Ui().shown.empty());
    const QMimeData* clip = QApplication::clipboard()->mimeData();
    EXPECT_FALSE(clip && clip->hasImage());
}

// Each child window's kind sets the commands as the idle rules say; the tool
// buttons follow their menu items.
TEST_F(Frame, TheIdlePassShowsTheCommandsOfTheActiveChildWindow) {
    ShowActive();
    // Idle fakes an empty event queue, so the command states are computed with no child window
    // open.
    Idle();
    for (const char* off : {"muUndo", "muRedo", "muInsertPic", "muCleanImage", "muClipRect", "muClean", "muSave",
                            "muPrint", "muCopy", "muPaste", "muPasteAsNew", "tbUndo", "tbSave", "tbPaste", "muWinClose",
                            "AdvToolBarButton16", "muCascade"})
        EXPECT_FALSE(On(off)) << off;
    for (const char* on : {"muSaveAll", "muZoomPaste", "P2", "muNew", "muImportPic"}) EXPECT_TRUE(On(on)) << on;

    // A picture on the clipboard: 粘贴为新花型 without any child, 粘贴 not.
    QApplication::clipboard()->setImage(QImage(4, 4, QImage::Format_RGB32));
    EXPECT_TRUE(On("muPasteAsNew"));
    EXPECT_FALSE(On("muPaste"));

    // With an editor active its commands turn on, while 保存 and 裁剪 wait for a change and a
    // selection respectively.
    TfrmEditGraph* ed = OpenFace(a);
    ASSERT_NE(ed, nullptr);
    Idle();
    for (const char* on : {"muUndo", "tbUndo", "muRedo", "muInsertPic", "tbInsertPic", "muCleanImage", "muPrint",
                           "muCopy", "tbCopy", "muCut", "muPaste", "tbPaste", "btTransPaste", "muShowGrid",
                           "muWinClose", "AdvToolBarButton16"})
        EXPECT_TRUE(On(on)) << on;
    EXPECT_TRUE(EditorMenuShown(ed));
    EXPECT_FALSE(On("muSave"));
    EXPECT_FALSE(On("muClipRect"));
    Draw(ed);
    EXPECT_TRUE(On("muSave"));
    EXPECT_TRUE(On("tbSave"));
    Select(ed);
    EXPECT_TRUE(On("muClipRect"));
    EXPECT_TRUE(On("muClean"));

    // The thumbnail list keeps what the editor left.
    QTest::mouseClick(Button("AdvToolBarButton1"), Qt::LeftButton);
    ASSERT_NE(qobject_cast<TfrmThumb*>(w.MdiArea()->activeSubWindow()->widget()), nullptr);
    Idle();
    for (const char* kept : {"muUndo", "muClipRect", "muSave", "muInsertPic"}) EXPECT_TRUE(On(kept)) << kept;
    EXPECT_TRUE(EditorMenuShown(ed));
    // Choosing them acts on no window.
    const uint64_t revision = ed->Document().Revision();
    Choose("muUndo");
    Choose("muClipRect");
    EXPECT_EQ(ed->Document().Revision(), revision);

    // The output settings turn the editor's commands off, keep copying on,
    // and 保存 follows its own changes.
    w.SelectPictureNode(a);
    // With a selected in the tree, N12 makes the output settings the active child window, as the
    // cast below checks.
    Choose("N12");
    auto* setup = qobject_cast<TfrmExportSetup*>(w.MdiArea()->activeSubWindow()->widget());
    ASSERT_NE(setup, nullptr);
    Idle();
    for (const char* off : {"muUndo", "muClipRect", "muInsertPic", "muSave", "tbSave"}) EXPECT_FALSE(On(off)) << off;
    for (const char* on : {"muCopy", "muPrint", "muPaste"}) EXPECT_TRUE(On(on)) << on;
    EXPECT_FALSE(EditorMenuShown(ed));
    // Setting a selection over the 12x8 face and pressing SpeedButton1 modifies the settings,
    // which turns 保存 back on.
    setup->Face().SetSelection(RectSelection(0, 0, 11, 3, 12, 8));
    ASSERT_TRUE(test::ClickButton(setup, "SpeedButton1"));
    Idle();
    EXPECT_TRUE(On("muSave"));

    w.MdiArea()->closeAllSubWindows();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    Idle();
    // With no child left even copying and printing go off, while 粘贴为新花型 stays on because the
    // clipboard still holds the 4x4 image.
    for (const char* off : {"muUndo", "muSave", "muCopy", "muPaste", "muPrint", "muCascade", "AdvToolBarButton16"})
        EXPECT_FALSE(On(off)) << off;
    EXPECT_TRUE(On("muPasteAsNew"));
}

// A WAC file's decomposition view belongs to no library pattern and is
// read-only: 全部清除 leaves it unmodified, 保存 stays grey and Ctrl+S
// stores nothing.
TEST_F(Frame, SaveIsGreyForAFreeStandingViewWhichNoCommandModifies) {
    ShowActive();
    const std::string wac = dir.file("views.wac");
    // The WAC file is copied into the test directory, so the view opens a scratch copy.
    std::filesystem::copy_file(test::TestDataPath("fuzz_seeds/wac/views.wac"), wac);
    // The next file dialog is answered with this path, which WACA1 then opens.
    test::PickFileInNextDialog(wac);
    Choose("WACA1");
    auto* view = qobject_cast<TfrmEditGraph*>(w.MdiArea()->activeSubWindow()->widget());
    ASSERT_NE(view, nullptr);
    ASSERT_EQ(view->GetPictureId(), -1);
    // 全部清除 must leave the read-only view unmodified, while 撤销 staying on shows the editor commands
    // still apply to it.
    Choose("muCleanImage");
    Idle();
    ASSERT_FALSE(view->IsModified());
    EXPECT_FALSE(On("muSave"));
    EXPECT_FALSE(On("tbSave"));
    EXPECT_TRUE(On("muUndo"));
    const size_t patterns = DM.ListAllPictures().size();
    // Ctrl+S goes to the main window itself; an unchanged pattern count and no message box show
    // nothing was stored or asked.
    QTest::keyClick(&w, Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(DM.ListAllPictures().size(), patterns);
    EXPECT_FALSE(view->IsModified());
    EXPECT_TRUE(test::Ui().shown.empty());
}

TEST_F(Frame, SaveFromTheFrameStoresEachKindOfWindowThroughItsOwnSave) {
    ShowActive();
    // A pattern editor.
    TfrmEditGraph* ed = OpenFace(a);
    ASSERT_NE(ed, nullptr);
    Draw(ed);
    // The idle pass runs before the click so that tbSave is enabled and takes it.
    Idle();
    QTest::mouseClick(Button("tbSave"), Qt::LeftButton);
    EXPECT_FALSE(ed->IsModified());
    Bitmap stored;
    ASSERT_TRUE(DM.LoadFace(a, false, stored));
    // (2,0) is on Draw's pen line; black there shows the stored face holds the drawing.
    EXPECT_EQ(stored.pixel(2, 0), TColor(0));

    // The output settings.
    w.SelectPictureNode(b);
    Choose("N12");
    auto* setup = qobject_cast<TfrmExportSetup*>(w.MdiArea()->activeSubWindow()->widget());
    ASSERT_NE(setup, nullptr);
    setup->Face().SetSelection(RectSelection(0, 2, 11, 5, 12, 8));
    ASSERT_TRUE(test::ClickButton(setup, "SpeedButton1"));
    Idle();
    Choose("muSave");
    EXPECT_FALSE(setup->IsModified());
    std::vector<TGroupDef> groups;
    ASSERT_TRUE(DM.LoadGroupDef(groups, b));
    ASSERT_EQ(groups.size(), 1u);
    EXPECT_EQ(groups[0].start_line, 2);

    // The stitch editor.
    const std::string mvk = dir.file("a.mvk");
    // The file is written to disk and opened by its extension, which makes the stitch editor the
    // active child.
    WriteFileAtomic(mvk, test::MakeFile({}));
    w.OpenFileByExtension(QString::fromStdString(mvk), false);
    auto* stitches = qobject_cast<TfrmMvkEdit*>(w.MdiArea()->activeSubWindow()->widget());
    ASSERT_NE(stitches, nullptr);
    // The btTuck tool with a one-point drag at (1,1) modifies the stitches.
    ASSERT_TRUE(test::ClickToolButton(stitches, "btTuck"));
    test::ViewDrag(*stitches->View(0), {{1, 1}});
    ASSERT_TRUE(stitches->IsModified());
    // The bytes before saving are kept so the check after the click proves the frame's 保存 wrote
    // through the stitch editor.
    const auto before = ReadFileBytes(mvk);
    Idle();
    QTest::mouseClick(Button("tbSave"), Qt::LeftButton);
    EXPECT_FALSE(stitches->IsModified());
    EXPECT_NE(ReadFileBytes(mvk), before);
    EXPECT_TRUE(test::Ui().shown.empty());
}

// Mend: the Delete key in the box of an in-place rename edits the name.
TEST_F(Frame, DeleteWhileRenamingInPlaceEditsTheTextAndDeletesNothing) {
    ShowActive();
    const QModelIndex node = w.SelectPictureNode(a);
    w.TreeView()->setFocus();
    // F2 starts the in-place rename and the edit box takes the focus, so the keys below go to it.
    QTest::keyClick(w.TreeView(), Qt::Key_F2);
    auto* box = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    ASSERT_NE(box, nullptr);
    box->setCursorPosition(0);
    QTest::keyClick(box, Qt::Key_Delete);
    // The name "a" has one character, so Delete at position 0 empties the box and nothing is
    // deleted from the library.
    EXPECT_EQ(box->text(), QString(""));
    QTest::keyClicks(box, "xy");
    QTest::keyClick(box, Qt::Key_Home);
    // After typing "xy", Home moves to the start and Delete removes "x", leaving "y".
    QTest::keyClick(box, Qt::Key_Delete);
    EXPECT_EQ(box->text(), QString("y"));
    QTest::keyClick(box, Qt::Key_Return);
    Settle();
    EXPECT_TRUE(test::Ui().shown.empty());
    // Return commits the rename with no question: the stored name becomes "y".
    EXPECT_EQ(DM.GetPictureName(a), "y");
    EXPECT_TRUE(node.isValid());
}

// Mend: Insert and Delete act on the tree only while the tree has the focus.
TEST_F(Frame, InsertAndDeleteActOnTheTreeOnlyWhenItHasTheFocus) {
    ShowActive();
    QTest::mouseClick(Button("AdvToolBarButton1"), Qt::LeftButton);
    auto* list = qobject_cast<TfrmThumb*>(w.MdiArea()->activeSubWindow()->widget());
    ASSERT_NE(list, nullptr);
    // Events are pumped, at most 1000 times, until the list is no longer busy, so its view can
    // take the focus.
    for (int i = 0; i < 1000 && list->IsBusy(); ++i) QApplication::processEvents();
    w.SelectPictureNode(a);
    QListView* thumbs = Widget<QListView>(list, "ImageEnMView1");
    thumbs->setFocus();
    int asked = 0;
    // The handler rejects the file dialog and counts it: the count must stay 0 while the list and
    // the menu bar hold the focus and reach 1 when the tree's Insert opens the import.
    test::OnNextModalOf<QFileDialog>([&](QFileDialog* d) {
        ++asked;
        QMetaObject::invokeMethod(d, "reject");
    });
    // Both keys are tried on the thumbnail view and then on the menu bar; a delete would show a
    // question, an import a file dialog.
    for (QWidget* target : {static_cast<QWidget*>(thumbs), static_cast<QWidget*>(w.menuBar())}) {
        target->setFocus();
        QTest::keyClick(target, Qt::Key_Delete);
        QTest::keyClick(target, Qt::Key_Insert);
        Settle();
    }
    EXPECT_EQ(asked, 0);
    EXPECT_TRUE(test::Ui().shown.empty());
    EXPECT_TRUE(DM.FindPicture(a).has_value());

    // On the tree the same keys delete (after the question) and import.
    w.TreeView()->setFocus();
    // The queued No answers the delete question, so the pattern survives to the Insert step.
    test::Ui().answer(ID_NO);
    QTest::keyClick(w.TreeView(), Qt::Key_Delete);
    ASSERT_EQ(test::Ui().shown.size(), 1u);
    EXPECT_EQ(test::Ui().last().text, "确定要删除选中的图形吗?");
    QTest::keyClick(w.TreeView(), Qt::Key_Insert);
    Settle();
    EXPECT_EQ(asked, 1);
}

TEST_F(Frame, TheWindowCommandsArrangeTheChildWindowsAndCloseThem) {
    ShowActive();
    OpenFace(a);
    OpenFace(b);
    Idle();
    ASSERT_EQ(w.MdiArea()->subWindowList().size(), 2);
    Choose("muTitleVertical");
    const QList<QMdiSubWindow*> subs = w.MdiArea()->subWindowList();
    // Vertical tiling sets the two side by side: the same top edge, the first window ending at or
    // before the second's left edge.
    EXPECT_EQ(subs[0]->geometry().top(), subs[1]->geometry().top());
    EXPECT_LT(subs[0]->geometry().right(), subs[1]->geometry().left() + 1);
    Choose("muTitleHorizontal");
    EXPECT_EQ(subs[0]->geometry().left(), subs[1]->geometry().left());
    Choose("muWinMinimizeAll");
    EXPECT_TRUE(subs[0]->isMinimized() && subs[1]->isMinimized());
    // AdvToolBarButton16 closes the active child; the posted deletes are flushed so the count
    // reflects the closed window.
    QTest::mouseClick(Button("AdvToolBarButton16"), Qt::LeftButton);
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(w.MdiArea()->subWindowList().size(), 1);
    Choose("muAllClose");
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(w.MdiArea()->subWindowList().isEmpty());
    // With no child left, the idle pass turns the arranging commands off.
    Idle();
    EXPECT_FALSE(On("muCascade"));
}

TEST_F(Frame, TheHelpButtonShowsTheAboutBox) {
    QString shown;
    // The modal dialog is only named and closed; any non-empty object name passes the check below.
    test::OnNextModal([&](QWidget* d) {
        shown = d->objectName();
        d->close();
    });
    QTest::mouseClick(Button("AdvToolBarButton17"), Qt::LeftButton);
    EXPECT_FALSE(shown.isEmpty());
}

} // namespace
} // namespace tav
