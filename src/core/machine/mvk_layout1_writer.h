#pragma once
// The first exporter's jacquard file writer, layout 1: header, one
// compressed block of pass rows at offset 64, the thumbnail block. One call
// over a TFirstExportJob, which the decomposition dialog fills from its
// controls; its yarn-change file comes from mvz_writer.h.

#include "core/base/byte_buffer.h"
#include "core/machine/first_export_decompose.h"
#include "core/machine/mvz_writer.h"

namespace tav {

// Writes the jacquard file (layout 1) of the job's front into out (its
// whole content) and returns true: the pictures mirrored as the options
// say are decomposed bottom row first; the rows are repeated to the custom
// height (in pattern rows), their floats broken with tucks ("集圈"), the
// back interleaved ("双面 "), fixed rows inserted; then the CRC, the
// compressed rows and the thumbnail of the unmirrored front. Returns false
// with out unchanged: silently without a front, or with "双面 " and no
// back; after showing its reason ("警告", 48) when the options are refused,
// the decomposition fails (the hanging-line warning among others) or the
// file would break a limit of the format (no rows, more than 65535 rows, a
// back without rows to interleave).
bool WriteJacquardFile(const TFirstExportJob& job, ByteBuffer& out);

// The export button's file: the yarn-change file when the option
// "生成调线数据" is on, else the jacquard file.
bool ExportFirstFile(const TFirstExportJob& job, ByteBuffer& out);

} // namespace tav
