/*
 * Prepares what an export decomposes. Faces come from the library or from memory and are converted
 * to 24 bits. Each is then turned into a pattern stream with every row tagged, the front with
 * group records and the back without. Last, they are wrapped into a writer job that points into
 * the source.
 */
#include "core/machine/export_source.h"

#include "core/library/tdm.h"
#include "core/machine/row_groups.h"
#include "core/pattern/pattern_stream.h"

namespace tav {

bool LoadExportFaces(int pictureId, TExportSource& source) {
    Bitmap front;
    if (!DM.LoadFace(pictureId, false, front)) return false;
    front.ConvertTo24();
    std::optional<Bitmap> back;
    // A back face that does not load leaves back empty.
    if (Bitmap b; DM.LoadFace(pictureId, true, b)) {
        b.ConvertTo24();
        back = std::move(b);
    }
    // source changes only after the front has loaded, so a false return leaves it as it was; old
    // streams are cleared because they belong to the old faces.
    source.front = std::move(front);
    source.back = std::move(back);
    source.name = DM.GetPictureName(pictureId);
    source.frontStream.clear();
    source.backStream.clear();
    return true;
}

void MakeExportStream(Bitmap& face, const std::vector<TGroupDef>& groups, bool isFront, ByteBuffer& stream) {
    BitmapToPatternStream(face, stream);
    // Only the front gets the group records.
    AssignRowGroups(stream, isFront ? groups : std::vector<TGroupDef>{}, isFront);
}

void MakeExportStreams(TExportSource& source, const std::vector<TGroupDef>& groups) {
    MakeExportStream(source.front, groups, true, source.frontStream);
    // Cleared so a source without a back face has an empty back stream.
    source.backStream.clear();
    if (source.back) MakeExportStream(*source.back, {}, false, source.backStream);
}

void LoadExportStreams(int pictureId, TExportSource& source) {
    std::vector<TGroupDef> groups;
    DM.LoadGroupDef(groups, pictureId);
    MakeExportStreams(source, groups);
}

TExportSource MakeExportSource(std::string name, Bitmap front, std::optional<Bitmap> back,
                               const std::vector<TGroupDef>& groups) {
    TExportSource source;
    source.name = std::move(name);
    source.front = std::move(front);
    source.front.ConvertTo24();
    if (back) {
        source.back = std::move(back);
        source.back->ConvertTo24();
    }
    MakeExportStreams(source, groups);
    return source;
}

TExportJob MakeExportJob(const TExportSource& source, const TAreaSettings& settings, const TExportOptions& options) {
    TExportJob job;
    job.frontFace = &source.front;
    // Raw pointers into source, with null when there is no back face.
    job.backFace = source.back ? &*source.back : nullptr;
    job.frontStream = &source.frontStream;
    job.backStream = source.back ? &source.backStream : nullptr;
    job.settings = settings;
    job.options = options;
    return job;
}

} // namespace tav
