#pragma once
// ChildCommands: the main window's menu entries and tool buttons that act
// on the active child window: save, save all, print, the Edit and View
// commands a pattern editor carries out, and the windows opened from the
// active editor or beside it (the clipboard's picture in a read-only view,
// the navigator, one more thumbnail list). A forwarded command does
// nothing when the active child cannot carry it out; only 插入图片 and
// 缩放粘贴 say why.
//
// The main window owns one and its menus' table names these commands; they
// need of the main window only the child frame (its MDI area, navigator
// and the frame editors open on), the thumbnail lists' frame and the
// window whose menu items carry the check marks.

#include <cstddef> // before bitmap.h, which uses size_t
#include "core/codec/bitmap.h"

#include <QObject>

#include <optional>

class QWidget;

namespace tav {

class EditorFrame;
class TfrmEditGraph;
class ThumbFrame;
enum class EditCommand;

class ChildCommands : public QObject {
    Q_OBJECT
public:
    // window: holds the menu items whose check marks the view commands
    // read, and parents this object.
    ChildCommands(EditorFrame& frame, ThumbFrame& thumbs, QWidget* window);

signals:
    // A save ran: what the frame shows of the active window's state may
    // have changed.
    void saved();

private:
    // The commands, connected by the main window's menus' table.
    friend class TfrmMain;
    void tbSaveClick();               // 保存 (Ctrl+S): the active window's own save
    void muSaveAllClick();            // 全部保存 (Ctrl+A): every editor of a library pattern
    void tbPrintClick();              // 打印(&P)
    void muCleanImageClick();         // 全部清除(&C)
    void muUndoClick();               // 撤销(&Z)
    void muRedoClick();               // 重复(&R)
    void muInsertPicClick();          // 插入图片(&I): a picture file into the selection
    void muZoomPasteClick();          // 缩放粘贴(&Z): the clipboard stretched into the selection
    void muCopyClick();               // 复制(&C)
    void muCutClick();                // 剪切(&X)
    void muPasteClick();              // 粘贴(&V)
    void btTransPasteClick();         // 透明粘贴
    void muSelectAllClick();          // 全选: the picture into the pattern brush and clipboard
    void muClipRectClick();           // 裁剪(&P)
    void muCleanClick();              // 清除(&R)
    void muExportLRClick();           // 左右扩展(&X): the repeat view across
    void muExportUDClick();           // 上下扩展(&Y): the repeat view down
    void muExportAllClick();          // 全部扩展(&G): the repeat view all around
    void muShowDrawToolClick();       // 显示工具箱(&T)
    void muZoomInClick();             // 放大 Ctrl +
    void muZoomOutClick();            // 缩小 Ctrl -
    void muShowGridClick();           // 显示网格(&D)
    void muShowCrossClick();          // 显示十字线
    void muShowNavWinClick();         // 导航窗口(&N)
    void tbNewViewClick();            // 新窗口查看(&W), 查看粘贴板图形: the selection in a read-only view
    void P2Click();                   // 图库预览: one more thumbnail list

    // Saves every pattern editor of a library pattern, in the window list's
    // order, modified or not; free-standing views and other windows are
    // left alone.
    void SaveAllEditors();
    // The active pattern editor when it has a selection; otherwise nullptr
    // after saying why ("没有激动的编辑窗口", "当前窗口不是图形编辑窗口",
    // "请先选择一个区域!").
    TfrmEditGraph* EditorWithSelection();
    // The active pattern editor, or nullptr.
    TfrmEditGraph* ActiveEditor() const;
    // Runs a command on the active pattern editor, when the active child is
    // one, through the editor's command entry.
    void ForwardToEditor(EditCommand command);
    // The clipboard's picture as a bitmap; nothing when it holds none, or
    // after saying why when it cannot be taken (beyond the pattern limits).
    std::optional<Bitmap> ClipboardBitmap();
    // Whether the window's menu item of that name carries its check mark
    // (toggled already when its command runs).
    bool Checked(const char* item) const;

    EditorFrame& frame_;
    ThumbFrame& thumbs_;
    QWidget* window_;
};

} // namespace tav
