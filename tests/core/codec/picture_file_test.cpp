// The picture files of the imports in the core: the size each header
// states, the TGA reader (stb_image), the PNG reader (libpng) and the
// Photoshop reader's transparency, on files put together byte by byte here
// or written with libpng as other programs write them.
#include "core/base/byte_buffer.h"
#include "core/base/errors.h"
#include "core/codec/bmp.h"
#include "core/codec/picture_file.h"
#include "core/codec/png.h"
#include "core/codec/psd.h"
#include "core/codec/tga.h"
#include "core/paint/raster.h"
#include "support/test_paths.h"

#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>
#include <png.h>

#include <string>

namespace tav {
namespace {

using Bytes = std::vector<uint8_t>;

void Append(Bytes& f, const Bytes& more) { f.insert(f.end(), more.begin(), more.end()); }
void AppendText(Bytes& f, const std::string& s) {
    for (char c : s) f.push_back(uint8_t(c));
}
void PutU16BE(Bytes& f, unsigned v) { Append(f, {uint8_t(v >> 8), uint8_t(v)}); }
void PutU32BE(Bytes& f, uint32_t v) { Append(f, {uint8_t(v >> 24), uint8_t(v >> 16), uint8_t(v >> 8), uint8_t(v)}); }
void PutU16(Bytes& f, unsigned v) { Append(f, {uint8_t(v), uint8_t(v >> 8)}); }
void PutU32(Bytes& f, uint32_t v) { Append(f, {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)}); }

Bytes Psd(int version, uint32_t w, uint32_t h) {
    Bytes f = {'8', 'B', 'P', 'S', 0, uint8_t(version), 0, 0, 0, 0, 0, 0, 0, 3};
    PutU32BE(f, h);
    PutU32BE(f, w);
    Append(f, {0, 8, 0, 9}); // 8 bits, Lab: a mode the reader refuses
    return f;
}

Bytes PngHeader(uint32_t w, uint32_t h) {
    Bytes f = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A, 0, 0, 0, 13, 'I', 'H', 'D', 'R'};
    PutU32BE(f, w);
    PutU32BE(f, h);
    Append(f, {8, 2, 0, 0, 0, 0, 0, 0, 0});
    return f;
}

Bytes Bmp(int headerSize, int32_t w, int32_t h) {
    Bytes f = {'B', 'M'};
    Append(f, Bytes(12, 0));
    PutU32(f, uint32_t(headerSize));
    if (headerSize == 12) {
        PutU16(f, unsigned(w));
        PutU16(f, unsigned(h));
        Append(f, {1, 0, 24, 0});
    } else {
        PutU32(f, uint32_t(w));
        PutU32(f, uint32_t(h));
        Append(f, {1, 0, 24, 0});
        Append(f, Bytes(24, 0));
    }
    return f;
}

// SOI, an APP0 segment, then a baseline frame header.
Bytes Jpeg(unsigned w, unsigned h) {
    Bytes f = {0xFF, 0xD8, 0xFF, 0xE0, 0, 6, 'J', 'F', 'I', 'F', 0xFF, 0xFF, 0xC0, 0, 11, 8};
    PutU16BE(f, h);
    PutU16BE(f, w);
    Append(f, {1, 1, 0x11, 0});
    return f;
}

Bytes Gif(unsigned w, unsigned h) {
    Bytes f;
    AppendText(f, "GIF89a");
    PutU16(f, w);
    PutU16(f, h);
    Append(f, {0, 0, 0});
    return f;
}

Bytes PcxHeader(int w, int h) {
    Bytes f(128, 0);
    f[0] = 0x0A, f[1] = 5, f[2] = 1, f[3] = 8, f[65] = 1;
    PutU16LE(&f[8], uint16_t(w - 1));
    PutU16LE(&f[10], uint16_t(h - 1));
    PutU16LE(&f[66], uint16_t(w)); // bytes per line
    return f;
}

Bytes Text(const std::string& s) { return Bytes(s.begin(), s.end()); }

