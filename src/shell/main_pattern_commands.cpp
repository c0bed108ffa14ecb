// The main window's commands on a library pattern as a whole: opening a
// face in an editor (or a pattern's output settings from the tree), a new blank pattern, a copy, the clipboard's picture as
// a new pattern, and a face saved as a BMP file.
#include "shell/main.h"

#include "core/app/pattern_commands.h"
#include "core/base/ui.h"
#include "core/library/tdm.h"
#include "editor/bitmap_image.h"
#include "editor/child_window.h"
#include "editor/edit_graph.h"
#include "output/export_setup.h"
#include "output/feeder_assign.h"
#include "shell/library_tree_model.h"
#include "shell/new_graph.h"
#include "shell/save_picture.h"

#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMimeData>
#include <QTreeView>

#include <algorithm>

namespace tav {

void TfrmMain::TreeView1DblClick() {
    RunGuarded([this] {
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
    });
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
    auto b = std::make_shared<Bitmap>();
    bool loaded = DM.LoadFace(pictureId, face == 1, *b);
    // A back face never stored opens blank, of the front face's size.
    if (!loaded && face == 1) loaded = DM.LoadBlankFace(pictureId, *b);
    if (!loaded) {
        ShowMsg("无法打开图形!", kCaptionInfo, MB_OK_);
        return;
    }
    OpenPatternEditor(this, pictureId, face, std::move(b), false);
}

int TfrmMain::CreateBlankPicture(const QString& name, int height, int width) {
    if (!CheckNewPatternSize(width, height)) return -1;
    if (!DM.IsProjectOpen()) muNewProjectClick();
    if (!DM.IsProjectOpen()) return -1;
    // White as the library stores it: its palette colour number.
    Bitmap b = Bitmap::create(width, height, PixelFormat::pf8bit);
    std::fill(b.pixels.begin(), b.pixels.end(), uint8_t(PaletteIndexOf(MakeColor(255, 255, 255))));
    const int id = DM.SavePicture(GetClassId(treeView1_->currentIndex()), -1, false, name.toStdString(), &b);
    if (id == -1) ShowWriteFailure(kMsgSaveFailed, MB_OK_);
    return id;
}

void TfrmMain::muNewClick() {
    RunGuarded([this] {
        QString name;
        int height = 100, width = 100;
        if (!ShowNewGraphDialog(name, height, width) || width == 0 || height == 0) return;
        const int id = CreateBlankPicture(name, height, width);
        if (id == -1) return;
        AddPictureNode(id);
        OpenPattern(id, 0);
    });
}

void TfrmMain::muSaveAsCopyClick() {
    RunGuarded([this] {
        if (!treeView1_->currentIndex().isValid()) {
            ShowMsg("请选择一个具体的花型", kCaptionInfo, MB_EXCLAMATION);
            return;
        }
        int id = -1, face = 0;
        if (!GetSelectedPicture(id, face)) return;
        if (DM.CopyPicture(GetClassId(treeView1_->currentIndex()), id)) RefreshTree();
        else ShowWriteFailure("复制图形出错!", MB_EXCLAMATION);
    });
}

void TfrmMain::muPasteAsNewClick() {
    RunGuarded([this] {
        const QMimeData* mime = QApplication::clipboard()->mimeData();
        if (!mime || !mime->hasImage()) return;
        const QImage img = qvariant_cast<QImage>(mime->imageData());
        if (img.isNull() || !EnsureProjectOpen()) return;
        if (!CheckNewPatternSize(img.width(), img.height())) return;
        // The picture as the clipboard gives it: its colours are kept.
        const Bitmap b = ImageToBitmap(img);
        if (DM.SavePicture(GetClassId(treeView1_->currentIndex()), -1, false, "粘贴副本", &b) != -1) RefreshTree();
        else ShowWriteFailure(kMsgSaveFailed, MB_OK_);
    });
}

void TfrmMain::A3Click() {
    RunGuarded([this] {
        int id = -1, face = 0;
        if (!GetSelectedPicture(id, face)) return;
        SaveFaceAsPicture(this, id, face);
    });
}

} // namespace tav
