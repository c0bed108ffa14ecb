// TfrmMain: opening a pattern's face in an editor (or a pattern's output
// settings from the tree).
#include "shell/main.h"

#include "core/base/ui.h"
#include "core/library/tdm.h"
#include "editor/background_work.h"
#include "editor/display_text.h"
#include "editor/edit_graph.h"
#include "output/export_setup.h"
#include "output/feeder_assign.h"
#include "shell/library_tree_model.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTreeView>

namespace tav {

void TfrmMain::TreeView1DblClick() {
    const TLibNodeData* d = TreeModel()->Record(treeView1_->currentIndex());
    if (!d || d->Id == 0) return;
    switch (d->Kind) {
    case kNodePattern:
    case kNodeFront: OpenPattern(d->Id, 0); break;
    case kNodeBack: OpenPattern(d->Id, 1); break;
    case kNodeFeeder: OpenFeederAssign(*this, d->Id); break;
    case kNodeParams: OpenExportSetup(*this, d->Id); break;
    default: break; // classes expand themselves on a double-click
    }
}

void TfrmMain::pmEditClick() { TreeView1DblClick(); }

void TfrmMain::OpenPattern(int pictureId, int face) {
    if (pictureId <= 0) return;
    if (TfrmEditGraph* ed = FindEditor(pictureId, face)) {
        auto* sub = qobject_cast<QMdiSubWindow*>(ed->parentWidget());
        // Brought forward, the editor does what its activation does, also
        // when it is the active one already.
        if (mdiArea_->activeSubWindow() == sub)
            ed->FormActivate();
        else
            mdiArea_->setActiveSubWindow(sub);
        return;
    }
    // A large face takes seconds to read and decode, and a library another
    // program holds keeps even the first read waiting: from opening the
    // connection on, that is done on the pool while the windows repaint. A
    // back face never stored opens blank, of the front face's size.
    std::optional<Bitmap> loaded;
    const std::string library = DM.ProjectFile();
    if (DM.IsProjectOpen()) {
        const TDM::SecondConnectionTarget target = DM.SecondConnection();
        RunInBackground(U("正在打开图形 ..."), [&] { loaded = LoadFaceToEdit(target.Open().get(), pictureId, face == 1); }, this);
    }
    // The editor belongs to the library open now: a face of another one
    // (were the library switched while it was read) is not shown as one of
    // this.
    if (!loaded || DM.ProjectFile() != library) {
        ShowMsg("无法打开图形!", kCaptionInfo, MB_OK_);
        return;
    }
    OpenPatternEditor(this, pictureId, face, std::make_shared<Bitmap>(std::move(*loaded)), false);
}

} // namespace tav
