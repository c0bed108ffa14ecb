#pragma once
// TfrmEditGraph: the pattern editor, one child window per open face of a
// library pattern, or a read-only view of a picture that is no library face
// (picture id -1).
//
// The window owns the pattern document (picture, layers, selection, undo
// history, modified flag), which the PixelView `ImageView` shows; the
// window keeps the pattern's identity, the tools and the drawing colours,
// turns the view's mouse signals into the document's edit steps and talks
// to the main window through EditorFrame. Split by concern: edit_graph.cpp
// (opening, caption, saving, closing, undo, status), edit_graph_tools.cpp
// (tools and mouse), edit_graph_tool_table.cpp (the tools as a table and
// their pictograms), edit_graph_palette.cpp (the colour strip),
// edit_graph_keys.cpp (the key table, the view toggles, full screen and the
// rulers), edit_graph_repeat.cpp (the repeat view), edit_graph_preview.cpp
// (the preview page and printing), edit_graph_menu.cpp (the window's menu
// "工具(&T)", which the main window shows in its menu bar while the editor
// is active), edit_graph_yarn.cpp (the yarn arrangement page),
// edit_graph_lines.cpp (hanging lines), edit_graph_pictures.cpp (inserted
// pictures, the export, colour replacement), edit_graph_layers.cpp (the layer
// panel), edit_graph_statistics.cpp (the statistics page "统计"),
// edit_graph_clipboard.cpp (selections and the clipboard), edit_graph_rows.cpp
// (rows and columns), edit_graph_transforms.cpp (mirror, rotate, resize) and
// edit_graph_edit_bar.cpp (the buttons of those commands).

#include "core/paint/selection_paste.h"
#include "core/paint/shapes.h"
#include "core/paint/yarn_statistics.h"
#include "editor/child_window.h"
#include "editor/editor_frame.h"
#include "editor/pixel_view.h"

#include <memory>
#include <optional>
#include <QWidget>
#include <random>
#include <span>

class QActionGroup;
class QCheckBox;
class QComboBox;
class QFrame;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QMenu;
class QMenuBar;
class QPushButton;
class QScrollArea;
class QTabWidget;
class QTextEdit;
class QToolBar;
class QToolButton;

QT_BEGIN_NAMESPACE
class QChartView;
class QPieSeries;
QT_END_NAMESPACE

namespace tav {

class FullScreenSwitch;
class LayerThumbnails;
class PaletteStrip;
class PointColorBox;
class RulerBar;

class TfrmEditGraph : public QWidget, private PatternDocumentObserver {
    Q_OBJECT
public:
    // Tool numbers of the tool bar; the tool table (edit_graph_tool_table.h)
    // says what each tool does.
    enum Tool : uint8_t {
        ToolNone = 0, ToolArrow = 1, ToolSelect = 2, ToolMagic = 3, ToolLasso = 4, ToolPen = 5,
        ToolBrush = 8, ToolFill = 9, ToolRubber = 10, ToolText = 11, ToolSpray = 12, ToolLine = 13,
        ToolRect = 14, ToolEllipse = 15, ToolRoundRect = 16, ToolRectFill = 17, ToolEllipseFill = 18,
        ToolRoundRectFill = 19, ToolDiamond = 20, ToolDiamondFill = 21, ToolBezier = 22,
    };

    explicit TfrmEditGraph(EditorFrame* frame, QWidget* parent = nullptr);

    // --- opening --------------------------------------------------------
    // Shows the bitmap (shared with the caller, never written) with its
    // colour count, found by the caller.
    void LoadPattern(int pictureId, int face, bool readOnly, std::shared_ptr<const Bitmap> bitmap, size_t colorCount);
    void ApplyReadOnly();

