#pragma once
// The export's use cases: what the export window ("分解处理"), its save, the
// tests, the benchmarks and the seed tool do to get from a library pattern
// (or faces in memory) to the job the jacquard writer takes. Each caller
// runs these functions; none repeats their steps.

#include "core/base/byte_buffer.h"
#include "core/codec/bitmap.h"
#include "core/machine/color_settings.h"
#include "core/machine/export_options.h"
#include "core/machine/mvk_layout2_writer.h"
#include "core/pattern/group_def.h"

#include <optional>
#include <string>
#include <vector>

namespace tav {

// What an export decomposes: the pattern's faces as 24-bit pictures and
// their pattern streams, every row tagged (the front with its group
// records, the back as area A with flag 11). backStream stays empty when
// there is no back face.
struct TExportSource {
    std::string name;
    Bitmap front;
    std::optional<Bitmap> back;
    ByteBuffer frontStream;
    ByteBuffer backStream;
};

// Loads the name and both faces of pattern pictureId, each converted to 24
// bits (a missing back face leaves back empty). False when the front face
// does not load (no library, no such pattern or face); a damaged face
// throws as TDM::LoadFace does, a face too large for 24 bits ImageFormatError.
bool LoadExportFaces(int pictureId, TExportSource& source);
// The pattern stream of one face with every row tagged: a front with
// groups, a back as area A with flag 11 (groups unused). A palette face is
// converted to 24 bits in place first. Throws LimitError for a face past
// the machine's limits (see BitmapToPatternStream).
void MakeExportStream(Bitmap& face, const std::vector<TGroupDef>& groups, bool isFront, ByteBuffer& stream);
// Builds the pattern streams of source's faces and tags their rows: the
// front with groups, the back as area A (MakeExportStream of each face).
void MakeExportStreams(TExportSource& source, const std::vector<TGroupDef>& groups);
// MakeExportStreams with the group records stored for pictureId; a
// database error (DatabaseError) is let through.
void LoadExportStreams(int pictureId, TExportSource& source);
// The source of faces held in memory (tools and benchmarks): converted to
// 24 bits, streams made and tagged with groups.
TExportSource MakeExportSource(std::string name, Bitmap front, std::optional<Bitmap> back,
                               const std::vector<TGroupDef>& groups = {});

// The job the writer takes for source with the areas' colour settings and
// the options. It points into source, which must outlive it.
TExportJob MakeExportJob(const TExportSource& source, const TAreaSettings& settings, const TExportOptions& options);

} // namespace tav
