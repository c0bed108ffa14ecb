// ReadBmp of a file handed over (decoded inside its own buffer) gives what
// ReadBmp of a view of the same bytes gives.
#include "core/base/errors.h"
#include "core/codec/bmp.h"

#include <gtest/gtest.h>

namespace tav {
namespace {

Bitmap Numbered(int w, int h, PixelFormat f) {
    Bitmap b = Bitmap::create(w, h, f);
    for (size_t i = 0; i < b.pixels.size(); ++i) b.pixels[i] = uint8_t(i * 7 + i / 5);
    return b;
}

std::vector<uint8_t> TopDown(std::vector<uint8_t> file, int h, size_t stride) {
    // Store the rows top row first and mark it with a negative height.
    const size_t off = GetU32LE(&file[10]);
    std::vector<uint8_t> rows(file.begin() + long(off), file.end());
    for (int y = 0; y < h; ++y)
        std::copy_n(rows.begin() + long(size_t(h - 1 - y) * stride), stride, file.begin() + long(off + size_t(y) * stride));
    PutU32LE(&file[22], uint32_t(-h));
    return file;
}

TEST(ReadBmpInPlace, GivesTheSamePictureAsTheCopyingReader) {
    struct Case {
        const char* what;
        std::vector<uint8_t> file;
    };
    // 8-bit pictures of palette numbers are written in 8 bits, 24-bit ones
    // of other colours in 24; odd widths carry row padding.
    const Bitmap p8 = Numbered(5, 3, PixelFormat::pf8bit);
    const Bitmap p24 = Numbered(5, 3, PixelFormat::pf24bit);
    const std::vector<Case> cases = {
        {"8 bits, padded rows", WriteBmp(p8)},
        {"8 bits, no padding", WriteBmp(Numbered(8, 4, PixelFormat::pf8bit))},
        {"24 bits, padded rows", WriteBmp(p24)},
        {"8 bits, top-down", TopDown(WriteBmp(p8), 3, 8)},
        {"24 bits, top-down", TopDown(WriteBmp(p24), 3, 16)},
        {"empty", WriteBmp(Bitmap::create(0, 0, PixelFormat::pf8bit))},
        // Rows of no bytes, stored bottom-up: nothing to copy or turn round
        // (the sanitizer pass catches a copy through a null pointer here).
        {"width 0, two rows, bottom-up", WriteBmp(Bitmap::create(0, 2, PixelFormat::pf8bit))},
        {"width 0, three rows, 24 bits", WriteBmp(Bitmap::create(0, 3, PixelFormat::pf24bit))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Bitmap viewed = ReadBmp(std::span<const uint8_t>(c.file));
        std::vector<uint8_t> copy = c.file;
        const Bitmap owned = ReadBmp(std::move(copy));
        EXPECT_EQ(owned.width, viewed.width);
        EXPECT_EQ(owned.height, viewed.height);
        EXPECT_EQ(owned.format, viewed.format);
        EXPECT_EQ(owned.pixels, viewed.pixels);
        EXPECT_EQ(owned.colorTable, viewed.colorTable);
    }
    EXPECT_EQ(ReadBmp(WriteBmp(p24)).pixels, p24.pixels);
}

TEST(ReadBmpInPlace, RefusesWhatTheCopyingReaderRefuses) {
    std::vector<uint8_t> file = WriteBmp(Numbered(5, 3, PixelFormat::pf8bit));
    file.resize(file.size() - 1);
    EXPECT_THROW(ReadBmp(std::vector<uint8_t>(file)), ImageFormatError);
    std::vector<uint8_t> huge = WriteBmp(Numbered(5, 3, PixelFormat::pf8bit));
    PutU32LE(&huge[18], 30000);
    PutU32LE(&huge[22], 30000);
    EXPECT_THROW(ReadBmp(std::move(huge)), ImageFormatError);
}

} // namespace
} // namespace tav