// A TGA header: image type, bits, width, height and the descriptor byte
// (bit 5: rows top-down; bits 0-3: alpha bits), with a colour map of
// mapEntries entries of mapBits when mapBits is not 0.
Bytes TgaHeader(int type, int bits, int w, int h, int descriptor = 0, int mapEntries = 0, int mapBits = 0) {
    Bytes f = {0, uint8_t(mapBits ? 1 : 0), uint8_t(type), 0, 0};
    PutU16(f, unsigned(mapEntries));
    f.push_back(uint8_t(mapBits));
    Append(f, {0, 0, 0, 0});
    PutU16(f, unsigned(w));
    PutU16(f, unsigned(h));
    Append(f, {uint8_t(bits), uint8_t(descriptor)});
    return f;
}

TEST(PictureFileSize, EachHeaderStatesItsSizeBeforeAnythingIsDecoded) {
    struct Case {
        const char* what;
        Bytes file;
        const char* extension;
        int64_t width, height;
    };
    Bytes pgm = Text("P5\n# made by hand\n20000 3\n255\n");
    // A segment shorter than its bytes: libjpeg passes over the rest up to
    // the next marker, and so does the header's reading.
    Bytes extraneous = {0xFF, 0xD8, 0xFF, 0xE0, 0, 4, 'J', 'F', 'x', 'y', 0xFF, 0x00, 'z'};
    const Bytes frame = Jpeg(300, 200);
    extraneous.insert(extraneous.end(), frame.begin() + 10, frame.end());
    const Case cases[] = {
        {"PSD", Psd(1, 30000, 7), "", 30000, 7},
        {"PSB", Psd(2, 300000, 7), "psd", 300000, 7},
        {"PNG", PngHeader(1, 16385), "", 1, 16385},
        {"JPEG", Jpeg(17000, 9), "png", 17000, 9},
        {"JPEG with bytes between its segments", extraneous, "", 300, 200},
        {"BMP info header, rows top-down", Bmp(40, 20000, -5), "", 20000, 5},
        {"BMP core header", Bmp(12, 40000, 2), "", 40000, 2},
        {"GIF", Gif(16385, 1), "", 16385, 1},
        {"PCX", PcxHeader(20000, 1), "", 20000, 1},
        {"PGM with a comment", pgm, "", 20000, 3},
        {"XPM", Text("/* XPM */\nstatic char* x[] = {\n\"20000 1 1 1\",\n"), "", 20000, 1},
        {"TGA by its extension", TgaHeader(2, 24, 20000, 1), "tga", 20000, 1},
    };
    for (const Case& c : cases) {
        const auto size = StatedPictureSize(c.file, c.extension);
        ASSERT_TRUE(size.has_value()) << c.what;
        EXPECT_EQ(size->width, c.width) << c.what;
        EXPECT_EQ(size->height, c.height) << c.what;
    }
    // TGA has no mark: under another name its header says nothing.
    EXPECT_FALSE(StatedPictureSize(TgaHeader(2, 24, 20000, 1), "dat").has_value());
    EXPECT_FALSE(StatedPictureSize(Text("not a picture at all"), "png").has_value());
}

bool StartsWithBm(const Bytes& f) { return f.size() >= 2 && f[0] == 'B' && f[1] == 'M'; }
bool StartsWithGif(const Bytes& f) { return f.size() >= 6 && std::string(f.begin(), f.begin() + 6) == "GIF89a"; }

