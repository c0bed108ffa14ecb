#pragma once
// TfrmExportDoc "分解处理": turns a library pattern into a jacquard file.
// It reads the pattern's stored faces and group records, lists the colours
// of each area (A..D and the back face "底面") in a grid where the designer
// sets how each colour is knitted, holds the options of the decomposition,
// and on "保存(&E)" writes the file through the core's writer and opens it
// in the stitch editor. Nothing set here is stored: each window starts from
// the defaults.
//
// The grids show the core's TColorGrid rows; every edit is written straight
// back into them, and the settings blocks, options and job the writer reads
// are built from them and from the option controls only.

#include "core/machine/color_settings.h"
#include "core/machine/export_options.h"
#include "core/machine/export_source.h"
#include "core/paint/pattern_document.h"
#include "output/export_controls.h"

#include <QWidget>
#include <array>
#include <optional>

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QSpinBox;

namespace tav {

class ChildFrame;
class PixelView;

class TfrmExportDoc : public QWidget {
    Q_OBJECT
public:
    explicit TfrmExportDoc(ChildFrame& frame, QWidget* parent = nullptr);
    ~TfrmExportDoc() override;

    // Loads the export's source (LoadExportFaces, LoadExportStreams) and
    // fills the grids. False when the front face does not load
    // ("无法打开当前选中的图形!" shown). Core errors are let through to the
    // caller.
    bool LoadPicture(int pictureId);

    // The colour settings block of an area's grid, with the current 调线模式.
    TColorSettings ReadColorSettings(int area) const;
    // The options as the controls show them.
    TExportOptions ReadOptions() const;
    // Everything the writer needs, as the window stands (MakeExportJob of
    // the loaded source, the grids and the options).
    TExportJob MakeJob() const;

    // While a load or a save runs, the window refuses to close and a
    // second export does not start.
    bool IsBusy() const { return c_.busy; }
    static bool AnyBusy();

    const std::array<TColorGrid, kAreaCount>& Grids() const { return grids_; }
    QTableWidget* Grid(int area) const { return c_.grids[size_t(area)]; }
    int PictureId() const { return pictureId_; }

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    // Handlers, connected through ConnectCommand (editor/child_window.h).
    // 添加 >>: a colour number picked in 选择颜色号 becomes a new row of the
    // shown area's grid (none twice).
    void SpeedButton1Click();
    // 调线模式 and 全部显示: the grids filled again; 1:1分解 only without
    // 调线模式.
    void cbEnableFeedClick();
    // 毛绒专用: its chooser shown, at its first item.
    void cbMaoRongClick();
    // 双面模式, 分离式, 插入固定行 and 底面: the back area's page and the
    // interleaving controls follow.
    void cbDoubleClick();
    // 模式1 .. 模式3: the row counts can be typed under 模式3 only.
    void rbDoubleMode3Click();
    // 集圈 and 优化: the tuck interval and 优化 enabled with 集圈.
    void cbUseBNeeSelClick();
    // The area page shown: the view shows the back face on 底面, else the
    // front.
    void AdvOfficePager1Change(int page);
    // 保存(&E): asks for the file, writes it through the core's writer, then
    // closes the window and opens the file in the stitch editor.
    void BitBtn1Click();

    void BuildLayout();
    QWidget* BuildOptions();
    void FillAllColorGrids();
    void RenderGrid(int area);
    void OnGridItemChanged(int area, int row, int col);
    void ShowFace(bool back);
    void ShowFacePicture(Picture32 picture, bool back);
    void SetBusy(bool busy);

    ChildFrame& frame_;
    int pictureId_ = -1;
    // Empty before loading and once the file is written.
    std::optional<TExportSource> source_;
    std::array<TColorGrid, kAreaCount> grids_;
    std::array<bool, kAreaCount> areaHasColors_{};
    PatternDocument shownFace_; // the face the view shows
    bool showingBack_ = false;
    ExportControls c_;

    PixelView* ImageView_ = nullptr;
    QPushButton* SpeedButton1_ = nullptr; // 添加 >>
    QCheckBox* cbShowAll_ = nullptr;
    QCheckBox* cbEnableFeed_ = nullptr;
    QCheckBox* cbMaoRong_ = nullptr;
    QComboBox* cmbMaoRong_ = nullptr;
    QCheckBox* cbGroupOut_ = nullptr;
    QWidget* options_ = nullptr;
    QCheckBox* cbUseBNeeSel_ = nullptr;
    QSpinBox* edtOptimizationValue_ = nullptr;
    QLabel* lbTuckSpace_ = nullptr;
    QCheckBox* cbTouchOpt_ = nullptr;
    QCheckBox* cbLaJiaEnabled_ = nullptr;
    QSpinBox* edtLaJiaSpace_ = nullptr;
    QCheckBox* cbEmbImage_ = nullptr;
    QCheckBox* cbExportOrg_ = nullptr;
    QCheckBox* cbFeedInfo_ = nullptr;
    QCheckBox* cbDoubleDiv_ = nullptr;
    QSpinBox* edInsertOffset_ = nullptr;
};

// Opens the export window of a pattern in the frame's MDI area and loads
// it; the window closes again when loading fails (a core error is shown
// in the error box). Refused with a message while another export window
// is loading or saving. Returns the window, or nullptr.
TfrmExportDoc* OpenExportDoc(ChildFrame& frame, int pictureId);

} // namespace tav
