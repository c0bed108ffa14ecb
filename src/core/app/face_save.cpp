/*
 * Composes the face and stores it while holding one static mutex for the whole function, so
 * concurrent saves run one after another.
 */
#include "core/app/face_save.h"

#include "core/library/tdm.h"
#include "core/paint/face_bitmap.h"

#include <mutex>

namespace tav {

int SaveFace(const PatternDocument& doc, sqlite3* library, int pictureId, bool back) {
    static std::mutex oneAtATime;
    const std::lock_guard<std::mutex> lock(oneAtATime);
    const FaceBitmap face(doc);
    return StorePicture(library, -1, pictureId, back, "", *face);
}

} // namespace tav