TEST(PictureFileSize, EveryCutOfAHeaderIsReadWithinItsBytes) {
    // Each prefix in a buffer of its own size, so that a read past its end
    // is caught by the address sanitizer.
    const Bytes headers[] = {Bmp(40, 3, 2), Bmp(12, 3, 2), Psd(2, 3, 2), PngHeader(3, 2), Jpeg(3, 2), Gif(3, 2),
                             PcxHeader(3, 2), TgaHeader(2, 24, 3, 2), Text("P6 3 2 255\n"),
                             Text("/* XPM */\n\"3 2 1 1\",")};
    for (const Bytes& whole : headers)
        for (size_t keep = 0; keep < whole.size(); ++keep) {
            const Bytes cut(whole.begin(), whole.begin() + std::ptrdiff_t(keep));
            const auto size = StatedPictureSize(cut, "tga");
            if (size) {
                EXPECT_TRUE(size->width == 3 && size->height == 2) << keep; // a size read from the header only
            }
            if (keep < 26) {
                EXPECT_FALSE(IsBmpThisReaderReads(cut)) << keep;
            }
            EXPECT_EQ(PictureDataComplete(cut), !StartsWithBm(cut) && !StartsWithGif(cut)) << keep;
        }
    const Bytes bmp = Bmp(40, 3, 2);
    // Headers that say they are shorter than the fields read from them,
    // the file ending where its header does: below 16 bytes the bits are
    // missing; from 16 on, the rows lie inside (the pixel offset is 0).
    for (const uint8_t size : {0, 4, 13, 16, 19}) {
        Bytes shortHeader(bmp.begin(), bmp.begin() + 14 + std::max<int>(size, 4));
        shortHeader[14] = size;
        EXPECT_EQ(PictureDataComplete(shortHeader), size >= 16) << int(size);
        EXPECT_FALSE(IsBmpThisReaderReads(shortHeader)) << int(size);
    }
    EXPECT_TRUE(IsBmpThisReaderReads(bmp));
    EXPECT_FALSE(IsBmpThisReaderReads(Bytes(bmp.begin(), bmp.begin() + 33))); // the compression cut off
}

// ---- TGA ----------------------------------------------------------------------

uint32_t Px(uint8_t r, uint8_t g, uint8_t b) { return OpaquePixel(r, g, b); }

std::vector<uint32_t> Pixels(const DecodedPicture& p) {
    std::vector<uint32_t> out;
    for (int y = 0; y < p.height; ++y) out.insert(out.end(), p.row32(y), p.row32(y) + p.width);
    return out;
}

TEST(Tga, EveryKindWithoutTheFooterReadsTopRowFirst) {
    const uint32_t red = Px(255, 0, 0), green = Px(0, 255, 0), blue = Px(0, 0, 255), white = Px(255, 255, 255);
    const uint32_t grey = Px(0x40, 0x40, 0x40);
    // Top row red green, bottom row blue white.
    const std::vector<uint32_t> want = {red, green, blue, white};
    struct Case {
        const char* what;
        Bytes file;
        std::vector<uint32_t> pixels;
    };
    Bytes plain = TgaHeader(2, 24, 2, 2);
    Append(plain, {255, 0, 0, 255, 255, 255, 0, 0, 255, 0, 255, 0}); // bottom row first, B G R
    Bytes topDown = TgaHeader(2, 32, 2, 2, 0x28);
    Append(topDown, {0, 0, 255, 255, 0, 255, 0, 255, 255, 0, 0, 255, 0, 0, 0, 0}); // last pixel clear
    Bytes rle = TgaHeader(10, 24, 2, 2);
    Append(rle, {0x00, 255, 0, 0, 0x01, 255, 255, 255, 0, 0, 255, 0x80, 0, 255, 0}); // a packet across the rows' end
    Bytes mapped = TgaHeader(1, 8, 2, 2, 0x20, 4, 24);
    Append(mapped, {0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 0, 1, 2, 3});
    Bytes mappedRle = TgaHeader(9, 8, 2, 2, 0x20, 4, 24);
    Append(mappedRle, {0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 0x03, 0, 1, 2, 3});
    Bytes greys = TgaHeader(3, 8, 2, 1);
    Append(greys, {0x40, 0xFF});
    Bytes greysRle = TgaHeader(11, 8, 2, 1);
    Append(greysRle, {0x81, 0x40});
    Bytes sixteen = TgaHeader(2, 16, 2, 1, 0x20);
    Append(sixteen, {0x00, 0x7C, 0x1F, 0x00}); // 5-5-5: red, blue
    const Case cases[] = {
        {"uncompressed, bottom-up", plain, want},
        {"32 bits with alpha, top-down", topDown, {red, green, blue, white}},
        {"run-length coded", rle, want},
        {"colour-mapped", mapped, want},
        {"colour-mapped, run-length coded", mappedRle, want},
        {"grey", greys, {grey, white}},
        {"grey, run-length coded", greysRle, {grey, grey}},
        {"16 bits", sixteen, {red, blue}},
    };
    for (const Case& c : cases) {
        int w = 0, h = 0;
        ASSERT_TRUE(ProbeTga(c.file, w, h)) << c.what;
        const auto p = DecodePictureFile(c.file, "tga", PictureMarks::WeakOrName);
        ASSERT_TRUE(p.has_value()) << c.what;
        EXPECT_FALSE(p->indexed) << c.what;
        EXPECT_EQ(Pixels(*p), c.pixels) << c.what;
        EXPECT_FALSE(DecodePictureFile(c.file, "bmp", PictureMarks::WeakOrName).has_value()) << c.what;
        // Cut anywhere in its pixels, a file is refused, never read in part.
        for (size_t keep = 18; keep < c.file.size(); ++keep)
            EXPECT_THROW(DecodeTgaPicture(std::span(c.file).first(keep)), ImageFormatError) << c.what << " cut at " << keep;
    }
}

