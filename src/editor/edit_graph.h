#pragma once
// TfrmEditGraph: the pattern editor, one child window per open face of a
// library pattern, or a read-only view of a picture that is no library face
// (picture id -1).
//
// The window owns the pattern document (picture, layers, selection, undo
// history, modified flag), which the PixelView "ImageView" shows, and the
// tool controller (core/paint/tool_controller.h), to which the view's mouse
// goes: the core decides every pixel; the window keeps the pattern's
// identity, the frame of tabs, tool bars and status, and talks to the main
// window through EditorFrame. Its pages are widgets of their own
// (PreviewPage, StatisticsPage, YarnPage, LayerPanel).
//
// Every command, from the keys, the menu "工具(&T)", the tool bars, the
// pages and the main window's forwarded commands, goes through one entry
// (Run): it first ends what is in progress (a stroke or shape is finished
// as its own undo step, as its release would; a selection or layer being
// dragged stops), then runs the command under the one guard (what it
// throws is shown in the error box), then refreshes the status. Whatever
// a command or stroke asks of the document that takes long (a new
// picture, a copy of a layer, an undo point's picture unpacked, the
// colours counted) the document hands to the window's work runner
// (RunWork): it runs on the pool with the busy cursor from its start and a
// progress window after a second, while the windows repaint.
//
// Split by concern: edit_graph.cpp (opening, caption, saving, closing, the
// command entry and the forwarded commands, status), edit_graph_tools.cpp
// (tool bar and mouse),
// edit_graph_tool_table.cpp (the tool buttons and their pictograms),
// edit_graph_palette.cpp (the colour strip), edit_graph_keys.cpp (the key
// table, the view toggles, full screen and the rulers), edit_graph_repeat.cpp
// (the repeat view), edit_graph_menu.cpp (the window's menu "工具(&T)", which
// the main window shows in its menu bar while the editor is active),
// edit_graph_clipboard.cpp
// (selections and the clipboard), edit_graph_rows.cpp (rows, columns and
// transforms), edit_graph_pictures.cpp (hanging lines, inserted pictures,
// the export, colour replacement) and edit_graph_edit_bar.cpp (the buttons
// of those commands).
//
// Tests find the window's widgets by their object names (the names of the
// window layout).

#include "core/base/ui.h"
#include "core/paint/command_rules.h"
#include "core/paint/selection_paste.h"
#include "core/paint/tool_controller.h"
#include "editor/child_window.h"
#include "editor/editor_frame.h"

#include <QWidget>
#include <functional>
#include <memory>
#include <optional>

class QActionGroup;
class QComboBox;
class QFrame;
class QKeyEvent;
class QMenu;
class QTabWidget;
class QToolBar;

namespace tav {

class FullScreenSwitch;
class PaletteStrip;
class PixelView;
class PointColorBox;
class PreviewPage;
class RulerBar;
class StatisticsPage;

// The commands the main window forwards to the active editor (its Edit and
// View menus and tool bar).
enum class EditCommand {
    ClearAll,         // 全部清除
    Undo,             // 撤销
    Redo,             // 重复
    InsertPicture,    // 插入图片: a picture file into the selection
    Copy,             // 复制
    Cut,              // 剪切
    Paste,            // 粘贴
    PasteTransparent, // 透明粘贴
    CopyAll,          // 全选: the picture into the pattern brush and onto the clipboard
    Crop,             // 裁剪
    Clear,            // 清除
    RepeatAcross,     // 左右扩展
    RepeatDown,       // 上下扩展
    RepeatAll,        // 全部扩展
    ToggleToolbars,   // 显示工具箱
    ZoomIn,           // 放大
    ZoomOut,          // 缩小
    Print,            // 打印: the print preview of the page shown
};

class TfrmEditGraph : public QWidget, private PatternDocumentObserver {
    Q_OBJECT
public:
    explicit TfrmEditGraph(EditorFrame* frame, QWidget* parent = nullptr);
    ~TfrmEditGraph() override;

