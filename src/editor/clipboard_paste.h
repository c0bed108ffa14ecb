#pragma once
// The clipboard's picture as the paste commands take it: the clipboard is
// read on the window's thread, and the picture made of it (set to 8 bits
// and onto the palette, tens of millions of pixels when another program
// copied a large picture) on the pool while the windows repaint
// (RunInBackground: the busy state, and a progress window when it lasts).
// The user's input waits meanwhile.

#include "core/paint/picture.h"

class QWidget;

namespace tav {

// PictureOf(TakeClipboard()) with the picture made on the pool; over: the
// window the progress window stands over. Throws what the making threw
// (a damaged picture of this program's format).
PictureResult PictureFromClipboard(QWidget* over);

} // namespace tav
