#pragma once
// Helpers of the machine-output tests: pattern streams made from small
// pictures of colour numbers, the export window's grids with their presets,
// and pass rows read back as strings of needle codes.

#include "core/base/byte_buffer.h"
#include "core/codec/bitmap.h"
#include "core/machine/color_settings.h"
#include "core/machine/export_source.h"
#include "core/pattern/pattern_stream.h"
#include "support/export_jobs.h"

#include <string>
#include <vector>

namespace tav::test {

// An 8-bit palette picture; rows[y][x] is a colour number, the top row first.
inline Bitmap Picture(const std::vector<std::vector<int>>& rows) {
    Bitmap b = Bitmap::create(int(rows.empty() ? 0 : rows[0].size()), int(rows.size()), PixelFormat::pf8bit);
    for (size_t y = 0; y < rows.size(); ++y)
        for (size_t x = 0; x < rows[y].size(); ++x) b.row(int(y))[x] = uint8_t(rows[y][x]);
    return b;
}

// The tagged pattern stream of a picture, as the export makes it.
inline ByteBuffer Stream(const Bitmap& picture, const std::vector<TGroupDef>& groups = {}, bool front = true) {
    Bitmap b = picture;
    ByteBuffer s;
    MakeExportStream(b, groups, front, s);
    return s;
}

inline TAreaSettings DefaultSettings(const ByteBuffer& front, const ByteBuffer& back = {},
                                     bool yarnChange = false) {
    return test::DefaultAreaSettings(front, back, yarnChange);
}

// The needle codes of pass row r as a string ("3231").
inline std::string Needles(const std::vector<uint8_t>& rows, int width, int r) {
    std::string s;
    const uint8_t* row = rows.data() + size_t(r) * (width + kRowHeaderSize);
    for (int i = 0; i < width; ++i) s += char('0' + row[kRowHeaderSize + i]);
    return s;
}

inline const uint8_t* PassRow(const std::vector<uint8_t>& rows, int width, int r) {
    return rows.data() + size_t(r) * (width + kRowHeaderSize);
}

inline int RowCount(const std::vector<uint8_t>& rows, int width) {
    return int(rows.size() / (width + kRowHeaderSize));
}

} // namespace tav::test
