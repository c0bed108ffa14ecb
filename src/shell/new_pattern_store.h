#pragma once
// NewPatternStore: the one way a new pattern enters the library, for the
// pattern commands (as their PatternStore) and the imports: stored in the
// class of the tree's selected node, listed in the tree and opened on its
// front face. With no library open, the new-library command makes one
// first, or a temporary library is opened without a question. An import
// into a face of a pattern is stored the same way.
//
// The picture is packed and stored on the pool while the windows repaint
// (StoreInBackground: the busy state, and a progress window when it
// lasts); meanwhile the program is busy, so the library stays open and no
// import starts.
//
// The main window owns one; it needs the library tree, the library's
// lifecycle and the frame that opens a pattern's face.

#include "shell/pattern_commands.h"

#include <string>

namespace tav {

class LibraryCommands;
class LibraryTree;
class ThumbFrame;

class NewPatternStore : public PatternStore {
public:
    NewPatternStore(LibraryTree& tree, LibraryCommands& library, ThumbFrame& frame);

    // Stores picture as a new pattern named name in the selected node's
    // class, adds its node and opens its front face. With no library open,
    // the new-library command makes one first, or with temporaryLibrary a
    // temporary library is opened without a question. A failed store says
    // so. The pattern's id, or -1 when not stored.
    int StoreNewPattern(const std::string& name, const Bitmap& picture, bool temporaryLibrary = false);

    // Stores picture as the front (back false) or back face of pattern
    // pictureId, its name and class kept; a failure says so. False then.
    bool StoreFace(int pictureId, bool back, const Bitmap& picture);

    bool EnsureProjectOpen() override;
    int StorePicture(const std::string& name, const Bitmap& picture) override;
    // A new white pattern through StoreNewPattern; its id, or -1 (also for
    // sizes outside the pattern limits, which are refused with a message).
    int CreateBlankPicture(const QString& name, int height, int width) override;

private:
    // DM.SavePicture's store through StoreInBackground, its progress
    // captioned with shownName; the id, or -1.
    int Store(int classId, int pictureId, bool back, const std::string& name, const QString& shownName,
              const Bitmap& picture);

    LibraryTree& tree_;
    LibraryCommands& library_;
    ThumbFrame& frame_;
};

} // namespace tav
