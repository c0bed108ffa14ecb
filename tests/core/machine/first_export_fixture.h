#pragma once
// Helpers of the first exporter's tests: a job over a picture of colour
// numbers as the decomposition dialog would make it (its analysis, default
// groups and the tables of its preset grids), and pass rows read as text.

#include "core/machine/first_export_decompose.h"

#include <string>
#include <vector>

namespace tav::test {

// The options with yarn-change mode ("使用调线换色") on.
inline TFirstExportOptions YarnChange() {
    TFirstExportOptions o;
    o.yarnChange = true;
    return o;
}

// The grid of a whole picture: that of area A with one record over all of
// its rows (the back face's grid in the jobs below).
inline TYarnGrid PictureGrid(const Bitmap& numbers, bool yarnChange) {
    TGroupDef all;
    all.start_line = 0;
    all.end_line = numbers.height - 1;
    all.group = kGroupA;
    return MakeGroupGrid(numbers, {all}, 0, yarnChange);
}

// The job of the dialog opened on front (and back) with these options and
// the grids as preset.
inline TFirstExportJob FirstJob(const Bitmap& front, const TFirstExportOptions& o, const Bitmap* back = nullptr) {
    TFirstExportJob job;
    job.front = &front;
    job.back = back;
    job.options = o;
    job.analysis = AnalyzeColors(front, back);
    job.groups = CompleteGroups({}, front.height);
    for (int g = 0; g < 4; ++g) ReadGroupTable(MakeGroupGrid(front, job.groups, g, o.yarnChange), o.yarnChange, job.tables[size_t(g)]);
    if (back) ReadGroupTable(PictureGrid(*back, o.yarnChange), o.yarnChange, job.tables[4]);
    return job;
}

// Needle codes of row r as a string ("3231").
inline std::string RowNeedles(const std::vector<uint8_t>& rows, int width, int r) {
    std::string s;
    const uint8_t* row = rows.data() + size_t(r) * size_t(width + 16);
    for (int i = 0; i < width; ++i) s += char('0' + row[16 + i]);
    return s;
}

inline std::vector<uint8_t> RowHeader(const std::vector<uint8_t>& rows, int width, int r) {
    const uint8_t* row = rows.data() + size_t(r) * size_t(width + 16);
    return {row, row + 16};
}

} // namespace tav::test
