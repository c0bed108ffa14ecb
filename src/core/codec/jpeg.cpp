#include "core/codec/jpeg.h"

#include "core/base/errors.h"
#include "core/base/file_io.h"

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <string>

#include <jerror.h>
#include <jpeglib.h>

namespace tav {

namespace {

// libjpeg reports errors through a callback that must not return. It jumps
// back to the decoder with longjmp; the decoder then throws. C++ exceptions
// are never thrown through libjpeg's C frames.
struct ErrorManager {
    jpeg_error_mgr pub;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

void OnError(j_common_ptr cinfo) {
    auto* err = reinterpret_cast<ErrorManager*>(cinfo->err);
    (*cinfo->err->format_message)(cinfo, err->message);
    std::longjmp(err->jump, 1);
}

// Warnings are not printed. A file that ends early, or whose scan data end
// at a marker before the picture does, is refused rather than padded with
// grey, so a damaged picture never passes for a whole one.
void OnMessage(j_common_ptr cinfo, int level) {
    if (level < 0 && (cinfo->err->msg_code == JWRN_JPEG_EOF || cinfo->err->msg_code == JWRN_HIT_MARKER))
        OnError(cinfo);
}

// libjpeg may hold whole-image coefficient buffers (progressive files): a
// picture of the largest size in full colour needs that much beside its
// pixels.
constexpr long kMaxDecoderMemory = long(kMaxDecodedBytes + kMaxDecodedBytes / 2);

// Runs libjpeg from the header to the last row: greys as an indexed
// picture with a grey table, every other colour space as 32-bit pixels. A
// libjpeg error jumps back to the setjmp below, so this function holds no
// object with a destructor; the line buffer for CMYK comes from libjpeg's
// own pool. Returns false after a libjpeg error (its text is in
// err.message).
bool RunDecoder(jpeg_decompress_struct& cinfo, ErrorManager& err, std::span<const uint8_t> file, DecodedPicture& out,
                const RowProgress& progress) {
    if (setjmp(err.jump)) return false;
    jpeg_mem_src(&cinfo, file.data(), static_cast<unsigned long>(file.size()));
    jpeg_read_header(&cinfo, TRUE);
    const bool cmyk = cinfo.jpeg_color_space == JCS_CMYK || cinfo.jpeg_color_space == JCS_YCCK;
    const bool grey = cinfo.jpeg_color_space == JCS_GRAYSCALE;
    // libjpeg-turbo sets the fourth byte of each BGRX pixel to 255.
    cinfo.out_color_space = cmyk ? JCS_CMYK : grey ? JCS_GRAYSCALE : JCS_EXT_BGRX;
    // Size limits are checked before libjpeg allocates its image buffers.
    out = DecodedPicture::allocate(int(std::min<JDIMENSION>(cinfo.image_width, kMaxBitmapSide + 1u)),
                                   int(std::min<JDIMENSION>(cinfo.image_height, kMaxBitmapSide + 1u)), grey);
    for (int i = 0; i < 256; ++i) out.colorTable[size_t(i)] = MakeColor(uint8_t(i), uint8_t(i), uint8_t(i));
    jpeg_start_decompress(&cinfo);
    JSAMPARRAY line = cmyk ? (*cinfo.mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(&cinfo), JPOOL_IMAGE,
                                                        cinfo.output_width * 4, 1)
                           : nullptr;
    ProgressEvery report(progress, out.height);
    while (cinfo.output_scanline < cinfo.output_height) {
        const int y = int(cinfo.output_scanline);
        if (!cmyk) {
            JSAMPROW rows[1] = {out.row8(y)};
            jpeg_read_scanlines(&cinfo, rows, 1);
            report(y + 1);
            continue;
        }
        jpeg_read_scanlines(&cinfo, line, 1);
        // Adobe writes CMYK inverted: each stored value is 255 - ink.
        uint32_t* dst = out.row32(y);
        for (JDIMENSION x = 0; x < cinfo.output_width; ++x) {
            const unsigned c = line[0][4 * x], m = line[0][4 * x + 1], ye = line[0][4 * x + 2], k = line[0][4 * x + 3];
            dst[x] = OpaquePixel(uint8_t(c * k / 255), uint8_t(m * k / 255), uint8_t(ye * k / 255));
        }
        report(y + 1);
    }
    jpeg_finish_decompress(&cinfo);
    return true;
}

struct Decompressor {
    jpeg_decompress_struct cinfo{};
    ErrorManager err{};
    Decompressor() {
        cinfo.err = jpeg_std_error(&err.pub);
        err.pub.error_exit = OnError;
        err.pub.emit_message = OnMessage;
        jpeg_create_decompress(&cinfo);
        cinfo.mem->max_memory_to_use = kMaxDecoderMemory;
    }
    ~Decompressor() { jpeg_destroy_decompress(&cinfo); }
    Decompressor(const Decompressor&) = delete;
    Decompressor& operator=(const Decompressor&) = delete;
};

bool IsResourceName(const std::string& name) {
    if (name.empty()) return false;
    for (char ch : name)
        if (!((ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z') || (ch >= '0' && ch <= '9') || ch == '_'))
            return false;
    return true;
}

} // namespace

DecodedPicture DecodeJpegPicture(std::span<const uint8_t> file, const RowProgress& progress) {
    if (file.empty()) throw ImageFormatError("JPEG 图片无法解码: 文件为空");
    Decompressor d;
    DecodedPicture out;
    if (!RunDecoder(d.cinfo, d.err, file, out, progress))
        throw ImageFormatError(std::string("JPEG 图片无法解码: ") + d.err.message);
    return out;
}

Bitmap DecodeJpeg(std::span<const uint8_t> file) {
    Bitmap b = ToBitmap(DecodeJpegPicture(file));
    b.ConvertTo24();
    return b;
}

Bitmap LoadJpegResource(const std::string& folder, const std::string& name) {
    // Resource names are plain identifiers; anything else could reach
    // outside the resources folder.
    if (!IsResourceName(name)) throw FileError("找不到资源: " + name);
    return DecodeJpeg(ReadFileBytes(folder + "/" + name + ".jpg"));
}

} // namespace tav
