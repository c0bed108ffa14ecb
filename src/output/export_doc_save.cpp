// The save command of the export window: the file name, the overwrite
// question, the core's writer, and the stitch editor on the written file.
#include "output/export_doc.h"

#include "core/base/ui.h"
#include "editor/child_window.h"
#include "editor/display_text.h"
#include "editor/editor_frame.h"
#include "editor/file_dialog.h"
#include "output/grid_cells.h"
#include "output/mvk_edit.h"

#include <QProgressBar>

namespace tav {

TExportJob TfrmExportDoc::MakeJob() const {
    TAreaSettings settings;
    for (int a = 0; a < kAreaCount; ++a) settings[size_t(a)] = ReadColorSettings(a);
    return MakeExportJob(*source_, settings, ReadOptions());
}

void TfrmExportDoc::BitBtn1Click() {
    if (c_.busy || !source_) return;
    // The window asks its own overwrite question below; the dialog does not.
    const QString path = AskFileName(this, {.name = "SaveDialog1",
                                            .filter = U("提花文件(*.mvk);;调线文件(*.mvz);;所有文件(*.*)"),
                                            .save = true,
                                            .suffix = "mvk",
                                            .offered = QString::fromStdString(source_->name) + ".mvk",
                                            .confirmOverwrite = false,
                                            .caption = U("保存")});
    if (path.isEmpty() || !ConfirmOverwrite(path)) return;

    c_.ProgressBar1->setVisible(true);
    const bool written = RunWhileBusy([this](bool busy) { SetBusy(busy); }, [&] {
        TExportJob job = MakeJob();
        job.progress = [this](int position, int maximum) {
            c_.ProgressBar1->setMaximum(maximum);
            c_.ProgressBar1->setValue(position);
        };
        return SaveJacquardFile(job, path.toStdString());
    });
    if (!written) return;

    // The window is done: its faces, streams and picture go before the
    // stitch editor takes as much memory again for the written file.
    source_.reset();
    shownFace_.SetPicture({});
    ChildFrame& frame = frame_;
    CloseMdiChild(this);
    OpenMvkEditor(frame, path);
}

} // namespace tav