    // --- the main window's questions and commands ------------------------
    // Stores the face in the library; false (nothing shown) when the library
    // refused, the picture then still marked modified.
    bool SavePattern();
    // SavePattern, telling the user "保存图形出错!请检查." with the library's
    // reason when it fails.
    bool SaveOrReport();
    // The face was replaced in the library by picture (an import): the
    // editor shows it, not modified, and the picture it showed before (its
    // layers merged) is one undo step away.
    void ReplaceByStoredFace(const Bitmap& picture);
    bool IsModified() const { return doc_.IsModified(); }
    bool HasSelection() const { return doc_.HasSelection(); }
    int GetPictureId() const { return pictureId_; }
    int GetSide() const { return face_; }
    void ClearAll();
    void Undo();
    void Redo();
    // The view's pixel grid on or off (the main window's 显示网格).
    void SetShowGrid(bool show);
    // The cross-hair flag of the main window's 显示十字线 (on at first);
    // nothing the window draws depends on it.
    void SetShowCross(bool show) { showCross_ = show; }
    bool ShowCross() const { return showCross_; }

    // --- shared with the other parts of the editor ------------------------
    void SetModified(bool modified);
    void ShowImageSize();
    void ShowZoom();
    void ShowColorCount();
    // Refreshes panel 5 once the current stroke or event is over.
    void ScheduleColorCount();
    void ShowPointColor(TColor color);
    void SelectTool(int tool);
    int CurrentTool() const { return tool_; }
    void TogglePalettePanel();
    void SetName(const QString& name) { name_ = name; }
    // Activation: makes the view the navigator's target, refreshes the
    // status panels and selects the pattern's tree node.
    void FormActivate();

    // --- keys and view options (edit_graph_keys.cpp) ----------------------
    // The key table; true when the key was one of the editor's (its
    // control then never sees it). The window sees every key pressed in
    // any of its controls first, while it is the active window.
    bool FormKeyDown(QKeyEvent* e);
    // R: both rulers hidden or shown together; T: both tool bar docks.
    void ToggleRulers();
    void ToggleToolbars();
    // F11: the window's content covers the screen in a window of its own
    // that stays on top, or comes back; the arrow tool is then selected.
    // The editor stays in the frame's window list all the while.
    void ToggleFullScreen();
    bool IsFullScreen() const;
    // Sets the rulers up after any change of the view's zoom or scroll
    // position.
    void ImageViewViewChange();

    // --- repeat view (edit_graph_repeat.cpp) --------------------------------
    // Enters the repeat view in the directions given (G both, X across, Y
    // down, and the main window's 全部扩展, 左右扩展, 上下扩展), or leaves it
    // when it is on, whatever the directions say. The zoom stays and the
    // face stays where it was on the screen; undo and redo never reach
    // across (PatternDocument::EnterRepeatView). A tiled picture beyond the
    // pattern limits is refused with a message.
    void ToggleRepeatView(bool horizontal, bool vertical);
    // Leaves the repeat view when it is on, keeping the centre tile and the
    // face's place on the screen; nothing when it is off. A command that
    // changes the picture's size and works on the face (rotate, resize)
    // calls it first; those that do nothing in the view (rows and columns,
    // crop) check InRepeatView() instead (see PatternDocument).
    void LeaveRepeatView();
    bool InRepeatView() const { return doc_.InRepeatView(); }
    // A 1-based column (row) of the view as the column (row) within the
    // tile, for the position display.
    int TileX(int x) const;
    int TileY(int y) const;

    // The pages of the pager tsTab.
    enum Page { kDrawPage, kPreviewPage, kSumPage, kCalcPage };
    // The pager's page change: the preview and statistics pages refresh
    // when shown.
    void AdvOfficePager1Change(int index);

    // --- preview page and printing (edit_graph_preview.cpp) ----------------
    // Showing the preview page: fills its empty size boxes with three times
    // the picture's size, then refreshes.
    void PreviewPageShown();
    // "刷新": the picture as seen, tiled to the boxes' size, in PreviewIE;
    // a size that is no whole number or lies outside the pattern limits is
    // refused with a message and the preview stays.
    void btPreviewClick();
    // "导出图片": writes the preview's picture to the file chosen in the
    // save-picture dialog, in the format its extension names, through a
    // temporary file; a failure is reported and leaves no file behind.
    void AdvGlowButton3Click();
    // "全屏显示": the same tiled picture in a full-screen preview window.
    void AdvGlowButton7Click();
    // The print preview of the page shown: the preview's picture on the
    // page "预览", else the picture being edited (the main window's 打印).
    void PrintPreview();
    // "打印" of the yarn arrangement page: its report, titled "排纱".
    void AdvGlowButton4Click();

