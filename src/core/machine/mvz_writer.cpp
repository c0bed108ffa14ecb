/*
 * Produces yarn-change output for the front. YarnRecords decomposes the front, mirrored or not,
 * and takes the finger byte from each row's header. It then turns those bytes into runs and packs
 * the runs into records. The two public calls wrap this work in RunRefusable and emit either the
 * binary file or the report lines.
 */
#include "core/machine/mvz_writer.h"

#include "core/base/errors.h"
#include "core/base/ui.h"
#include "core/machine/mvz_format.h"
#include "core/pattern/pattern_stream.h"

namespace tav {

namespace {

// The records of the front's finger bytes, decomposed top row first.
std::vector<TYarnRecord> YarnRecords(const TFirstExportJob& job, bool mirrored, uint32_t& rows) {
    const TFirstDecomposition d = mirrored ? DecomposeMirrored(job, *job.front, false, false)
                                           : DecomposePattern(job, *job.front, false, false, false);
    // A file without rows would read back as no picture at all.
    if (d.count() == 0) throw LimitError(kNoRowsToExport);
    // Each decomposed row is a row header followed by width cells; the finger byte sits at
    // prFinger within that row.
    const size_t stride = size_t(d.header.width) + kRowHeaderSize;
    std::vector<uint8_t> fingers(size_t(d.count()));
    for (int r = 0; r < d.count(); ++r) fingers[size_t(r)] = d.rows[size_t(r) * stride + prFinger];
    rows = uint32_t(d.count());
    // The grouping threshold is the job's dxOptimization option.
    return CompressYarnRuns(BuildYarnRuns(fingers), job.options.dxOptimization);
}

} // namespace

bool WriteYarnChangeFile(const TFirstExportJob& job, ByteBuffer& out) {
    if (!job.front) return false;
    return RunRefusable([&] {
        uint32_t rows = 0;
        const std::vector<TYarnRecord> records = YarnRecords(job, true, rows);
        // out is assigned only after the whole file is built, so a throw earlier leaves it
        // untouched.
        out.assign(WriteMvzData(records, rows, job.options.bigEndian));
    });
}

bool WriteYarnChangeText(const TFirstExportJob& job, std::vector<std::string>& lines) {
    if (!job.front) return false;
    return RunRefusable([&] {
        uint32_t rows = 0;
        const std::vector<TYarnRecord> records = YarnRecords(job, false, rows);
        lines = YarnChangeText(records, rows);
    });
}

} // namespace tav
