// make_pictures: draws the program's JPEG resources and the small test and
// fuzz-seed pictures with our own code, so no picture in the repository
// comes from elsewhere. Run through scripts/make_pictures.sh; the output is
// committed.
//
//   make_pictures <source root>

#include "core/codec/bitmap.h"
#include "core/codec/block_writer.h"
#include "core/codec/bmp.h"
#include "core/codec/compress.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include <jpeglib.h>

namespace fs = std::filesystem;
using namespace tav;

namespace {

enum class JpegKind { Baseline, Progressive, Gray, Cmyk };

void WriteFile(const fs::path& path, const std::vector<uint8_t>& bytes) {
    fs::create_directories(path.parent_path());
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f || std::fwrite(bytes.data(), 1, bytes.size(), f) != bytes.size()) throw std::runtime_error(path.string());
    std::fclose(f);
    std::printf("wrote %s (%zu bytes)\n", path.c_str(), bytes.size());
}

// Encodes a 24-bit bitmap (the default libjpeg error handler is fine here: a
// failure ends this tool, not the program).
std::vector<uint8_t> EncodeJpeg(const Bitmap& b, JpegKind kind, int quality) {
    jpeg_compress_struct cinfo{};
    jpeg_error_mgr jerr{};
    cinfo.err = jpeg_std_error(&jerr);
    jpeg_create_compress(&cinfo);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&cinfo, &buffer, &size);
    cinfo.image_width = JDIMENSION(b.width);
    cinfo.image_height = JDIMENSION(b.height);
    cinfo.input_components = kind == JpegKind::Gray ? 1 : kind == JpegKind::Cmyk ? 4 : 3;
    cinfo.in_color_space = kind == JpegKind::Gray ? JCS_GRAYSCALE : kind == JpegKind::Cmyk ? JCS_CMYK : JCS_RGB;
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, quality, TRUE);
    if (kind == JpegKind::Progressive) jpeg_simple_progression(&cinfo);
    jpeg_start_compress(&cinfo, TRUE);
    std::vector<uint8_t> line(size_t(b.width) * 4);
    while (cinfo.next_scanline < cinfo.image_height) {
        const int y = int(cinfo.next_scanline);
        for (int x = 0; x < b.width; ++x) {
            const TColor c = b.pixel(x, y);
            const int r = ColorR(c), g = ColorG(c), bl = ColorB(c);
            if (kind == JpegKind::Gray) {
                line[size_t(x)] = uint8_t((r * 299 + g * 587 + bl * 114) / 1000);
            } else if (kind == JpegKind::Cmyk) {
                // Stored the Adobe way: 255 - ink.
                const int k = std::max({r, g, bl});
                line[4 * size_t(x)] = uint8_t(k == 0 ? 0 : r * 255 / k);
                line[4 * size_t(x) + 1] = uint8_t(k == 0 ? 0 : g * 255 / k);
                line[4 * size_t(x) + 2] = uint8_t(k == 0 ? 0 : bl * 255 / k);
                line[4 * size_t(x) + 3] = uint8_t(k);
            } else {
                line[3 * size_t(x)] = uint8_t(r);
                line[3 * size_t(x) + 1] = uint8_t(g);
                line[3 * size_t(x) + 2] = uint8_t(bl);
            }
        }
        JSAMPROW row = line.data();
        jpeg_write_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    std::vector<uint8_t> out(buffer, buffer + size);
    std::free(buffer);
    return out;
}

uint8_t Clamp(double v) { return uint8_t(v < 0 ? 0 : v > 255 ? 255 : v); }

// The splash: a deep blue to teal gradient with a jacquard-like block of
// palette colours, drawn as knit stitches (small V shapes).
Bitmap Splash() {
    Bitmap b = Bitmap::create(480, 300, PixelFormat::pf24bit);
    for (int y = 0; y < b.height; ++y)
        for (int x = 0; x < b.width; ++x) {
            const double t = double(y) / b.height, s = double(x) / b.width;
            b.setPixel(x, y, MakeColor(Clamp(20 + 40 * s), Clamp(40 + 110 * t), Clamp(120 + 100 * (1 - t))));
        }
    const int colours[] = {249, 251, 255, 250, 254};
    for (int cy = 0; cy < 10; ++cy)
        for (int cx = 0; cx < 24; ++cx) {
            const bool on = ((cx / 3 + cy / 2) % 2 == 0) != (std::abs(cx - 12) + std::abs(cy - 5) < 6);
            if (!on) continue;
            const TColor c = PaletteColors[size_t(colours[(cx + cy) % 5])];
            for (int dy = 0; dy < 8; ++dy)
                for (int dx = 0; dx < 10; ++dx)
                    if (std::abs(dx - 5) == dy / 2 || std::abs(dx - 5) == dy / 2 + 1)
                        b.setPixel(120 + cx * 10 + dx, 80 + cy * 10 + dy, c);
        }
    return b;
}

