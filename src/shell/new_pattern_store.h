#pragma once
// NewPatternStore: the one way a new pattern enters the library, for the
// pattern commands (as their PatternStore) and the imports: stored in the
// class of the tree's selected node, listed in the tree and opened on its
// front face. With no library open, the new-library command makes one
// first, or a temporary library is opened without a question.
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

    bool EnsureProjectOpen() override;
    int StorePicture(const std::string& name, const Bitmap& picture) override;
    // A new white pattern through StoreNewPattern; its id, or -1 (also for
    // sizes outside the pattern limits, which are refused with a message).
    int CreateBlankPicture(const QString& name, int height, int width) override;

private:
    LibraryTree& tree_;
    LibraryCommands& library_;
    ThumbFrame& frame_;
};

} // namespace tav
