// The export of the first exporter's dialog: the options, tables and job
// read from the window, the save dialog and the overwrite question, the
// core's writer, and the read-only view of the written file.
#include "output/export_data.h"

#include "core/base/file_io.h"
#include "core/base/ui.h"
#include "core/library/tdm.h"
#include "core/machine/mvk_format.h"
#include "core/machine/mvk_layout1_writer.h"
#include "editor/child_window.h"
#include "editor/display_text.h"
#include "editor/edit_graph.h"
#include "editor/file_dialog.h"
#include "output/grid_cells.h"

#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QProgressBar>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>

namespace tav {

TFirstExportOptions TfrmExportData::ReadOptions() const {
    TFirstExportOptions o;
    o.yarnChange = cbEnableFeed_->isChecked();
    o.fixedCount = cbAllColorTh_->isChecked();
    o.fixColorCount = edtFixColorCount_->value();
    o.dropFloatRows = cbCleanAllNone_->isChecked();
    o.dropTuckRows = cbCleanAllTuck_->isChecked();
    o.even = cbOneColorTuck_->isChecked();
    o.hangLines = cbDxEnabled_->isChecked();
    o.tuckFloat = cbUseBNeeSel_->isChecked();
    o.tuckLimit = edtOptimizationValue_->value();
    o.maxHeight = edMaxHeight_->value();
    o.doubleFaced = c_.cbDouble->isChecked();
    ReadExportControls(c_, o);
    o.exportYarnData = cbExportDxData_->isChecked();
    o.dxOptimization = edtDxOptimizationValue_->value();
    o.bigEndian = cbDataType_->isChecked();
    return o;
}

TFirstExportJob TfrmExportData::MakeJob(const std::array<TGroupTable, kGroupGridCount>& tables) const {
    TFirstExportJob job;
    job.front = numbers_.get();
    job.options = ReadOptions();
    job.tables = tables;
    job.groups = groups_;
    job.analysis = analysis_;
    return job;
}

bool TfrmExportData::WriteYarnChangeText(std::vector<std::string>& lines) {
    if (!numbers_) return false;
    std::array<TGroupTable, kGroupGridCount> tables;
    if (const std::string refusal = ReadTables(tables); !refusal.empty()) {
        ShowMsg(refusal, kCaptionWarning, MB_EXCLAMATION);
        return false;
    }
    return tav::WriteYarnChangeText(MakeJob(tables), lines);
}

void TfrmExportData::SetBusy(bool busy) {
    c_.busy = busy;
    // The options a running export reads stay as they are until it ends;
    // the buttons sit in Panel2 and rest with it.
    for (QWidget* w : std::initializer_list<QWidget*>{c_.AdvOfficePager1, findChild<QWidget*>("Panel5"),
                                                      findChild<QWidget*>("Panel2")})
        w->setEnabled(!busy);
}

void TfrmExportData::reject() {
    if (c_.busy) return;   // closing waits for the export
    QDialog::reject();
}

QString TfrmExportData::AskFileName(bool yarnFile) {
    // The window asks its own overwrite question below; the dialog does not.
    QString path = tav::AskFileName(
        this, {.name = "SaveDialog1",
               .filter = yarnFile ? U("调线文件(*.mvz);;所有文件(*.*)") : U("提花文件(*.mvk);;调线文件(*.mvz);;所有文件(*.*)"),
               .save = true,
               .suffix = yarnFile ? "mvz" : "mvk",
               .offered = QString::fromStdString(DM.GetPictureName(pictureId_)),
               .confirmOverwrite = false});
    if (path.isEmpty()) return {};
    // A yarn-change file is written under the extension the controller
    // expects; the question is about the file that is then replaced.
    if (yarnFile) {
        const QFileInfo info(path);
        path = info.dir().filePath(info.completeBaseName() + ".MVZ");
    }
    return ConfirmOverwrite(path) ? path : QString();
}

void TfrmExportData::BitBtn1Click() {
    if (c_.busy || !numbers_ || !outStream_) return;
    // A grid cell that is no colour number stops the export before anything
    // is asked or changed.
    std::array<TGroupTable, kGroupGridCount> tables;
    if (const std::string refusal = ReadTables(tables); !refusal.empty()) {
        ShowMsg(refusal, kCaptionWarning, MB_EXCLAMATION);
        return;
    }
    const bool yarnFile = cbExportDxData_->isChecked();
    const QString path = AskFileName(yarnFile);
    if (path.isEmpty()) return;

    c_.ProgressBar1->setVisible(true);
    c_.ProgressBar1->setMaximum(numbers_->height);
    const bool written = RunWhileBusy([this](bool busy) { SetBusy(busy); }, [&] {
        TFirstExportJob job = MakeJob(tables);
        job.progress = [this](int position, int maximum) {
            c_.ProgressBar1->setMaximum(maximum);
            c_.ProgressBar1->setValue(position);
        };
        outStream_->clear();
        return ExportFirstFile(job, *outStream_);
    });
    if (!written) return;
    outStream_->seek(0);
    WriteFileAtomic(path.toStdString(), outStream_->span());
    accept();
    if (yarnFile) return;
    if (std::optional<Bitmap> rows = LoadMvkFile(path.toStdString(), false, false))
        OpenPatternEditor(frame_, -1, 0, std::make_shared<const Bitmap>(std::move(*rows)), true);
}

} // namespace tav
