/*
 * Stores new patterns and imported faces in the open library off the window's thread, then updates
 * the tree and opens the result. StoreNewPattern first makes sure a library is open, then stores
 * through StorePicture into the selected node's class, adds the tree node and opens the front
 * face. StoreFace uses the same Store path with an existing picture id.
 */
#include "shell/new_pattern_store.h"

#include "core/app/pattern_commands.h"
#include "core/library/tdm.h"
#include "editor/library_store.h"
#include "shell/library_commands.h"
#include "shell/library_tree.h"
#include "shell/library_tree_model.h"
#include "shell/thumb_frame.h"

#include <QTreeView>

namespace tav {

NewPatternStore::NewPatternStore(LibraryTree& tree, LibraryCommands& library, ThumbFrame& frame)
    : tree_(tree), library_(library), frame_(frame) {}

bool NewPatternStore::EnsureProjectOpen() { return library_.EnsureProjectOpen(); }

int NewPatternStore::Store(int classId, int pictureId, bool back, const std::string& name, const QString& shownName,
                           const Bitmap& picture) {
    int id = -1;
    // The lambda writes id by reference, so id stays -1 unless the store ran and returned an id.
    StoreInBackground(shownName, [&](sqlite3* library) { id = tav::StorePicture(library, classId, pictureId, back, name, picture); },
                      tree_.View());
    return id;
}

int NewPatternStore::StorePicture(const std::string& name, const Bitmap& picture) {
    // An empty name is still stored as given; only the progress caption falls back to
    // kNewPictureName.
    const QString shown = QString::fromStdString(name.empty() ? std::string(kNewPictureName) : name);
    return Store(tree_.GetClassId(tree_.View()->currentIndex()), -1, false, name, shown, picture);
}

bool NewPatternStore::StoreFace(int pictureId, bool back, const Bitmap& picture) {
    // The name the tree shows: the library itself is read on the pool only.
    const LibraryTreeModel* m = tree_.Model();
    return Store(-1, pictureId, back, "", m->Caption(m->FindNode(kNodePattern, pictureId)), picture) == pictureId;
}

int NewPatternStore::StoreNewPattern(const std::string& name, const Bitmap& picture, bool temporaryLibrary) {
    if (temporaryLibrary) library_.EnsureProjectOpen();
    else if (!DM.IsProjectOpen()) library_.NewProjectAsked();
    // Checked again because the new-library question may be declined, which leaves no library
    // open.
    if (!DM.IsProjectOpen()) return -1;
    const int id = StorePicture(name, picture);
    if (id == -1) return -1;
    tree_.AddPictureNode(id);
    frame_.OpenPattern(id, 0);
    return id;
}

int NewPatternStore::CreateBlankPicture(const QString& name, int height, int width) {
    if (!CheckNewPatternSize(width, height)) return -1;
    return StoreNewPattern(name.toStdString(), BlankFace(width, height));
}

} // namespace tav
