#pragma once
// The first exporter's decomposition: each pattern row is knitted in one
// pass per pass colour, the pass colours being the row's own yarn colours
// (yarn-change mode, "使用调线换色") or the colours the group grid gives the
// feeders in order (feeder-order mode). Hanging lines (colour number 3) get
// a hanging-line row before every second pass; rows of pure float or pure
// tuck may be left out. The layout-1 jacquard writer and the yarn-change
// writer both start from it.

#include "core/machine/decompose.h"
#include "core/machine/first_export_colors.h"
#include "core/machine/first_export_options.h"
#include "core/machine/mvk_format.h"

#include <array>
#include <optional>
#include <vector>

namespace tav {

// Everything one export of the first exporter reads: the pictures as the
// dialog analysed them (colour-number pictures, ColorNumberPicture; the
// back is absent when the dialog has none), its options, the group tables
// read from its grids (A, B, C, D, back), its group records (with the
// defaults CompleteGroups adds) and its colour analysis.
struct TFirstExportJob {
    const Bitmap* front = nullptr;
    const Bitmap* back = nullptr;
    TFirstExportOptions options;
    std::array<TGroupTable, kGroupGridCount> tables{};
    std::vector<TGroupDef> groups;
    TColorAnalysis analysis;
    ProgressFn progress;
};

// The pass rows of one picture and the header that describes them: magic,
// format mark, width, row count and the yarn-change byte; the rest 0.
struct TFirstDecomposition {
    TMvkHeader header;
    std::vector<uint8_t> rows;   // header.rows x (16 + width) bytes
    int count() const { return header.rows; }
};

// Decomposes picture (any format; colour numbers by the nearest-colour
// rule) with the job's options: bottom row first (the jacquard file) or
// top row first (the yarn-change file), as the front or as the back face.
// flippedV tells that the picture is the analysed picture flipped top to
// bottom, so that "均匀" finds each row's run where the analysis saw it.
// Reports progress and lets pending events through once per pattern row.
// Throws CoreError with the message to show ("警告", 48) when it fails:
// the hanging-line rows do not come out even, a width outside 1..4080,
// more than 16 passes in a row, more than 65535 rows.
TFirstDecomposition DecomposePattern(const TFirstExportJob& job, const Bitmap& picture, bool bottomFirst,
                                     bool back, bool flippedV);
// DecomposePattern of picture mirrored left to right and/or flipped top to
// bottom as the job's options say; throws as DecomposePattern does.
TFirstDecomposition DecomposeMirrored(const TFirstExportJob& job, const Bitmap& picture, bool bottomFirst, bool back);

// The refusal of a file that would hold no pass rows.
inline constexpr const char* kNoRowsToExport = "没有可输出的编织行, 导出不成功!";

} // namespace tav