    // --- the window's menu (edit_graph_menu.cpp) ----------------------------
    // "工具(&T)": shown in the main window's menu bar while the editor is
    // the active window.
    QMenu* FormMenu() const { return formMenu_; }

    // --- selections and the clipboard (edit_graph_clipboard.cpp) ----------
    // Commands that need a selection do nothing (or say so) without one; a
    // selection whose rectangle is empty (wholly outside the centre tile of
    // the repeat view) counts as none.
    //
    // The rectangle the rectangle-based commands use: the selection's box
    // (a lasso or magic-wand shape counts as its box), in the repeat view
    // clipped to the centre tile; none without a selection.
    std::optional<PixelRect> GetSelectionRect() const { return doc_.SelectionRect(); }
    // Key A: the selection becomes that rectangle.
    void SelectSelectionRect();
    // The selection's box onto the clipboard, black outside a lasso or
    // magic-wand shape; the picture does not change. Also in a read-only
    // view.
    void CopySelection();
    // The copy, then the selection's shape filled with the background
    // colour of drawing in one edit step; a copy that did not reach the
    // clipboard erases nothing.
    void CutSelection();
    // The picture cut down to the selection's box (outside the shape the
    // view's background colour); the selection is removed. Says
    // "请先用选择框工具在作图区选择剪切区域." without a selection; nothing in the
    // repeat view.
    void CropToSelection();
    // The selection's shape white; says "请先用选择框工具在作图区选择删除区域."
    // without a selection.
    void ClearSelection();
    // The selection's shape filled with color in one edit step; false (and
    // nothing changed) without a selection.
    bool FillSelection(QRgb color);
    // pattern repeated from the selection rectangle's top-left corner over
    // it, combined with the picture by mode and key colour (PasteIntoRect),
    // in one edit step under the hourglass; nothing without a selection or
    // an empty pattern. pattern must not be the picture's own pixels.
    void PasteIntoSelection(const Raster32& pattern, PasteMode mode, QRgb key);
    // Ctrl+V: with a selection PasteSpecial; without one the clipboard's
    // picture becomes a new layer at the top-left corner, moved by dragging
    // (the arrow tool, the view moving layers) until a tool is chosen; the
    // picture is marked modified, no undo point is taken. Nothing in a
    // read-only view or without a picture on the clipboard.
    void Paste();
    // The paste dialog (ShowCopyOptions), then the clipboard's picture into
    // the selection in the chosen mode; nothing when cancelled.
    void PasteSpecial();
    // The clipboard's picture into the selection with black transparent
    // (mode 1, key black).
    void PasteTransparent();
    // "全选": the whole picture into the frame's pattern brush (ClipBitmap)
    // and onto the clipboard, then the arrow tool; nothing in a read-only
    // view.
    void CopyAll();

