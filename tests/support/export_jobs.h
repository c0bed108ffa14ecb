#pragma once
// The export jobs of tests, benchmarks and the seed tool, built without the
// export window: every area grid at its presets, as a freshly opened window
// reads them.

#include "core/machine/color_settings.h"
#include "core/machine/export_source.h"

namespace tav::test {

// The five grids of a front (and back, double-faced) stream with their
// presets, each read by ReadColorSettings.
inline TAreaSettings DefaultAreaSettings(const ByteBuffer& front, const ByteBuffer& back, bool yarnChange) {
    std::array<TColorGrid, kAreaCount> grids;
    FillAllColorGrids(grids, front, back, true, yarnChange, false);
    TAreaSettings s;
    for (int a = 0; a < kAreaCount; ++a) s[size_t(a)] = ReadColorSettings(grids[size_t(a)], yarnChange);
    return s;
}

// MakeExportJob with DefaultAreaSettings.
inline TExportJob MakeDefaultExportJob(const TExportSource& source, const TExportOptions& options) {
    return MakeExportJob(source, DefaultAreaSettings(source.frontStream, source.backStream, options.yarnChange),
                         options);
}

// The whole source of a library pattern, as the export window loads it:
// its faces, then its streams tagged with its group records. False when
// the front face does not load.
inline bool LoadExportSource(int pictureId, TExportSource& source) {
    if (!LoadExportFaces(pictureId, source)) return false;
    LoadExportStreams(pictureId, source);
    return true;
}

} // namespace tav::test
