#include "shell/output_commands.h"

#include "core/app/lib_node.h"
#include "core/base/ui.h"
#include "editor/edit_graph.h"
#include "editor/editor_frame.h"
#include "output/export_doc.h"
#include "output/export_setup.h"
#include "shell/library_tree.h"
#include "shell/library_tree_model.h"
#include "shell/mdi_children.h"

namespace tav {

OutputCommands::OutputCommands(const LibraryTree& tree, ChildFrame& frame, QObject* parent)
    : QObject(parent), tree_(tree), frame_(frame) {}

void OutputCommands::N12Click() {
    const TLibNodeData* rec = tree_.Model()->Record(tree_.SelectedNode());
    if (!rec || rec->Kind != kNodePattern || rec->Id <= 0) return;
    OpenExportSetup(frame_, rec->Id);
}

void OutputCommands::pmExportClick() {
    int id = -1, face = 0;
    if (tree_.GetSelectedPicture(id, face)) ExportPattern(id, FindEditor(*frame_.MdiArea(), id, 0));
}

void OutputCommands::tbExportFileClick() {
    // An active editor of a library pattern names the pattern, whichever
    // face it shows.
    auto* editor = ActiveMdiChild<TfrmEditGraph>(*frame_.MdiArea());
    if (editor && editor->GetPictureId() != -1) ExportPattern(editor->GetPictureId(), editor);
    else pmExportClick();
}

void OutputCommands::ExportPattern(int id, TfrmEditGraph* editor) {
    // The export reads the stored faces: a save that failed (and said so)
    // stops it.
    if (editor && editor->IsModified() &&
        ShowMsg("图形已经被修改,是否保存?", kCaptionInfo, MB_YESNO_QUESTION) == ID_YES && !editor->SaveOrReport())
        return;
    OpenExportDoc(frame_, id);
}

} // namespace tav