    // --- the main window's questions and commands ------------------------
    // Runs a forwarded command through the command entry.
    void Execute(EditCommand command);
    // Stores the face (its layers merged, out of the repeat view) in the
    // library it was read from, the work done on the pool while the
    // windows repaint (see RunInBackground: the user's input waits for its
    // end), the program held busy until the save and its report are over.
    // Meanwhile the document stays as the save reads it: every command and
    // stroke that reaches the window is refused (with a beep), and a
    // request to close it is carried out once the save has ended
    // (RunWhenIdle). True when stored. False, doing nothing, in a view that
    // shows no library face (there is nothing to store); false after
    // telling the user so when another library than the one the face was
    // read from is open (nothing is written into it); false after telling
    // the user "保存图形出错!请检查." with the library's reason when the
    // library refused, the picture then still marked modified.
    bool SaveOrReport();
    // The face was replaced in the library by picture (an import): the
    // editor shows it, not modified, and the picture it showed before (its
    // layers merged) is one undo step away.
    void ReplaceByStoredFace(const Bitmap& picture);
    // The stretched paste (缩放粘贴): the whole bitmap stretched into the
    // selection rectangle, pixel for pixel without smoothing, in one edit
    // step. False, changing nothing, in a read-only view, for an empty
    // bitmap or without a selection.
    bool PasteBitmapToSelection(const Bitmap& bitmap);
    // The view's pixel grid on or off (the main window's 显示网格).
    void SetShowGrid(bool show);
    // The cross-hair flag of the main window's 显示十字线 (on at first);
    // nothing the window draws depends on it.
    void SetShowCross(bool show) { showCross_ = show; }
    bool ShowCross() const { return showCross_; }

