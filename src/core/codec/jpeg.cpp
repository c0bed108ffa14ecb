#include "core/codec/jpeg.h"

#include "core/base/byte_buffer.h"
#include "core/base/errors.h"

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

// Warnings are not printed. A file that ends early is refused rather than
// padded with grey, so a damaged picture never passes for a whole one.
void OnMessage(j_common_ptr cinfo, int level) {
    if (level < 0 && cinfo->err->msg_code == JWRN_JPEG_EOF) OnError(cinfo);
}

// libjpeg may hold whole-image coefficient buffers (progressive files); keep
// them within the same bound as our own pixel buffers.
constexpr long kMaxDecoderMemory = long(kMaxBitmapBytes);

// Runs libjpeg from the header to the last row. A libjpeg error jumps back to
// the setjmp below, so this function holds no object with a destructor; the
// line buffer for CMYK comes from libjpeg's own pool. Returns false after a
// libjpeg error (its text is in err.message).
bool RunDecoder(jpeg_decompress_struct& cinfo, ErrorManager& err, std::span<const uint8_t> file, Bitmap& out) {
    if (setjmp(err.jump)) return false;
    jpeg_mem_src(&cinfo, file.data(), static_cast<unsigned long>(file.size()));
    jpeg_read_header(&cinfo, TRUE);
    const bool cmyk = cinfo.jpeg_color_space == JCS_CMYK || cinfo.jpeg_color_space == JCS_YCCK;
    cinfo.out_color_space = cmyk ? JCS_CMYK : JCS_EXT_BGR;
    // Size limits are checked before libjpeg allocates its image buffers.
    if (cinfo.image_width > unsigned(kMaxBitmapSide) || cinfo.image_height > unsigned(kMaxBitmapSide))
        throw ImageFormatError("图片尺寸无效: " + std::to_string(cinfo.image_width) + " x " +
                               std::to_string(cinfo.image_height));
    out = Bitmap::create(int(cinfo.image_width), int(cinfo.image_height), PixelFormat::pf24bit);
    jpeg_start_decompress(&cinfo);
    JSAMPARRAY line = cmyk ? (*cinfo.mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(&cinfo), JPOOL_IMAGE,
                                                        cinfo.output_width * 4, 1)
                           : nullptr;
    while (cinfo.output_scanline < cinfo.output_height) {
        uint8_t* dst = out.row(int(cinfo.output_scanline));
        if (!cmyk) {
            JSAMPROW rows[1] = {dst};
            jpeg_read_scanlines(&cinfo, rows, 1);
            continue;
        }
        jpeg_read_scanlines(&cinfo, line, 1);
        // Adobe writes CMYK inverted: each stored value is 255 - ink.
        for (JDIMENSION x = 0; x < cinfo.output_width; ++x) {
            const unsigned c = line[0][4 * x], m = line[0][4 * x + 1], y = line[0][4 * x + 2], k = line[0][4 * x + 3];
            dst[3 * x] = uint8_t(y * k / 255);
            dst[3 * x + 1] = uint8_t(m * k / 255);
            dst[3 * x + 2] = uint8_t(c * k / 255);
        }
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

Bitmap DecodeJpeg(std::span<const uint8_t> file) {
    if (file.empty()) throw ImageFormatError("JPEG 图片无法解码: 文件为空");
    Decompressor d;
    Bitmap out;
    if (!RunDecoder(d.cinfo, d.err, file, out))
        throw ImageFormatError(std::string("JPEG 图片无法解码: ") + d.err.message);
    return out;
}

Bitmap LoadJpegResource(const std::string& folder, const std::string& name) {
    // Resource names are plain identifiers; anything else could reach
    // outside the resources folder.
    if (!IsResourceName(name)) throw FileError("找不到资源: " + name);
    return DecodeJpeg(ReadFileBytes(folder + "/" + name + ".jpg"));
}

} // namespace tav
