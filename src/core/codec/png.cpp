#include "core/codec/png.h"

#include "core/base/byte_buffer.h"
#include "core/base/errors.h"

#include <algorithm>
#include <climits>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include <png.h>

namespace tav {

namespace {

constexpr uint8_t kMark[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};

// The file in memory as libpng reads it; reading past its end is an error.
struct Source {
    std::span<const uint8_t> file;
    size_t at = 0;
    char message[200] = {};
};

void OnRead(png_structp png, png_bytep out, png_size_t n) {
    auto* s = static_cast<Source*>(png_get_io_ptr(png));
    if (n > s->file.size() - s->at) png_error(png, "数据不完整");
    std::memcpy(out, s->file.data() + s->at, n);
    s->at += n;
}

// libpng's errors are kept and jump back to the decoder, which throws;
// C++ exceptions never pass through libpng's C frames. Warnings are not
// printed.
void OnError(png_structp png, png_const_charp message) {
    auto* s = static_cast<Source*>(png_get_error_ptr(png));
    std::snprintf(s->message, sizeof s->message, "%s", message);
    png_longjmp(png, 1);
}
void OnWarning(png_structp, png_const_charp) {}

// Lays colours with alpha (bytes B, G, R, A) onto white, in place.
void FlattenRows(const DecodedPicture& p) {
    for (int y = 0; y < p.height; ++y) {
        uint32_t* row = p.row32(y);
        for (int x = 0; x < p.width; ++x) {
            const uint32_t v = row[x];
            const unsigned a = v >> 24;
            row[x] = OpaquePixel(OnWhite((v >> 16) & 0xFF, a), OnWhite((v >> 8) & 0xFF, a), OnWhite(v & 0xFF, a));
        }
    }
}

// Runs libpng from the header to the last row. A libpng error jumps back
// to the setjmp below, so this function holds no object with a destructor
// (the picture belongs to the caller). False after an error.
bool RunDecoder(png_structp png, png_infop info, DecodedPicture& out, std::vector<uint8_t>& pairRow,
                const RowProgress& progress) {
    if (setjmp(png_jmpbuf(png))) return false;
    png_set_read_fn(png, png_get_error_ptr(png), OnRead);
    png_read_info(png, info);
    const uint32_t width = png_get_image_width(png, info), height = png_get_image_height(png, info);
    const int type = png_get_color_type(png, info), depth = png_get_bit_depth(png, info);
    const bool trns = png_get_valid(png, info, PNG_INFO_tRNS) != 0;
    const bool interlaced = png_get_interlace_type(png, info) != PNG_INTERLACE_NONE;
    // Palettes and greys stay indices; a grey with one transparent value
    // becomes colours, as does every other type. Grey with alpha is read
    // as pairs of bytes through a row of its own and laid onto white into
    // the indices, except when interlaced: libpng then needs whole rows of
    // pairs across the passes, and it is read as colours.
    const bool palette = type == PNG_COLOR_TYPE_PALETTE;
    const bool greyAlpha = type == PNG_COLOR_TYPE_GRAY_ALPHA && !interlaced;
    const bool grey = (type == PNG_COLOR_TYPE_GRAY && !trns) || greyAlpha;
    const bool alpha = !palette && !grey && ((type & PNG_COLOR_MASK_ALPHA) != 0 || trns);
    out = DecodedPicture::allocate(int(std::min<uint32_t>(width, INT_MAX)), int(std::min<uint32_t>(height, INT_MAX)),
                                   palette || grey);

    if (depth == 16) png_set_strip_16(png);
    if (palette) {
        png_set_packing(png);
        png_colorp colours = nullptr;
        int count = 0;
        png_get_PLTE(png, info, &colours, &count);
        png_bytep alphas = nullptr;
        int alphaCount = 0;
        if (trns) png_get_tRNS(png, info, &alphas, &alphaCount, nullptr);
        for (int i = 0; i < count && i < 256; ++i) {
            const unsigned a = i < alphaCount ? alphas[i] : 255;
            out.colorTable[size_t(i)] =
                MakeColor(OnWhite(colours[i].red, a), OnWhite(colours[i].green, a), OnWhite(colours[i].blue, a));
        }
    } else if (grey) {
        png_set_packing(png);
        // Greys of fewer bits are spread over 0..255.
        const int levels = (1 << std::min(depth, 8)) - 1;
        for (int i = 0; i <= levels; ++i) {
            const uint8_t v = uint8_t(i * 255 / levels);
            out.colorTable[size_t(i)] = MakeColor(v, v, v);
        }
    } else {
        if (depth < 8 && type == PNG_COLOR_TYPE_GRAY) png_set_expand_gray_1_2_4_to_8(png);
        if (trns) png_set_tRNS_to_alpha(png);
        if (type == PNG_COLOR_TYPE_GRAY || type == PNG_COLOR_TYPE_GRAY_ALPHA) png_set_gray_to_rgb(png);
        png_set_bgr(png);
        png_set_filler(png, 0xFF, PNG_FILLER_AFTER); // without alpha: B G R 255
    }
    const int passes = png_set_interlace_handling(png);
    png_read_update_info(png, info);
    if (greyAlpha) pairRow.resize(size_t(out.width) * 2);
    uint8_t* pairs = pairRow.data();
    ProgressEvery report(progress, out.height * passes);
    for (int pass = 0; pass < passes; ++pass)
        for (int y = 0; y < out.height; ++y) {
            if (greyAlpha) {
                png_read_row(png, pairs, nullptr);
                for (int x = 0; x < out.width; ++x) out.row8(y)[x] = OnWhite(pairs[2 * x], pairs[2 * x + 1]);
            } else {
                png_read_row(png, out.row8(y), nullptr);
            }
            report(pass * out.height + y + 1);
        }
    if (alpha) FlattenRows(out);
    return true;
}

} // namespace

bool ProbePng(std::span<const uint8_t> file, int& width, int& height) {
    if (file.size() < 24 || !std::equal(std::begin(kMark), std::end(kMark), file.begin())) return false;
    if (std::memcmp(file.data() + 12, "IHDR", 4) != 0) return false;
    width = int(std::min<uint32_t>(GetU32BE(file.data() + 16), INT32_MAX));
    height = int(std::min<uint32_t>(GetU32BE(file.data() + 20), INT32_MAX));
    return true;
}

DecodedPicture DecodePngPicture(std::span<const uint8_t> file, const RowProgress& progress) {
    int w = 0, h = 0;
    if (!ProbePng(file, w, h)) throw ImageFormatError("PNG 图片无法解码: 未知的文件头");
    Source source{file};
    struct Reader {
        png_structp png = nullptr;
        png_infop info = nullptr;
        ~Reader() { png_destroy_read_struct(&png, info ? &info : nullptr, nullptr); }
    } r;
    r.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &source, OnError, OnWarning);
    if (!r.png || !(r.info = png_create_info_struct(r.png))) throw std::bad_alloc();
    DecodedPicture out;
    std::vector<uint8_t> pairRow;
    if (!RunDecoder(r.png, r.info, out, pairRow, progress))
        throw ImageFormatError(std::string("PNG 图片无法解码: ") + source.message);
    return out;
}

} // namespace tav
