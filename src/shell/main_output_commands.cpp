// TfrmMain: the commands that open the machine-output windows: the output
// settings of the selected pattern, its export window, the stitch editor
// for jacquard files from start-up, a later start or a drop, and the first
// exporter's dialog that an editor's yarn arrangement page runs.
#include "shell/main.h"

#include "core/app/lib_node.h"
#include "core/base/ui.h"
#include "editor/edit_graph.h"
#include "output/export_data.h"
#include "output/export_doc.h"
#include "output/export_setup.h"
#include "output/mvk_edit.h"
#include "shell/library_tree_model.h"

#include <QAction>
#include <QMdiArea>
#include <QMdiSubWindow>

namespace tav {

TfrmEditGraph* TfrmMain::FindEditor(int pictureId, int face) const {
    for (QMdiSubWindow* s : mdiArea_->subWindowList())
        if (auto* e = qobject_cast<TfrmEditGraph*>(s->widget()))
            if (e->GetPictureId() == pictureId && e->GetSide() == face) return e;
    return nullptr;
}

void TfrmMain::OpenJacquardFile(const QString& path) {
    emit JacquardFileRequested(path);
    OpenMvkEditor(*this, path);
}

void TfrmMain::N12Click() {
    const TLibNodeData* rec = TreeModel()->Record(SelectedNode());
    if (!rec || rec->Kind != kNodePattern || rec->Id <= 0) return;
    OpenExportSetup(*this, rec->Id);
}

void TfrmMain::pmExportClick() {
    int id = -1, face = 0;
    if (GetSelectedPicture(id, face)) ExportPattern(id, FindEditor(id, 0));
}

void TfrmMain::tbExportFileClick() {
    // An active editor of a library pattern names the pattern, whichever
    // face it shows.
    auto* editor = ActiveChild<TfrmEditGraph>();
    if (editor && editor->GetPictureId() != -1) ExportPattern(editor->GetPictureId(), editor);
    else pmExportClick();
}

void TfrmMain::ExportPattern(int id, TfrmEditGraph* editor) {
    // The export reads the stored faces: a save that failed (and said so)
    // stops it.
    if (editor && editor->IsModified() &&
        ShowMsg("图形已经被修改,是否保存?", kCaptionInfo, MB_YESNO_QUESTION) == ID_YES && !editor->SaveOrReport())
        return;
    tav::OpenExportDoc(*this, id);
}

bool TfrmMain::RunFirstExporter(const Bitmap& picture, ByteBuffer& file, std::vector<std::string>& yarnText) {
    return tav::RunFirstExporter(this, picture, file, yarnText);
}

} // namespace tav