    // Whether closing asks to save: the document is modified and the
    // designer has not answered the close question since its last change.
    bool IsModified() const { return doc_.IsModified() && !closeAnswered_; }
    // A save is under way (SaveOrReport).
    bool IsSaving() const { return saving_; }
    bool HasSelection() const { return doc_.HasSelection(); }
    int GetPictureId() const { return pictureId_; }
    int GetSide() const { return face_; }
    bool InRepeatView() const { return doc_.InRepeatView(); }
    bool IsFullScreen() const;
    // The colours of drawing (the palette's foreground and background).
    QRgb ForegroundColor() const { return tools_.Foreground(); }
    QRgb BackgroundColor() const { return tools_.Background(); }
    const QString& Name() const { return name_; }
    // The pattern being edited.
    PatternDocument& Document() { return doc_; }
    // "工具(&T)": shown in the main window's menu bar while the editor is
    // the active window.
    QMenu* FormMenu() const { return formMenu_; }
    // Activation: makes the view the navigator's target, refreshes the
    // status panels and selects the pattern's tree node.
    void FormActivate();

signals:
    // The picture, the selection or the modified flag changed (the main
    // window refreshes its commands).
    void stateChanged();

protected:
    void closeEvent(QCloseEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    friend TfrmEditGraph* OpenPatternEditor(EditorFrame*, int, int, std::shared_ptr<const Bitmap>, bool);

    // --- the command entry (edit_graph.cpp) ---------------------------------
    // Ends what is in progress, runs command under the guard and refreshes
    // the status; true when it ended without an exception.
    bool Run(const std::function<void()>& command);
    // The runner the pages and panels get.
    CommandRunner Runner();
    // The window's long work (a save, the long part of a step): run on the
    // pool while the windows repaint (RunInBackground: the user's input
    // waits for its end). Meanwhile the document stays as the work reads
    // it: every command and stroke that reaches the window is refused (with
    // a beep), and a request to close it is carried out once the work has
    // ended. Throws what work threw.
    void RunWork(const QString& caption, const std::function<void()>& work);

    // --- opening ---------------------------------------------------------------
    // Shows the bitmap (shared, never written) with its colour count, found
    // by the caller.
    void LoadPattern(int pictureId, int face, bool readOnly, std::shared_ptr<const Bitmap> bitmap, ColorTally colors);
    void ApplyReadOnly();
    void SetName(const QString& name) { name_ = name; }

    // --- layout -------------------------------------------------------------------
    void BuildLayout();
    void BuildToolBars();
    void BuildEditButtons();
    void BuildReplaceColorButton();
    void BuildPalette();
    QWidget* BuildRulers();
    void BuildFormMenu();

    // --- status ---------------------------------------------------------------------
    void ShowImageSize();
    void ShowZoom();
    void ShowColorCount();
    // Writes a panel of the frame's status bar while this is the active
    // window.
    void Status(int panel, const QString& text);
    // Refreshes panel 5 once the current stroke or event is over.
    void ScheduleColorCount();
    void ShowPointColor(TColor color);
    // The selection changed: its size into status panel 6.
    void ImageViewSelectionChange();
    // Sets the rulers up after any change of the view's zoom or scroll.
    void ImageViewViewChange();

    // --- tools and mouse (edit_graph_tools.cpp) -----------------------------------
    void SelectTool(int tool);
    // The tool bar, cursor and view interaction follow the controller's tool.
    void ToolChanged(int tool);
    void SetPenWidthItem(int item);
    void SetPenStyleItem(int item);
    // The view's mouse in picture pixels, handed to the tool controller.
    void ImageViewMouseDown(QPoint pt, Qt::MouseButton button, Qt::KeyboardModifiers mods);
    void ImageViewMouseMove(QPoint pt, Qt::MouseButtons buttons, Qt::KeyboardModifiers mods);
    void ImageViewMouseUp(QPoint pt, Qt::MouseButton button, Qt::KeyboardModifiers mods);
    // The text tool: asks for the text and places its glyphs at (x, y).
    void DrawText(int x, int y);
    void SetColors(QRgb fg, QRgb bg);
    // A click on a cell of the colour strip: the drawing colours become its
    // colour, with Ctrl the background alone (ToolController::PickColor).
    void mvColorPalette1SelColorChange(int index, Qt::KeyboardModifiers mods);

    // --- keys and view options (edit_graph_keys.cpp) --------------------------------
    // The key table; true when the key was one of the editor's (its control
    // then never sees it). The window sees every key pressed in any of its
    // controls first, while it is the active window.
    bool FormKeyDown(QKeyEvent* e);
    void ToggleRulers();
    void ToggleToolbars();
    void TogglePalettePanel();
    // F11: the window's content covers the screen in a window of its own
    // that stays on top, or comes back; the arrow tool is then selected.
    void ToggleFullScreen();

    // --- repeat view (edit_graph_repeat.cpp) ----------------------------------------
    // Enters the repeat view in the directions given, or leaves it when it
    // is on; the zoom stays and the face stays where it was on the screen.
    // A tiled picture beyond the pattern limits is refused with a message.
    void ToggleRepeatView(bool horizontal, bool vertical);
    // Leaves the repeat view when it is on (before a command that changes
    // the face's size, and before saving).
    void LeaveRepeatView();
    int TileX(int x) const;
    int TileY(int y) const;

    // The pages of the pager tsTab.
    enum Page { kDrawPage, kPreviewPage, kSumPage, kCalcPage };
    // Another page shown: 预览 and 统计 are refreshed.
    void AdvOfficePager1Change(int index);
    // The print preview of the page shown: the preview's picture on the
    // page "预览", else the picture being edited.
    void PrintPreview();

    // --- selections and the clipboard (edit_graph_clipboard.cpp) --------------------
    void SelectSelectionRect();
    void CopySelection();
    void CutSelection();
    void CropToSelection();
    void ClearSelection();
    void Paste();
    void PasteSpecial();
    void PasteTransparent();
    // The clipboard's picture handed to paste (into the selection); a
    // picture beyond the pattern limits is refused with a message.
    void PasteClipboard(const std::function<void(const Raster32&)>& paste);
    void CopyAll();

    // --- rows, columns, transforms (edit_graph_rows.cpp) ---------------------------
    void InsertColumns(bool enlarge);
    void InsertRows(bool enlarge);
    void InsertBySelection();
    void DeleteSelected(bool columns);
    void MirrorHorizontal();
    void MirrorVertical();
    // 旋转(&R) and the button 旋转: the rotation dialog, then the turned layer.
    void R1Click();
    // 大小设置(&S) and the button 重新调整大小: the size dialog, then the
    // layer scaled or its canvas changed.
    void S1Click();
    // Whether the command may run now by its rule (CommandRuleOf); a
    // missing selection is told when the rule says so.
    bool MayRun(PatternCommand command);
    // Shows a command's refusal, if any.
    void ShowRefusal(const std::string& refusal);

    // --- lines, pictures and colours (edit_graph_pictures.cpp) -----------------------
    // 插入吊线(&X): hanging lines at the step the dialog asks for.
    void X1Click();
    // 插入垂直线(&V): one vertical line in the hanging-line colour.
    void V1Click();
    // 插入图像(&G): a picture file chosen in a dialog into the selection.
    void tmInsertPictureClick();
    // Reads the picture file, maps its colours onto the special colours in
    // the colour-mapping dialog and stretches it into the selection
    // rectangle (one edit step). Nothing without a selection or when the
    // mapping is cancelled; a file that gives no picture is named with the
    // reason.
    void InsertPicture(const QString& fileName);
    // 导出图像(&W): the picture as seen into a BMP file chosen in a dialog.
    void tmExportPictureClick();
    void ExportPicture(const QString& path);
    // 颜色替换(&F): colour replacement over the whole picture.
    void F1Click();
    // 局部颜色替换(&A): colour replacement within the selection.
    void A1Click();
    // The button 颜色替换: A1Click with a selection, else F1Click.
    void SpeedButton1Click();
    // The colour-mapping dialog over area of the current layer; on OK one
    // edit step writes the mapped colours back.
    void ReplaceColors(PixelRect area);

    // --- closing ------------------------------------------------------------------------
    bool FormCloseQuery();
    void FormClose();

    // What the document reports.
    void selectionChanged(bool finished) override;
    void modifiedChanged() override;
    void pictureChanged(std::optional<PixelRect> area) override;

    EditorFrame* frame_;
    PatternDocument doc_;
    ToolController tools_{doc_};
    int pictureId_ = -1;
    int face_ = 0;
    QString name_;
    bool showCross_ = true;
    bool shown_ = false;
    bool closeAnswered_ = false;

    // The widgets, named as in the window layout.
    PixelView* ImageView_ = nullptr;
    QTabWidget* tsTab_ = nullptr;
    QToolBar* tbEditBar_ = nullptr;
    QToolBar* tbEditSetBar_ = nullptr;
    QComboBox* tbPenWidth_ = nullptr;
    QComboBox* tbPenStyle_ = nullptr;
    QWidget* pnColor_ = nullptr;
    QFrame* FGShape_ = nullptr;
    QFrame* BGShape_ = nullptr;
    PointColorBox* pbMousePointColor_ = nullptr;
    PaletteStrip* mbColorPalette1_ = nullptr;
    QWidget* dpLeftDock_ = nullptr;
    QWidget* dpRightDock_ = nullptr;
    QWidget* HorizRulerPanel_ = nullptr;
    RulerBar* HorizRuler_ = nullptr;
    RulerBar* VertRuler_ = nullptr;
    PreviewPage* previewPage_ = nullptr;
    StatisticsPage* sumPage_ = nullptr;
    QActionGroup* toolGroup_ = nullptr;
    FullScreenSwitch* fullScreen_ = nullptr;
    QMenu* formMenu_ = nullptr;

    // Panel 5 waits until the current stroke or event is over.
    bool countPending_ = false;
    // A save is under way.
    bool saving_ = false;
    // The library file the face was read from.
    std::string library_;
    // Work of the window runs on the pool (RunWork, which may nest, and the
    // save's store); a close requested meanwhile waits for its end.
    int working_ = 0;
    // Counts the window's work for its lifetime.
    struct Working {
        explicit Working(TfrmEditGraph& ed) : ed(ed) { ++ed.working_; }
        ~Working() { --ed.working_; }
        Working(const Working&) = delete;
        Working& operator=(const Working&) = delete;
        TfrmEditGraph& ed;
    };
};

// Opens a pattern editor in the frame's child-window area on a copy of the
// bitmap: loads it, applies the read-only mode, captions the window with the
// pattern's name and " - 正面" or " - 背面", expands the pattern's tree node
// and brings the window forward. Returns the editor; nullptr (and no window
// left open) without a bitmap or for a picture of an unusable size, which
// is refused with a message, and when loading fails (the thread that counts
// the colours cannot start, say), which is shown in the error box.
TfrmEditGraph* OpenPatternEditor(EditorFrame* frame, int pictureId, int face, std::shared_ptr<const Bitmap> bitmap,
                                 bool readOnly);

} // namespace tav
