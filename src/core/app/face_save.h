#pragma once
// Saving an editor's face in the library while the window's thread goes on
// with its events: the face is composed (FaceBitmap), packed and stored
// through a connection of its own (TDM::OpenSecondConnection, StorePicture),
// all on the calling thread, meant to be one of the pool's.
//
// Saves run one at a time in the whole program: a second one waits for the
// first to end, so saves never hold several whole faces at once.

#include "core/library/tdm.h"
#include "core/paint/pattern_document.h"

namespace tav {

// Stores the face of doc as pattern pictureId's front (back false) or back
// face through library, a connection of TDM::OpenSecondConnection. Reads
// the document only: the caller keeps it unchanged until this returns.
// Returns the pattern's id; throws a CoreError with the reason (or
// std::bad_alloc) when nothing was stored.
int SaveFace(const PatternDocument& doc, sqlite3* library, int pictureId, bool back);

} // namespace tav
