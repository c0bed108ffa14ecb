// ImportCommands: the imports of pictures, WAC, jacquard and yarn-change
// files.
#include "shell/import_commands.h"

#include "core/app/lib_node.h"
#include "core/app/open_rules.h"
#include "core/base/ui.h"
#include "core/machine/mvk_format.h"
#include "core/machine/mvz_format.h"
#include "core/machine/wac_format.h"
#include "editor/display_text.h"
#include "editor/edit_graph.h"
#include "editor/editor_frame.h"
#include "editor/file_dialog.h"
#include "shell/library_tree.h"
#include "shell/library_tree_model.h"
#include "shell/mdi_children.h"
#include "shell/new_pattern_store.h"
#include "shell/picture_file.h"
#include "shell/thumb_frame.h"

#include <QWidget>

namespace tav {

namespace {
std::string Std(const QString& s) { return s.toStdString(); }
} // namespace

// frame, thumbs, tree and store are kept as references, so they must outlive this object; the
// QObject parent is window, which deletes it.
ImportCommands::ImportCommands(EditorFrame& frame, ThumbFrame& thumbs, const LibraryTree& tree, NewPatternStore& store,
                               std::function<void(const QString&)> openJacquard, QWidget* window)
    : QObject(window), frame_(frame), thumbs_(thumbs), tree_(tree), store_(store),
      openJacquard_(std::move(openJacquard)), window_(window) {}

QString ImportCommands::AskImportFile(ImportKind kind) {
    // Busy gives the same empty string as a cancel, and every caller tests isEmpty, so a command
    // started meanwhile does nothing.
    if (IsBusy()) return {};
    switch (kind) {
    case ImportKind::Picture:
        // The picture filter comes from the frame, so the offered formats follow what the frame
        // can load.
        return AskFileName(window_, {.name = "OpenPictureDialog1", .filter = frame_.PictureFileFilter()});
    case ImportKind::Wac:
        return AskFileName(window_, {.name = "OpenDialog1", .filter = U("所有文件(*)")});
    case ImportKind::Jacquard:
        return AskFileName(window_, {.name = "OpenDialog1", .filter = U("编辑文件(*.mvk);;所有文件(*)"), .suffix = "mvk"});
    case ImportKind::YarnChange:
        return AskFileName(window_, {.name = "OpenDialog1", .filter = U("自动间花型(*.mvz)")});
    }
    // Only reached by a value outside the enumerators.
    return {};
}

std::optional<Bitmap> ImportCommands::ReadGuarded(const std::function<std::optional<Bitmap>()>& read) {
    // The hold ends when read returns or throws; an exception from read reaches the caller.
    const BusyHold busy;
    return read();
}

// ---- Pictures -----------------------------------------------------------------------

bool ImportCommands::LoadAndMapPicture(const QString& file, Bitmap& mapped) {
    // The outer hold covers both the load and the mapping dialog; the inner guard below ends when
    // the load does, before ShowFilterColor runs.
    const BusyHold held;
    QImage picture;
    {
        const BusyGuard busy;
        picture = frame_.LoadPictureFile(file);
    }
    // The mapping's answer is the result; a picture the load could not read is passed to it as it
    // came.
    return frame_.ShowFilterColor(picture, false, mapped);
}

int ImportCommands::ImportPicture(const QString& file) {
    Bitmap mapped;
    try {
        // Only a std::exception is caught here; anything else leaves the import.
        if (!LoadAndMapPicture(file, mapped)) return -1;
    } catch (const std::exception& e) {
        // An unreadable picture ends the import without a word to the
        // designer; the log keeps why.
        qCWarning(lcImport).noquote() << "import of" << file << "failed:" << QString::fromUtf8(e.what());
        return -1;
    }
    // StoreNewPattern's id, or its -1, is the result unchanged.
    return store_.StoreNewPattern(PatternNameOfFile(Std(file)), mapped);
}

bool ImportCommands::ImportPictureInto(const QString& file, int pictureId, bool back) {
    Bitmap mapped;
    try {
        // StoreFace is tried only after a confirmed mapping; either failing gives false before any
        // editor is touched.
        if (!LoadAndMapPicture(file, mapped) || !store_.StoreFace(pictureId, back, mapped)) return false;
    } catch (const std::exception& e) {
        qCWarning(lcImport).noquote() << "import of" << file << "failed:" << QString::fromUtf8(e.what());
        return false;
    }
    // An open editor of the face would otherwise write its old picture
    // back over the imported one.
    if (TfrmEditGraph* editor = FindEditor(*frame_.MdiArea(), pictureId, back ? 1 : 0))
        editor->ReplaceByStoredFace(mapped);
    return true;
}

void ImportCommands::muImportPicClick() {
    const QString file = AskImportFile(ImportKind::Picture);
    if (!file.isEmpty()) ImportPicture(file);
}

void ImportCommands::I1Click() {
    const TLibNodeData* d = tree_.Model()->Record(tree_.SelectedNode());
    // Anything but a pattern, front or back node with a nonzero id is ignored; a pattern node
    // takes its front face.
    if (!d || d->Id == 0 || (d->Kind != kNodePattern && d->Kind != kNodeFront && d->Kind != kNodeBack)) return;
    // The tree may be rebuilt while the dialogs run: keep the values.
    const int id = d->Id;
    // E.g. a back node of pattern 7 gives id 7 and face 1: the picture goes into the back, which
    // then opens.
    const int face = d->Kind == kNodeBack ? 1 : 0;
    const QString file = AskImportFile(ImportKind::Picture);
    // The face is opened only after a successful import.
    if (!file.isEmpty() && ImportPictureInto(file, id, face == 1)) thumbs_.OpenPattern(id, face);
}

// ---- Patterns read as they are ---------------------------------------------------------

bool ImportCommands::ImportWacFile(const QString& file, int mode) {
    const std::optional<Bitmap> picture = ReadGuarded([&] { return ReadWacFile(Std(file), mode, false); });
    // True needs both a picture and an id other than -1; a reader that gives no picture stores
    // nothing.
    return picture && store_.StoreNewPattern(PatternNameOfFile(Std(file)), *picture) != -1;
}

void ImportCommands::ViewWacFile(const QString& file) {
    // The view always reads the decomposition, whatever mode an import would use.
    OpenFreeView(ReadGuarded([&] { return ReadWacFile(Std(file), kWacDecomposition, false); }));
}

void ImportCommands::OpenFreeView(std::optional<Bitmap> picture) {
    // Nothing is stored: the picture only goes into the editor, shared as a const Bitmap.
    if (picture) OpenPatternEditor(&frame_, -1, 0, std::make_shared<const Bitmap>(std::move(*picture)), true);
}

void ImportCommands::ImportFileAsPattern(ImportKind kind,
                                         const std::function<std::optional<Bitmap>(const std::string&)>& read,
                                         bool temporaryLibrary) {
    const QString file = AskImportFile(kind);
    if (file.isEmpty()) return;
    const std::optional<Bitmap> picture = ReadGuarded([&] { return read(Std(file)); });
    // StoreNewPattern's result is not checked here, unlike in ImportWacFile.
    if (picture) store_.StoreNewPattern(PatternNameOfFile(Std(file)), *picture, temporaryLibrary);
}

void ImportCommands::muImportWacClick() {
    const QString file = AskImportFile(ImportKind::Wac);
    // The drawing, where WACW1Click reads the decomposition of the same kind of file.
    if (!file.isEmpty()) ImportWacFile(file, kWacDrawing);
}

void ImportCommands::WACW1Click() {
    const QString file = AskImportFile(ImportKind::Wac);
    if (!file.isEmpty()) ImportWacFile(file, kWacDecomposition);
}

void ImportCommands::WACA1Click() {
    const QString file = AskImportFile(ImportKind::Wac);
    if (!file.isEmpty()) ViewWacFile(file);
}

// ---- Jacquard files ----------------------------------------------------------------------

void ImportCommands::N19Click() {
    // Reads with the picture flag set, the same reading as V2Click's view, and stores into the
    // open library only.
    ImportFileAsPattern(ImportKind::Jacquard, [](const std::string& f) { return LoadMvkFile(f, true, false); }, false);
}

void ImportCommands::ViewJacquardFile(bool picture) {
    const QString file = AskImportFile(ImportKind::Jacquard);
    // picture is LoadMvkFile's second argument: true for V2Click's picture, false for
    // muOpenDivFileClick's pass rows.
    if (!file.isEmpty()) OpenFreeView(ReadGuarded([&] { return LoadMvkFile(Std(file), picture, false); }));
}

void ImportCommands::V2Click() { ViewJacquardFile(true); }

void ImportCommands::muOpenDivFileClick() { ViewJacquardFile(false); }

void ImportCommands::MVKK1Click() {
    const QString file = AskImportFile(ImportKind::Jacquard);
    // Nothing is read or held busy here; the file name goes as chosen to the receiver given to the
    // constructor.
    if (!file.isEmpty()) openJacquard_(file);
}

// ---- Yarn-change files --------------------------------------------------------------------

void ImportCommands::muImportZyjClick() {
    // A file the reader refuses gives nothing, without a word; with no
    // library open a temporary one takes the pattern.
    ImportFileAsPattern(ImportKind::YarnChange, [](const std::string& f) { return ReadMvzFile(f); }, true);
}

} // namespace tav