TEST(Tga, TheFooterOfVersionTwoIsAMarkOfItsOwn) {
    Bytes f = TgaHeader(2, 24, 1, 1);
    Append(f, {1, 2, 3});
    Append(f, Bytes(8, 0));
    f.insert(f.end(), {'T', 'R', 'U', 'E', 'V', 'I', 'S', 'I', 'O', 'N', '-', 'X', 'F', 'I', 'L', 'E', '.', 0});
    const auto p = DecodePictureFile(f, "", PictureMarks::Strong);
    ASSERT_TRUE(p.has_value());
    EXPECT_EQ(Pixels(*p), (std::vector<uint32_t>{Px(3, 2, 1)}));
}

// ---- PNG ----------------------------------------------------------------------

// A PNG written with libpng: rows of raw samples as the colour type and
// depth lay them out.
Bytes WritePng(int w, int h, int type, int depth, const std::vector<Bytes>& rows, bool interlaced = false,
               const std::vector<png_color>& palette = {}, const Bytes& trns = {}) {
    Bytes out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    png_set_write_fn(
        png, &out, [](png_structp p, png_bytep d, png_size_t n) {
            auto* o = static_cast<Bytes*>(png_get_io_ptr(p));
            o->insert(o->end(), d, d + n);
        },
        nullptr);
    png_set_IHDR(png, info, png_uint_32(w), png_uint_32(h), depth, type,
                 interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    if (!palette.empty()) png_set_PLTE(png, info, palette.data(), int(palette.size()));
    if (!trns.empty()) png_set_tRNS(png, info, trns.data(), int(trns.size()), nullptr);
    png_write_info(png, info);
    std::vector<png_bytep> pointers;
    for (const Bytes& r : rows) pointers.push_back(const_cast<png_bytep>(r.data()));
    png_write_image(png, pointers.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}

TEST(Png, EveryColourTypeIntoIndicesOrColoursOnWhite) {
    const uint32_t white = Px(255, 255, 255);
    // 16-bit RGBA: opaque red, clear green (white), half-clear black.
    const Bytes rgba16 = WritePng(3, 1, PNG_COLOR_TYPE_RGB_ALPHA, 16,
                                  {{0xFF, 0x12, 0, 0, 0, 0, 0xFF, 0xFF, 0, 0, 0xFF, 0xFF, 0, 0, 0, 0,
                                    0, 0, 0, 0, 0, 0, 0x80, 0x00}});
    DecodedPicture p = DecodePngPicture(rgba16);
    ASSERT_FALSE(p.indexed);
    EXPECT_EQ(Pixels(p), (std::vector<uint32_t>{Px(255, 0, 0), white, Px(127, 127, 127)}));

    // Interlaced RGB: every pass lands in its place.
    std::vector<Bytes> rows;
    for (int y = 0; y < 9; ++y) {
        Bytes r;
        for (int x = 0; x < 9; ++x) Append(r, {uint8_t(x * 20), uint8_t(y * 20), 7});
        rows.push_back(r);
    }
    p = DecodePngPicture(WritePng(9, 9, PNG_COLOR_TYPE_RGB, 8, rows, true));
    for (int y = 0; y < 9; ++y)
        for (int x = 0; x < 9; ++x) EXPECT_EQ(p.row32(y)[x], Px(uint8_t(x * 20), uint8_t(y * 20), 7)) << x << "," << y;

    // 1-bit greys keep their indices, spread over a grey table.
    p = DecodePngPicture(WritePng(10, 1, PNG_COLOR_TYPE_GRAY, 1, {{0b10100000, 0b01000000}}));
    ASSERT_TRUE(p.indexed);
    EXPECT_EQ(Bytes(p.row8(0), p.row8(0) + 10), (Bytes{1, 0, 1, 0, 0, 0, 0, 0, 0, 1}));
    EXPECT_EQ(p.colorTable[0], MakeColor(0, 0, 0));
    EXPECT_EQ(p.colorTable[1], MakeColor(255, 255, 255));

    // A palette with transparency: its table is laid onto white.
    p = DecodePngPicture(WritePng(2, 1, PNG_COLOR_TYPE_PALETTE, 4, {{0x01}}, false, {{255, 0, 0}, {0, 0, 255}}, {0}));
    ASSERT_TRUE(p.indexed);
    EXPECT_EQ(Bytes(p.row8(0), p.row8(0) + 2), (Bytes{0, 1}));
    EXPECT_EQ(p.colorTable[0], MakeColor(255, 255, 255));
    EXPECT_EQ(p.colorTable[1], MakeColor(0, 0, 255));

    // Grey with alpha stays grey, on white.
    p = DecodePngPicture(WritePng(2, 1, PNG_COLOR_TYPE_GRAY_ALPHA, 8, {{0x20, 0xFF, 0x00, 0x00}}));
    ASSERT_TRUE(p.indexed);
    EXPECT_EQ(Bytes(p.row8(0), p.row8(0) + 2), (Bytes{0x20, 0xFF}));
}

TEST(Png, DamagedOrCutFilesAreRefusedWithLibpngsReason) {
    std::vector<Bytes> rows(40, Bytes(40 * 3, 0x33));
    const Bytes whole = WritePng(40, 40, PNG_COLOR_TYPE_RGB, 8, rows);
    EXPECT_NO_THROW(DecodePngPicture(whole));
    for (size_t keep : {size_t(8), size_t(30), whole.size() * 6 / 10})
        EXPECT_THROW(DecodePngPicture(std::span(whole).first(keep)), ImageFormatError) << keep;
    Bytes bent = whole;
    bent[40] ^= 0x5A;
    EXPECT_THROW(DecodePngPicture(bent), ImageFormatError);
}

// ---- Photoshop ---------------------------------------------------------------

// An RGB file of 2 x 1 with a fourth channel and a layer count of `count`.
Bytes PsdWithLayerCount(int count) {
    Bytes f = {'8', 'B', 'P', 'S', 0, 1, 0, 0, 0, 0, 0, 0, 0, 4};
    PutU32BE(f, 1);
    PutU32BE(f, 2);
    Append(f, {0, 8, 0, 3});
    PutU32BE(f, 0); // mode data
    PutU32BE(f, 0); // image resources
    PutU32BE(f, 8); // layers and masks: the layer information's length and count
    PutU32BE(f, 4);
    PutU16BE(f, unsigned(uint16_t(int16_t(count))));
    PutU16BE(f, 0);
    PutU16BE(f, 0); // raw
    Append(f, {10, 200, 20, 200, 30, 200, 255, 0}); // R, G, B planes, then the alpha plane
    return f;
}

TEST(Psd, ANegativeLayerCountMakesTheFirstExtraChannelTheTransparency) {
    DecodedPicture p = DecodePsdPicture(PsdWithLayerCount(-1));
    EXPECT_EQ(Pixels(p), (std::vector<uint32_t>{Px(10, 20, 30), Px(255, 255, 255)}));
    p = DecodePsdPicture(PsdWithLayerCount(1));
    EXPECT_EQ(Pixels(p), (std::vector<uint32_t>{Px(10, 20, 30), Px(200, 200, 200)}));
}

TEST(Psd, RefusalsNameTheirReason) {
    Bytes zip = PsdWithLayerCount(0);
    zip[zip.size() - 9] = 2; // ZIP compression
    try {
        DecodePictureFile(zip, "psd", PictureMarks::Strong);
        ADD_FAILURE() << "ZIP taken";
    } catch (const ImageFormatError& e) {
        EXPECT_NE(std::string(e.what()).find("不支持的压缩方式"), std::string::npos) << e.what();
    }
    // A colour mode the reader cannot decode is still its file.
    EXPECT_THROW(DecodePictureFile(Psd(1, 2, 2), "", PictureMarks::Strong), ImageFormatError);
}

TEST(Psd, TheLargestRgbPictureIsTakenIn) {
    // 16384 x 16384 in three PackBits channels, each row a run of 128
    // bytes repeated: a few megabytes of file, a gigabyte of picture.
    constexpr uint32_t kSide = 16384;
    Bytes f = {'8', 'B', 'P', 'S', 0, 1, 0, 0, 0, 0, 0, 0, 0, 3};
    PutU32BE(f, kSide);
    PutU32BE(f, kSide);
    Append(f, {0, 8, 0, 3});
    PutU32BE(f, 0);
    PutU32BE(f, 0);
    PutU32BE(f, 0);
    PutU16BE(f, 1);
    const unsigned runs = kSide / 128;
    for (uint32_t r = 0; r < 3 * kSide; ++r) PutU16BE(f, runs * 2);
    for (uint32_t c = 0; c < 3; ++c) {
        Bytes row;
        for (unsigned i = 0; i < runs; ++i) Append(row, {0x81, uint8_t(40 * (c + 1))});
        for (uint32_t y = 0; y < kSide; ++y) Append(f, row);
    }
    int rows = 0;
    const DecodedPicture p = DecodePsdPicture(f, [&](int done, int total) {
        EXPECT_EQ(total, int(kSide));
        rows = done;
    });
    EXPECT_EQ(rows, int(kSide));
    ASSERT_EQ(p.width, int(kSide));
    ASSERT_EQ(p.height, int(kSide));
    EXPECT_EQ(p.row32(0)[0], Px(40, 80, 120));
    EXPECT_EQ(p.row32(kSide - 1)[kSide - 1], Px(40, 80, 120));
}

// ---- BMP ---------------------------------------------------------------------

// The largest legal BMP pictures, 24 and 32 bits, as an import takes them
// in: 16384 x 10923 and 16384 x 16384 (past the 512 MiB of a 24-bit
// bitmap, within the 32-bit picture the import decodes into). The file is
// sparse and mapped, so only the picture takes memory; every pixel is
// black.
TEST(Bmp, TheLargestPicturesOfTwentyFourAndThirtyTwoBitsAreTakenIn) {
    struct Case {
        int width, height, bits;
    };
    for (const Case c : {Case{16384, 10923, 24}, Case{16384, 16384, 32}}) {
        SCOPED_TRACE(c.bits);
        test::TempDir dir;
        const std::string path = dir.file("large.bmp");
        const uint64_t rowBytes = (uint64_t(c.width) * c.bits + 31) / 32 * 4, size = 54 + rowBytes * uint64_t(c.height);
        Bytes header = {'B', 'M'};
        const auto u32 = [&](uint32_t v) { for (int i = 0; i < 4; ++i) header.push_back(uint8_t(v >> (8 * i))); };
        const auto u16 = [&](uint16_t v) { header.push_back(uint8_t(v)), header.push_back(uint8_t(v >> 8)); };
        u32(uint32_t(size)), u32(0), u32(54), u32(40), u32(uint32_t(c.width)), u32(uint32_t(c.height));
        u16(1), u16(uint16_t(c.bits)), u32(0), u32(0), u32(0), u32(0), u32(0), u32(0);
        {
            std::ofstream out(path, std::ios::binary);
            out.write(reinterpret_cast<const char*>(header.data()), std::streamsize(header.size()));
        }
        std::filesystem::resize_file(path, size);
        const int fd = ::open(path.c_str(), O_RDONLY);
        ASSERT_GE(fd, 0);
        void* map = ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0);
        ::close(fd);
        ASSERT_NE(map, MAP_FAILED);
        const std::span<const uint8_t> file(static_cast<const uint8_t*>(map), size);
        const std::optional<StatedSize> stated = StatedPictureSize(file, "bmp");
        ASSERT_TRUE(stated);
        EXPECT_TRUE(ValidPatternSize(stated->width, stated->height));
        std::optional<DecodedPicture> p;
        EXPECT_NO_THROW(p = DecodePictureFile(file, "bmp", PictureMarks::Strong));
        ::munmap(map, size);
        ASSERT_TRUE(p);
        ASSERT_EQ(p->width, c.width);
        ASSERT_EQ(p->height, c.height);
        EXPECT_EQ(p->row32(0)[0], OpaquePixel(0, 0, 0));
        EXPECT_EQ(p->row32(c.height - 1)[c.width - 1], OpaquePixel(0, 0, 0));
    }
}

// ---- Complete data ----------------------------------------------------------------

TEST(PictureDataComplete, AGifCutBeforeItsPictureEndsIsIncomplete) {
    // 2 x 1, a table of two colours, one picture of LZW code size 2.
    const Bytes gif = {'G', 'I', 'F', '8', '9', 'a', 2, 0, 1, 0, 0x80, 0, 0, 255, 0, 0, 0, 0, 255,
                       '!', 0xF9, 4, 0, 0, 0, 0, 0,
                       ',', 0, 0, 0, 0, 2, 0, 1, 0, 0, 2, 2, 0x44, 0x0A, 0, ';'};
    EXPECT_TRUE(PictureDataComplete(gif));
    for (size_t keep = 0; keep + 1 < gif.size(); ++keep)
        EXPECT_EQ(PictureDataComplete(std::span(gif).first(keep)), keep < 6) << keep; // too short to be a GIF at all
    EXPECT_TRUE(PictureDataComplete(Text("any other file")));
}

// A 4 x 2 BMP of 8 bits, run-length coded (RLE8), with a table of three
// colours: a run of four, the end of the row, a literal run of four, the
// end of the picture.
Bytes Rle8Bmp() {
    Bytes f = {'B', 'M'};
    Append(f, Bytes(8, 0));
    PutU32(f, 14 + 40 + 12);
    PutU32(f, 40);
    PutU32(f, 4);
    PutU32(f, 2);
    Append(f, {1, 0, 8, 0});
    PutU32(f, 1);
    Append(f, Bytes(12, 0));
    PutU32(f, 3);
    PutU32(f, 0);
    Append(f, {0, 0, 255, 0, 0, 255, 0, 0, 255, 0, 0, 0});
    Append(f, {4, 1, 0, 0, 0, 4, 0, 1, 2, 0, 0, 1});
    return f;
}

TEST(PictureDataComplete, ABmpCutBeforeItsLastRowOrItsEndCodeIsIncomplete) {
    const Bytes rle = Rle8Bmp();
    EXPECT_TRUE(PictureDataComplete(rle));
    for (size_t keep = 2; keep + 1 < rle.size(); ++keep) EXPECT_FALSE(PictureDataComplete(std::span(rle).first(keep))) << keep;
    // 3 x 2 of 16 bits: rows of 8 bytes.
    Bytes sixteen = Bmp(40, 3, 2);
    sixteen[28] = 16;
    PutU32LE(&sixteen[10], uint32_t(sixteen.size()));
    sixteen.resize(sixteen.size() + 16, 0x11);
    EXPECT_TRUE(PictureDataComplete(sixteen));
    EXPECT_FALSE(PictureDataComplete(std::span(sixteen).first(sixteen.size() - 1)));
}

} // namespace
} // namespace tav
