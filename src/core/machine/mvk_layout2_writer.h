#pragma once
// The export window's jacquard file writer, layout 2: header, front entry
// and rows, an optional back section (分离式) or back rows interleaved into
// the main section, float control, fixed inserted rows, the thumbnail with
// its colour legend and the embedded front face.

#include "core/base/byte_buffer.h"
#include "core/codec/bitmap.h"
#include "core/machine/color_settings.h"
#include "core/machine/decompose.h"
#include "core/machine/export_options.h"

#include <string>

namespace tav {

// Everything one export needs. The streams are the window's pattern streams
// as AssignRowGroups left them; they are never changed (mirroring and
// widening work on copies), so a failed or repeated save starts from the
// same data.
struct TExportJob {
    const Bitmap* frontFace = nullptr;        // the faces as loaded
    const Bitmap* backFace = nullptr;         // nullptr: no back face
    const ByteBuffer* frontStream = nullptr;
    const ByteBuffer* backStream = nullptr;   // nullptr or empty: no back face
    TAreaSettings settings;                   // ReadColorSettings of the five grids
    TExportOptions options;
    ProgressFn progress;
};

// Builds the whole file into out (replacing its content). A refusal (bad
// options, an empty face or section, limits of the format) is shown with
// its reason through ShowMsg ("警告", 48) and returns false; out is then
// empty.
bool WriteJacquardFile(const TExportJob& job, ByteBuffer& out);
// WriteJacquardFile, then writes the file under a temporary name and renames
// it over path, so a failed save never leaves a partial file. A write error
// is shown as a message too. True when the file was written.
bool SaveJacquardFile(const TExportJob& job, const std::string& path);

} // namespace tav
