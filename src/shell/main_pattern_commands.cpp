// TfrmMain: opening a pattern's face in an editor (or a pattern's output
// settings from the tree), and storing a new pattern: the one way the
// pattern commands (PatternCommands) and the imports do it.
#include "shell/main.h"

#include "core/app/pattern_commands.h"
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
    if (DM.IsProjectOpen()) {
        const TDM::SecondConnectionTarget library = DM.SecondConnection();
        RunInBackground(U("正在打开图形 ..."), [&] { loaded = LoadFaceToEdit(library.Open().get(), pictureId, face == 1); }, this);
    }
    if (!loaded) {
        ShowMsg("无法打开图形!", kCaptionInfo, MB_OK_);
        return;
    }
    OpenPatternEditor(this, pictureId, face, std::make_shared<Bitmap>(std::move(*loaded)), false);
}

int TfrmMain::StorePicture(const std::string& name, const Bitmap& picture) {
    const int id = DM.SavePicture(GetClassId(treeView1_->currentIndex()), -1, false, name, &picture);
    if (id == -1) ShowWriteFailure(kMsgSaveFailed, MB_OK_);
    return id;
}

int TfrmMain::StoreNewPattern(const std::string& name, const Bitmap& picture, bool temporaryLibrary) {
    if (temporaryLibrary) EnsureProjectOpen();
    else if (!DM.IsProjectOpen()) muNewProjectClick();
    if (!DM.IsProjectOpen()) return -1;
    const int id = StorePicture(name, picture);
    if (id == -1) return -1;
    AddPictureNode(id);
    OpenPattern(id, 0);
    return id;
}

int TfrmMain::CreateBlankPicture(const QString& name, int height, int width) {
    if (!CheckNewPatternSize(width, height)) return -1;
    return StoreNewPattern(name.toStdString(), BlankFace(width, height));
}

} // namespace tav
