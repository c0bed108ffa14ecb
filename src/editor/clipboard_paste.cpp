/*
 * Takes the clipboard on the calling thread, then makes the picture inside RunInBackground, whose
 * lambda fills the local result that is returned afterwards.
 */
#include "editor/clipboard_paste.h"

#include "editor/background_work.h"
#include "editor/display_text.h"
#include "editor/picture_clipboard.h"

namespace tav {

PictureResult PictureFromClipboard(QWidget* over) {
    const ClipboardContent content = TakeClipboard();
    PictureResult picture;
    RunInBackground(U("正在读取剪贴板中的图片 ..."), [&] { picture = PictureOf(content); }, over);
    return picture;
}

} // namespace tav