    // --- rows, columns and whole-picture transforms -----------------------
    // (edit_graph_rows.cpp, edit_graph_transforms.cpp) Each takes one undo
    // point when it changes the picture and none when refused or cancelled;
    // a result beyond the pattern limits is refused with a message before
    // anything is allocated. The row and column commands do nothing in a
    // read-only view or in the repeat view.
    //
    // White columns (rows) inserted over the selection's columns (rows),
    // full height (width); with enlarge the picture grows by as many, else
    // the end is pushed out. Says "请先用选择框工具在作图区选择插入点." without a
    // selection.
    void InsertColumns(bool enlarge);
    void InsertRows(bool enlarge);
    // The Insert key: columns for a selection of the full height, rows for
    // one of the full width (else nothing), as the insert dialog chooses.
    void InsertBySelection();
    // The selected rows (columns) cleared, removed from the picture or from
    // the canvas as the delete dialog chooses; the selection is removed.
    // Nothing when they are all rows (columns); says
    // "请先用选择框工具在作图区选择删除区域." without a selection.
    void DeleteSelectedRows();
    void DeleteSelectedColumns();
    // The selection rectangle, or the whole picture without a selection,
    // mirrored left to right (top to bottom).
    void MirrorHorizontal();
    void MirrorVertical();
    // "旋转": the rotation dialog with its preview; on OK the picture turned
    // by its angle (positive counter-clockwise), grown to hold it, the
    // corners in the view's background colour.
    void R1Click();
    // "大小设置": the size dialog; on OK the picture scaled (then fitted to
    // the view) or its canvas changed with the chosen alignment.
    void S1Click();
    // In the repeat view both dialogs show the face; their OK leaves the
    // view first and changes the face; cancelled, the view stays on.

    // The yarn arrangement page "排纱" (edit_graph_yarn.cpp), whose tab is
    // hidden. "分析": analyses a jacquard file chosen by the designer, or
    // the file the first exporter makes of the current picture followed by
    // its yarn-change commands.
    void BitBtn1Click();
    // Writes the analysis of a jacquard file into RichEdit1 (a file that
    // fails its checks leaves the report as it was).
    void AnalyseYarnArrangement(std::span<const uint8_t> file);

    // --- hanging lines (edit_graph_lines.cpp) ------------------------------
    // "插入吊线(&X)": asks for start, step and width (ShowDrawDxOptions) and
    // draws the lines; nothing when cancelled.
    void X1Click();
    // "插入垂直线(&V)": asks for a column and a width and draws one line.
    void V1Click();
    // Lines in the hanging-line colour (colour number 3) from the top row
    // to the bottom row of the current layer, one edit step for all of
    // them, also when none falls inside. A step or width below 1 is refused
    // with a message and takes no step.
    void InsertHangingLines(int start, int step, int width);
    void InsertVerticalLine(int x, int width);

    // --- pictures and colours (edit_graph_pictures.cpp) ---------------------
    // "插入图像(&G)": without a selection "请先选择一个区域!"; otherwise asks
    // for a picture file and inserts it.
    void tmInsertPictureClick();
    // Reads the picture file, maps its colours onto the special colours in
    // the colour-mapping dialog and stretches it into the selection
    // rectangle (one edit step). Nothing without a selection, for a file
    // that cannot be read (no message) or when the mapping is cancelled.
    void InsertPictureFile(const QString& fileName);
    // The stretched paste: the whole bitmap stretched into the selection
    // rectangle, pixel for pixel without smoothing, in one edit step. False,
    // changing nothing, in a read-only view, for an empty bitmap or without
    // a selection.
    bool PasteBitmapToSelection(const Bitmap& bitmap);
    // "导出图像(&W)": asks for a BMP file, offering the pattern's name, and
    // writes the picture into it (ExportPicture).
    void tmExportPictureClick();
    // Writes the picture as seen (its layers merged; in the repeat view the
    // tiled picture) to path as a BMP file: 8 bits with the palette when
    // every pixel is a palette colour. The file is written under a
    // temporary name and renamed, so an existing file is replaced whole or
    // not at all. Throws FileError naming the cause.
    void ExportPicture(const QString& path);
    // "颜色替换(&F)": the current layer's colours mapped onto the palette in
    // the colour-mapping dialog; on OK one edit step puts the result in.
    void F1Click();
    // "局部颜色替换(&A)": the same for the selection rectangle; nothing in a
    // read-only view or without a selection.
    void A1Click();
    // The button "颜色替换": A1Click with a selection, else F1Click.
    void SpeedButton1Click();

