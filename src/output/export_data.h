#pragma once
// TfrmExportData "分解处理": the first exporter's decomposition dialog. It
// is given a picture and an empty stream (RunExport), analyses the
// picture's colours and rows, shows the group grids and the decomposition
// options, and on "导出(&E)" writes a layout-1 jacquard file through the
// core's writer into the stream and into the file the designer chose; the
// written file then opens in a read-only view. The yarn arrangement page
// of the pattern editor runs it (RunFirstExporter) and analyses the file.
//
// The grids show the core's TYarnGrid rows and every edit goes straight
// back into them; the options, tables and job the writer reads are built
// from them and from the controls only. Nothing set here is stored.

#include "core/base/byte_buffer.h"
#include "core/machine/first_export_decompose.h"
#include "core/paint/pattern_document.h"
#include "output/export_controls.h"

#include <QDialog>
#include <array>
#include <memory>

class QCheckBox;
class QLabel;
class QSpinBox;

namespace tav {

class EditorFrame;
class PixelView;

class TfrmExportData : public QDialog {
    Q_OBJECT
public:
    explicit TfrmExportData(EditorFrame* frame, QWidget* parent = nullptr);
    ~TfrmExportData() override;

    // Runs the dialog over bitmap (kept by the caller) with stream
    // receiving the file. False at once without a bitmap or a stream, and
    // after a message when the picture cannot be decomposed (a row of more
    // than 16 yarn colours, more than 64 colours); otherwise true exactly
    // when the designer exported a file, whose bytes then stand in stream
    // from position 0.
    bool RunExport(const Bitmap* bitmap, ByteBuffer* stream);
    // The text lines of the yarn-change commands of the picture with the
    // options as the dialog stands; false (lines unchanged) when the
    // decomposition fails.
    bool WriteYarnChangeText(std::vector<std::string>& lines);

    // The options as the controls show them.
    TFirstExportOptions ReadOptions() const;
    // The group tables of the five grids; "" or the message refusing a
    // colour cell that holds no colour number.
    std::string ReadTables(std::array<TGroupTable, kGroupGridCount>& tables) const;
    // Everything the writer needs with these tables.
    TFirstExportJob MakeJob(const std::array<TGroupTable, kGroupGridCount>& tables) const;

    const std::array<TYarnGrid, kGroupGridCount>& Grids() const { return grids_; }
    QTableWidget* Grid(int index) const { return c_.grids[size_t(index)]; }
    bool IsBusy() const { return c_.busy; }

protected:
    void showEvent(QShowEvent* e) override;
    void reject() override;

private:
    // Handlers, connected through ConnectCommand (editor/child_window.h).
    // 使用调线换色: 均匀 enabled with it, the group grids filled again.
    void cbEnableFeedClick();
    // 固定数: its count box enabled; 均匀 cleared and greyed.
    void cbAllColorThClick();
    // 集圈: its 间隔 and 均匀 enabled (均匀 cleared when off).
    void cbUseBNeeSelClick();
    // 直条 间隔: its interval box enabled.
    void cbDxEnabledClick();
    // 双面, 固定模 间隔 and 底面行数: the back grid's page and the
    // double-face controls follow 双面.
    void cbDoubleClick();
    // 模式1 .. 模式3: the row counts can be typed under 模式3 only.
    void rbDoubleMode3Click();
    // 生成调线数据: 优化阀门 and 模式 enabled with it.
    void cbExportDxDataClick();
    // 导出(&E): asks for the file, writes it through the core's writer and
    // opens a jacquard file (not a yarn-change file) in a read-only view.
    void BitBtn1Click();

    void BuildLayout();
    QWidget* BuildGeneralOptions();
    QWidget* BuildDecompositionOptions();
    void AnalyzeColors();
    void FillGroupColorGrids();
    void RenderGrid(int index);
    void OnGridItemChanged(int index, int row, int col);
    void SetBusy(bool busy);
    // The file name the designer chose, or "" when cancelled or not to be
    // overwritten.
    QString AskFileName(bool yarnFile);

    EditorFrame* frame_;
    const Bitmap* frontBitmap_ = nullptr;   // the caller's picture
    std::unique_ptr<Bitmap> numbers_;       // its colour numbers
    ByteBuffer* outStream_ = nullptr;
    int pictureId_ = -1;
    TColorAnalysis analysis_;
    std::vector<TGroupDef> groups_;
    std::array<TYarnGrid, kGroupGridCount> grids_;

    PatternDocument numbersPicture_; // the colour numbers, as the view shows them
    ExportControls c_;
    PixelView* ImageView_ = nullptr;
    QCheckBox* cbEnableFeed_ = nullptr;
    QCheckBox* cbAllColorTh_ = nullptr;
    QSpinBox* edtFixColorCount_ = nullptr;
    QCheckBox* cbCleanAllNone_ = nullptr;
    QCheckBox* cbCleanAllTuck_ = nullptr;
    QCheckBox* cbExportDxData_ = nullptr;
    QLabel* Label2_ = nullptr;
    QSpinBox* edtDxOptimizationValue_ = nullptr;
    QCheckBox* cbDataType_ = nullptr;
    QCheckBox* cbUseBNeeSel_ = nullptr;
    QLabel* Label1_ = nullptr;
    QSpinBox* edtOptimizationValue_ = nullptr;
    QCheckBox* cbOneColorTuck_ = nullptr;
    QCheckBox* cbDxEnabled_ = nullptr;
    QSpinBox* edtDxSpace_ = nullptr;
    QSpinBox* edMaxHeight_ = nullptr;
};

// The yarn arrangement page's road to the dialog: runs it over picture in
// the frame and, when the designer exported a file (whose bytes then stand
// in file), fills yarnText with the text lines of its yarn-change commands.
bool RunFirstExporter(EditorFrame* frame, const Bitmap& picture, ByteBuffer& file,
                      std::vector<std::string>& yarnText);

} // namespace tav