// The thumbnail list's wallpaper: a light, quiet diagonal gradient.
Bitmap Wallpaper() {
    Bitmap b = Bitmap::create(256, 256, PixelFormat::pf24bit);
    for (int y = 0; y < b.height; ++y)
        for (int x = 0; x < b.width; ++x) {
            const double t = (x + y) / 510.0;
            b.setPixel(x, y, MakeColor(Clamp(236 - 20 * t), Clamp(240 - 14 * t), Clamp(246 - 6 * t)));
        }
    return b;
}

// Four flat quadrants: red, lime, blue, white (16 x 16).
Bitmap Quadrants() {
    Bitmap b = Bitmap::create(16, 16, PixelFormat::pf24bit);
    const TColor q[4] = {MakeColor(255, 0, 0), MakeColor(0, 255, 0), MakeColor(0, 0, 255), MakeColor(255, 255, 255)};
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) b.setPixel(x, y, q[(y / 8) * 2 + x / 8]);
    return b;
}

// A compressed block of data packed in pieces on four threads.
std::vector<uint8_t> InPieces(const std::vector<uint8_t>& data) {
    ByteBuffer block;
    BlockWriter w(block, uint32_t(data.size()), BlockWriter::kDefaultLevel, 4);
    w.add(data);
    w.finish();
    return block.bytes();
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_pictures <source root>\n");
        return 2;
    }
    const fs::path root = argv[1];
    WriteFile(root / "resources/FLASH_IMAGE.jpg", EncodeJpeg(Splash(), JpegKind::Baseline, 88));
    WriteFile(root / "resources/HOME_BK.jpg", EncodeJpeg(Wallpaper(), JpegKind::Baseline, 85));

    const fs::path data = root / "tests/data";
    const Bitmap quad = Quadrants();
    WriteFile(data / "jpeg/quadrants_baseline.jpg", EncodeJpeg(quad, JpegKind::Baseline, 95));
    WriteFile(data / "jpeg/quadrants_progressive.jpg", EncodeJpeg(quad, JpegKind::Progressive, 95));
    WriteFile(data / "jpeg/quadrants_gray.jpg", EncodeJpeg(quad, JpegKind::Gray, 95));
    WriteFile(data / "jpeg/quadrants_cmyk.jpg", EncodeJpeg(quad, JpegKind::Cmyk, 95));

    // Fuzz seeds: small valid inputs of each entry point.
    const fs::path seeds = data / "fuzz_seeds";
    WriteFile(seeds / "jpeg/quadrants_baseline.jpg", EncodeJpeg(quad, JpegKind::Baseline, 50));
    WriteFile(seeds / "jpeg/quadrants_progressive.jpg", EncodeJpeg(quad, JpegKind::Progressive, 50));
    Bitmap small = Bitmap::create(5, 3, PixelFormat::pf24bit);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x) small.setPixel(x, y, PaletteColors[size_t(x * 40 + y)]);
    WriteFile(seeds / "bmp/palette_8bit.bmp", WriteBmp(small));
    small.setPixel(0, 0, MakeColor(1, 2, 3));
    WriteFile(seeds / "bmp/photo_24bit.bmp", WriteBmp(small));
    ByteBuffer block(WriteBmp(small));
    CompressStream(block);
    WriteFile(seeds / "compressed/bmp_block.bin", block.bytes());
    // Library faces: compressed blocks of BMP files, 24 and 8 bits.
    WriteFile(seeds / "face/face_24bit.bin", block.bytes());
    small.setPixel(0, 0, PaletteColors[0]);
    ByteBuffer face8(WriteBmp(small));
    CompressStream(face8);
    WriteFile(seeds / "face/face_8bit.bin", face8.bytes());
    ByteBuffer text(std::vector<uint8_t>{'1', '2', '3', '4', '5', '6', '7', '8', '9'});
    CompressStream(text);
    WriteFile(seeds / "compressed/digits_block.bin", text.bytes());
    // Blocks over a megabyte, packed in pieces on four threads whatever the
    // machine: zeros, and pass rows (16-byte headers, needle codes in runs).
    const std::vector<uint8_t> zeros(BlockWriter::kPiecesFrom + BlockWriter::kPieceBytes / 2, 0);
    WriteFile(seeds / "compressed/pieces_zeros_block.bin", InPieces(zeros));
    std::vector<uint8_t> rows;
    for (int r = 0; rows.size() < BlockWriter::kPiecesFrom + 3000; ++r) {
        for (int i = 0; i < 16; ++i) rows.push_back(uint8_t(i == 1 ? 20 + r % 4 : i == 8 ? 4 : 0));
        for (int x = 0; x < 1000; ++x) rows.push_back(uint8_t((x / 25 + r / 4) % 4 == r % 4 ? 3 : 2));
    }
    WriteFile(seeds / "compressed/pieces_rows_block.bin", InPieces(rows));
    return 0;
}