    // --- the layer panel (edit_graph_layers.cpp) ------------------------------
    // Rebuilds the thumbnails "第 i 层", one per layer from the bottom, and
    // selects the current layer's alone.
    void RefreshLayerList();
    // A click on a thumbnail: that layer becomes the current one.
    void ImageEnMView1ImageSelect(int index);
    // "删除图层": removes the current layer unless it is the background.
    void tbDelLayerClick();
    // "图层上移" and "图层后移": the current layer one index down or up; the
    // background stays at the bottom.
    void tbLayerBringForntClick();
    void tbLayerBringBackClick();
    // "合并选择图层": merges the selected thumbnails' layers, from the
    // highest down into the lowest.
    void tbLayerMergeClick();

    // --- the statistics page "统计" (edit_graph_statistics.cpp) -----------------
    // "刷新" and the page's showing: reads the float coefficient (a number
    // outside 0 to 1 is refused with a message and the chart stays) and
    // shows the yarn share of every colour of the picture as seen.
    void btShowInfoClick();
    // Puts the slices into the pie Series1 (none: an empty chart).
    void ShowYarnStatistics(const std::vector<YarnSlice>& slices);

    QRgb ForegroundColor() const { return fg_; }
    QRgb BackgroundColor() const { return bg_; }
    void SetPenWidthItem(int item);
    void SetPenStyleItem(int item);
    const QString& Name() const { return name_; }

    // The widgets, named as in the window layout.
    PixelView* ImageView = nullptr;
    QTabWidget* tsTab = nullptr;
    QToolBar* tbEditBar = nullptr;
    QToolBar* tbEditSetBar = nullptr;
    QComboBox* tbPenWidth = nullptr;
    QComboBox* tbPenStyle = nullptr;
    QWidget* pnColor = nullptr;
    QFrame* FGShape = nullptr;
    QFrame* BGShape = nullptr;
    PointColorBox* pbMousePointColor = nullptr;
    PaletteStrip* mbColorPalette1 = nullptr;
    QLineEdit* edtMaxFeed = nullptr;
    QLineEdit* edtMaxFinger = nullptr;
    QCheckBox* cbLoadFromFile = nullptr;
    QPushButton* AdvGlowButton1 = nullptr;
    QPushButton* AdvGlowButton4 = nullptr;
    QTextEdit* RichEdit1 = nullptr;
    QWidget* dpLeftDock = nullptr;
    QWidget* dpRightDock = nullptr;
    QWidget* HorizRulerPanel = nullptr;
    RulerBar* HorizRuler = nullptr;
    RulerBar* VertRuler = nullptr;
    PixelView* PreviewIE = nullptr;
    QLineEdit* edtImgWidth = nullptr;
    QLineEdit* edtImgHeight = nullptr;
    QPushButton* AdvGlowButton2 = nullptr;
    QPushButton* AdvGlowButton3 = nullptr;
    QPushButton* AdvGlowButton7 = nullptr;
    QToolButton* btReplaceColor = nullptr;
    QWidget* pnlLayerList = nullptr;
    LayerThumbnails* ImageEnMView1 = nullptr;
    QToolButton* tbDelLayer = nullptr;
    QToolButton* tbLayerBringFornt = nullptr;
    QToolButton* tbLayerBringBack = nullptr;
    QToolButton* tbLayerMerge = nullptr;
    QChartView* Chart1 = nullptr;
    QPieSeries* Series1 = nullptr;
    QLineEdit* edMissSum = nullptr;
    QPushButton* btShowInfo = nullptr;

