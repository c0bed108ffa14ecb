#pragma once
// The first exporter's yarn-change file writer: the binary file (.mvz, see
// mvz_format.h) or the text lines of the yarn arrangement report, from the
// finger bytes of the front's pass rows. One call over a TFirstExportJob.

#include "core/base/byte_buffer.h"
#include "core/machine/first_export_decompose.h"

#include <string>
#include <vector>

namespace tav {

// Writes the binary yarn-change file of the front, mirrored as the options
// say and decomposed top row first, into out; true when written. False,
// out unchanged, without a front or after showing why it was refused
// ("警告", 48): a failed decomposition or one without rows, a threshold
// ("优化阀门") below 1, a record text over 255 bytes or a file over 65535
// bytes.
bool WriteYarnChangeFile(const TFirstExportJob& job, ByteBuffer& out);
// The text form of the yarn-change commands of the front as analysed (not
// mirrored): the record lines and the two closing lines. Fails as
// WriteYarnChangeFile does, lines then unchanged.
bool WriteYarnChangeText(const TFirstExportJob& job, std::vector<std::string>& lines);

} // namespace tav
