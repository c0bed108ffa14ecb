// TfrmMain: the imports. Picture files become patterns (or a face of one)
// through the colour mapping; WAC, jacquard and yarn-change files become
// patterns (WAC and jacquard files also read-only views) as they are, their
// pixels being colour numbers already; a jacquard file also opens in the
// stitch editor.
//
// While a file is read or its colours mapped, events are let through (the
// readers' message boxes, the mapping dialog, the readers' pauses): an
// ImportState::Guard then keeps the library and the window open and holds off
// every other import until the reading is over.
#include "shell/main.h"

#include "core/app/lib_node.h"
#include "core/app/open_rules.h"
#include "core/base/ui.h"
#include "core/library/tdm.h"
#include "core/machine/mvk_format.h"
#include "core/machine/mvz_format.h"
#include "core/machine/wac_format.h"
#include "editor/display_text.h"
#include "editor/edit_graph.h"
#include "editor/file_dialog.h"
#include "shell/filter_color.h"
#include "shell/import_state.h"
#include "shell/library_tree_model.h"
#include "shell/new_pattern_store.h"
#include "shell/picture_file.h"

#include <QAction>
#include <QTreeView>

namespace tav {

namespace {
std::string Std(const QString& s) { return s.toStdString(); }
} // namespace

QString TfrmMain::AskImportFile(ImportKind kind) {
    if (IsImporting()) return {};
    switch (kind) {
    case ImportKind::Picture:
        return AskFileName(this, {.name = "OpenPictureDialog1", .filter = PictureFileFilter()});
    case ImportKind::Wac:
        return AskFileName(this, {.name = "OpenDialog1", .filter = U("所有文件(*)")});
    case ImportKind::Jacquard:
        return AskFileName(this, {.name = "OpenDialog1", .filter = U("编辑文件(*.mvk);;所有文件(*)"), .suffix = "mvk"});
    case ImportKind::YarnChange:
        return AskFileName(this, {.name = "OpenDialog1", .filter = U("自动间花型(*.mvz)")});
    }
    return {};
}

std::optional<Bitmap> TfrmMain::ReadGuarded(const std::function<std::optional<Bitmap>()>& read) {
    const ImportState::Guard guard(*importState_);
    return read();
}

// ---- Pictures -----------------------------------------------------------------------

QString TfrmMain::PictureFileFilter() { return tav::PictureFileFilter(); }

QImage TfrmMain::LoadPictureFile(const QString& path) { return tav::LoadPictureFile(path); }

bool TfrmMain::ShowFilterColor(const QImage& picture, bool wholePalette, Bitmap& result) {
    const ImportState::Guard guard(*importState_);
    return tav::ShowFilterColor(picture, wholePalette, result, this);
}

bool TfrmMain::LoadAndMapPicture(const QString& file, Bitmap& mapped) {
    const ImportState::Guard guard(*importState_);
    QImage picture;
    {
        const BusyGuard busy;
        picture = LoadPictureFile(file);
    }
    return ShowFilterColor(picture, false, mapped);
}

int TfrmMain::ImportPicture(const QString& file) {
    Bitmap mapped;
    try {
        if (!LoadAndMapPicture(file, mapped)) return -1;
    } catch (const std::exception& e) {
        // An unreadable picture ends the import without a word to the
        // designer; the log keeps why.
        qCWarning(lcImport).noquote() << "import of" << file << "failed:" << QString::fromUtf8(e.what());
        return -1;
    }
    return store_->StoreNewPattern(PatternNameOfFile(Std(file)), mapped);
}

bool TfrmMain::ImportPictureInto(const QString& file, int pictureId, bool back) {
    Bitmap mapped;
    try {
        if (!LoadAndMapPicture(file, mapped)) return false;
        if (DM.SavePicture(-1, pictureId, back, "", &mapped) != pictureId) {
            ShowWriteFailure(kMsgSaveFailed, MB_OK_);
            return false;
        }
    } catch (const std::exception& e) {
        qCWarning(lcImport).noquote() << "import of" << file << "failed:" << QString::fromUtf8(e.what());
        return false;
    }
    // An open editor of the face would otherwise write its old picture
    // back over the imported one.
    if (TfrmEditGraph* editor = FindEditor(pictureId, back ? 1 : 0)) editor->ReplaceByStoredFace(mapped);
    return true;
}

void TfrmMain::muImportPicClick() {
    const QString file = AskImportFile(ImportKind::Picture);
    if (!file.isEmpty()) ImportPicture(file);
}

void TfrmMain::I1Click() {
    const TLibNodeData* d = TreeModel()->Record(SelectedNode());
    if (!d || d->Id == 0 || (d->Kind != kNodePattern && d->Kind != kNodeFront && d->Kind != kNodeBack)) return;
    // The tree may be rebuilt while the dialogs run: keep the values.
    const int id = d->Id;
    const int face = d->Kind == kNodeBack ? 1 : 0;
    const QString file = AskImportFile(ImportKind::Picture);
    if (!file.isEmpty() && ImportPictureInto(file, id, face == 1)) OpenPattern(id, face);
}

// ---- Patterns read as they are ---------------------------------------------------------

bool TfrmMain::ImportWacFile(const QString& file, int mode) {
    const std::optional<Bitmap> picture = ReadGuarded([&] { return ReadWacFile(Std(file), mode, false); });
    return picture && store_->StoreNewPattern(PatternNameOfFile(Std(file)), *picture) != -1;
}

void TfrmMain::ViewWacFile(const QString& file) {
    OpenFreeView(ReadGuarded([&] { return ReadWacFile(Std(file), kWacDecomposition, false); }));
}

void TfrmMain::OpenFreeView(std::optional<Bitmap> picture) {
    if (picture) OpenPatternEditor(this, -1, 0, std::make_shared<const Bitmap>(std::move(*picture)), true);
}

void TfrmMain::ImportFileAsPattern(ImportKind kind,
                                   const std::function<std::optional<Bitmap>(const std::string&)>& read,
                                   bool temporaryLibrary) {
    const QString file = AskImportFile(kind);
    if (file.isEmpty()) return;
    const std::optional<Bitmap> picture = ReadGuarded([&] { return read(Std(file)); });
    if (picture) store_->StoreNewPattern(PatternNameOfFile(Std(file)), *picture, temporaryLibrary);
}

void TfrmMain::muImportWacClick() {
    const QString file = AskImportFile(ImportKind::Wac);
    if (!file.isEmpty()) ImportWacFile(file, kWacDrawing);
}

void TfrmMain::WACW1Click() {
    const QString file = AskImportFile(ImportKind::Wac);
    if (!file.isEmpty()) ImportWacFile(file, kWacDecomposition);
}

void TfrmMain::WACA1Click() {
    const QString file = AskImportFile(ImportKind::Wac);
    if (!file.isEmpty()) ViewWacFile(file);
}

// ---- Jacquard files ----------------------------------------------------------------------

void TfrmMain::N19Click() {
    ImportFileAsPattern(ImportKind::Jacquard, [](const std::string& f) { return LoadMvkFile(f, true, false); }, false);
}

void TfrmMain::ViewJacquardFile(bool picture) {
    const QString file = AskImportFile(ImportKind::Jacquard);
    if (!file.isEmpty()) OpenFreeView(ReadGuarded([&] { return LoadMvkFile(Std(file), picture, false); }));
}

void TfrmMain::V2Click() { ViewJacquardFile(true); }

void TfrmMain::muOpenDivFileClick() { ViewJacquardFile(false); }

void TfrmMain::MVKK1Click() {
    const QString file = AskImportFile(ImportKind::Jacquard);
    if (!file.isEmpty()) OpenJacquardFile(file);
}

// ---- Yarn-change files --------------------------------------------------------------------

void TfrmMain::muImportZyjClick() {
    // A file the reader refuses gives nothing, without a word; with no
    // library open a temporary one takes the pattern.
    ImportFileAsPattern(ImportKind::YarnChange, [](const std::string& f) { return ReadMvzFile(f); }, true);
}

} // namespace tav