    // The pattern being edited.
    PatternDocument& Document() { return doc_; }

signals:
    // The picture, the selection or the modified flag changed (the main
    // window refreshes its commands).
    void stateChanged();

protected:
    void closeEvent(QCloseEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    // Runs a command handler; what it throws is shown in a stop box
    // captioned with the application title and goes no further.
    template <class F>
    void Guarded(F&& work);
    void BuildLayout();
    void BuildToolBars();
    // The edit buttons of the right tool bar (edit_graph_edit_bar.cpp).
    void BuildEditButtons();
    void BuildPalette();
    void BuildCalcPage(QWidget* page);
    // The centre of the drawing page: rulers around the view.
    QWidget* BuildRulers();
    void BuildPreviewPage(QWidget* page);
    void BuildFormMenu();
    // The size boxes' tiled picture, or nothing after a message.
    std::optional<Picture32> PreviewPicture();
    QWidget* BuildLayerPanel();
    void BuildReplaceColorButton();
    void BuildSumPage(QWidget* page);
    // The colour-mapping dialog over area of the current layer (wholePalette:
    // every palette colour may be proposed); on OK one edit step writes the
    // mapped colours back.
    void ReplaceColors(PixelRect area);
    // After a command that removed layers: with one left, the arrow tool.
    void LayersRemoved();
    bool FormCloseQuery();
    void FormClose();

    // What the document reports.
    void selectionChanged(bool finished) override;
    void modifiedChanged() override;
    void pictureChanged(std::optional<PixelRect> area) override;
    void pictureReplaced() override;
    void currentLayerChanged() override;
    // Redraws the layer thumbnails once the current event is over.
    void ScheduleThumbnails();

    // Tools and mouse (edit_graph_tools.cpp).
    void RestoreShapeArea();
    void DrawShape(QPoint from, QPoint to);
    void ImageViewMouseDown(QPoint pt, Qt::MouseButton button, Qt::KeyboardModifiers mods);
    void ImageViewMouseMove(QPoint pt, Qt::MouseButtons buttons, Qt::KeyboardModifiers mods);
    void ImageViewMouseUp(QPoint pt, Qt::MouseButton button, Qt::KeyboardModifiers mods);
    void ImageViewSelectionChange();
    void DrawText(int x, int y, QRgb color);
    void SetColors(QRgb fg, QRgb bg);
    void mvColorPalette1SelColorChange(int index, Qt::KeyboardModifiers mods);

    // The clipboard's picture into the selection (PasteSpecial,
    // PasteTransparent); a picture beyond the pattern limits is refused.
    void PasteClipboard(PasteMode mode, QRgb key);
    // Puts a command's new picture in place of the current layer in one
    // edit step and shows its size; shows the refusal instead. True when
    // the picture was taken.
    bool TakeNewPicture(PictureResult result);
    // The selection rectangle of a row or column command: none in a
    // read-only view, in the repeat view or without a selection (then
    // missing, when given, is shown).
    std::optional<PixelRect> RowColumnRect(const char* missing);
    void DeleteSelected(bool columns);

    EditorFrame* frame_;
    PatternDocument doc_;
    int pictureId_ = -1;
    int face_ = 0;
    QString name_;
    int tool_ = ToolNone;
    int panTool_ = ToolNone;
    bool readOnly_ = false;
    bool showCross_ = true;
    bool drawing_ = false;
    QPoint press_, end_;
    bool shown_ = false;
    QRgb fg_ = qRgb(0, 0, 0), bg_ = qRgb(255, 255, 255);
    QRgb drawColor_ = 0;
    Pen pen_;
    int penWidth_ = 1;
    PenStyle penStyle_ = PenStyle::Solid;
    std::unique_ptr<PenStroke> stroke_;
    std::mt19937 spray_{std::random_device{}()};
    QActionGroup* toolGroup_ = nullptr;
    FullScreenSwitch* fullScreen_ = nullptr;
    QMenu* formMenu_ = nullptr;
    // The folder the preview was last exported to, where the next export's
    // dialog opens.
    QString exportFolder_;
    // What the preview page shows.
    PatternDocument previewDoc_;
    // The colour count of panel 5, computed once per picture revision and
    // not while a stroke is drawn (it reads every pixel).
    uint64_t countedRevision_ = UINT64_MAX;
    size_t colorCount_ = 0;
    bool countPending_ = false;
    bool thumbnailsPending_ = false;
};

template <class F>
void TfrmEditGraph::Guarded(F&& work) {
    // A command that failed leaves no stroke half drawn.
    if (!RunGuarded(std::forward<F>(work))) {
        drawing_ = false;
        stroke_.reset();
    }
}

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
