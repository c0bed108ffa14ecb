#include "shell/new_pattern_store.h"

#include "core/app/pattern_commands.h"
#include "core/base/ui.h"
#include "core/library/tdm.h"
#include "shell/library_commands.h"
#include "shell/library_tree.h"
#include "shell/thumb_frame.h"

#include <QTreeView>

namespace tav {

NewPatternStore::NewPatternStore(LibraryTree& tree, LibraryCommands& library, ThumbFrame& frame)
    : tree_(tree), library_(library), frame_(frame) {}

bool NewPatternStore::EnsureProjectOpen() { return library_.EnsureProjectOpen(); }

int NewPatternStore::StorePicture(const std::string& name, const Bitmap& picture) {
    const int id = DM.SavePicture(tree_.GetClassId(tree_.View()->currentIndex()), -1, false, name, &picture);
    if (id == -1) ShowWriteFailure(kMsgSaveFailed, MB_OK_);
    return id;
}

int NewPatternStore::StoreNewPattern(const std::string& name, const Bitmap& picture, bool temporaryLibrary) {
    if (temporaryLibrary) library_.EnsureProjectOpen();
    else if (!DM.IsProjectOpen()) library_.NewProjectAsked();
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
