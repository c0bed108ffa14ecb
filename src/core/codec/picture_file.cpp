#include "core/codec/picture_file.h"

#include "core/base/byte_buffer.h"
#include "core/codec/bmp.h"
#include "core/codec/jpeg.h"
#include "core/codec/pcx.h"
#include "core/codec/png.h"
#include "core/codec/psd.h"
#include "core/codec/tga.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <string>

namespace tav {

namespace {

bool StartsWith(std::span<const uint8_t> file, std::string_view mark) {
    return file.size() >= mark.size() && std::memcmp(file.data(), mark.data(), mark.size()) == 0;
}

bool IsTgaName(std::string_view extension) {
    return extension == "tga" || extension == "icb" || extension == "vda" || extension == "vst";
}

// The footer of TGA version 2 ends the file.
bool HasTgaFooter(std::span<const uint8_t> file) {
    constexpr std::string_view kFooter("TRUEVISION-XFILE.\0", 18);
    return file.size() >= 18 + 26 && std::memcmp(file.data() + file.size() - 18, kFooter.data(), 18) == 0;
}

bool IsJpeg(std::span<const uint8_t> file) { return file.size() >= 3 && file[0] == 0xFF && file[1] == 0xD8 && file[2] == 0xFF; }

// The frame header (SOF0..SOF15 but DHT, JPG and DAC) before the first
// scan, found as libjpeg finds it: bytes between segments are passed over
// up to the next 0xFF, fill bytes and 0xFF 0x00 too, and a length below 2
// skips only itself.
std::optional<StatedSize> JpegSize(std::span<const uint8_t> file) {
    size_t at = 2;
    while (at + 2 <= file.size()) {
        if (file[at] != 0xFF) {
            ++at;
            continue;
        }
        const uint8_t marker = file[at + 1];
        if (marker == 0xFF) { // fill byte
            ++at;
            continue;
        }
        if (marker == 0x00 || marker == 0xD8 || (marker >= 0xD0 && marker <= 0xD7) || marker == 0x01) {
            at += 2;
            continue;
        }
        if (at + 4 > file.size()) return std::nullopt;
        const size_t length = GetU16BE(file.data() + at + 2);
        const bool frame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (frame) {
            if (at + 9 > file.size()) return std::nullopt;
            const uint8_t* p = file.data() + at + 5;
            return StatedSize{GetU16BE(p + 2), GetU16BE(p)};
        }
        if (marker == 0xDA || marker == 0xD9) return std::nullopt;
        at += 2 + std::max<size_t>(length, 2);
    }
    return std::nullopt;
}

std::optional<StatedSize> BmpSize(std::span<const uint8_t> file) {
    if (file.size() < 26 || !StartsWith(file, "BM")) return std::nullopt;
    const uint8_t* h = file.data() + 14;
    const uint32_t headerSize = GetU32LE(h);
    if (headerSize == 12) return StatedSize{GetU16LE(h + 4), GetU16LE(h + 6)};
    if (headerSize < 40) return std::nullopt;
    const int64_t height = int32_t(GetU32LE(h + 8));
    return StatedSize{int32_t(GetU32LE(h + 4)), height < 0 ? -height : height};
}

std::optional<StatedSize> GifSize(std::span<const uint8_t> file) {
    if (file.size() < 10 || !(StartsWith(file, "GIF87a") || StartsWith(file, "GIF89a"))) return std::nullopt;
    const StatedSize s{GetU16LE(file.data() + 6), GetU16LE(file.data() + 8)};
    if (s.width == 0 && s.height == 0) return std::nullopt; // the pictures inside tell
    return s;
}

std::optional<StatedSize> PcxSize(std::span<const uint8_t> file) {
    if (file.size() < 128 || file[0] != 0x0A || file[1] > 5 || file[1] == 1 || file[2] != 1) return std::nullopt;
    const uint8_t* p = file.data();
    return StatedSize{int64_t(GetU16LE(p + 8)) - GetU16LE(p + 4) + 1, int64_t(GetU16LE(p + 10)) - GetU16LE(p + 6) + 1};
}

// Reads the next decimal number of a text header, skipping blanks and, in
// PBM/PGM/PPM files, comments from '#' to the end of the line.
std::optional<int64_t> NextNumber(std::span<const uint8_t> file, size_t& at, bool comments) {
    while (at < file.size()) {
        if (comments && file[at] == '#') {
            while (at < file.size() && file[at] != '\n') ++at;
        } else if (std::isspace(file[at])) {
            ++at;
        } else {
            break;
        }
    }
    int64_t v = 0;
    const size_t from = at;
    while (at < file.size() && std::isdigit(file[at]) && at - from < 12) v = v * 10 + (file[at++] - '0');
    if (at == from) return std::nullopt;
    return v;
}

std::optional<StatedSize> PnmSize(std::span<const uint8_t> file) {
    if (file.size() < 3 || file[0] != 'P' || file[1] < '1' || file[1] > '6' || !std::isspace(file[2])) return std::nullopt;
    size_t at = 2;
    const auto w = NextNumber(file, at, true);
    const auto h = w ? NextNumber(file, at, true) : std::nullopt;
    if (!h) return std::nullopt;
    return StatedSize{*w, *h};
}

// The values line, the first string of the file: "width height colours
// characters-per-pixel".
std::optional<StatedSize> XpmSize(std::span<const uint8_t> file) {
    if (!StartsWith(file, "/* XPM */")) return std::nullopt;
    const auto quote = std::find(file.begin(), file.end(), '"');
    if (quote == file.end()) return std::nullopt;
    size_t at = size_t(quote - file.begin()) + 1;
    const auto w = NextNumber(file, at, false);
    const auto h = w ? NextNumber(file, at, false) : std::nullopt;
    if (!h) return std::nullopt;
    return StatedSize{*w, *h};
}

// Skips the data sub-blocks from at; false when the file ends first.
bool SkipSubBlocks(std::span<const uint8_t> file, size_t& at) {
    while (at < file.size()) {
        const size_t n = file[at++];
        if (n == 0) return true;
        if (n > file.size() - at) return false;
        at += n;
    }
    return false;
}

// The GIF's first picture's data end with their empty sub-block.
bool GifDataComplete(std::span<const uint8_t> file) {
    if (file.size() < 13) return false;
    const uint8_t flags = file[10];
    size_t at = 13 + ((flags & 0x80) ? 3 * (size_t(2) << (flags & 7)) : 0);
    // Extensions until the first picture.
    while (at < file.size()) {
        const uint8_t block = file[at++];
        if (block == 0x21) {
            if (at >= file.size()) return false;
            ++at; // the label
            if (!SkipSubBlocks(file, at)) return false;
        } else if (block == 0x2C) {
            if (file.size() - at < 9) return false;
            const uint8_t local = file[at + 8];
            at += 9 + ((local & 0x80) ? 3 * (size_t(2) << (local & 7)) : 0);
            if (at >= file.size()) return false;
            ++at; // the code size
            return SkipSubBlocks(file, at);
        } else {
            return false; // the trailer or damage before any picture
        }
    }
    return false;
}

// A BMP file: uncompressed rows (also of bit fields) all lie inside the
// file; run-length coded data reach their end-of-picture code. Other
// compressions carry a picture file of their own.
bool BmpDataComplete(std::span<const uint8_t> file) {
    if (file.size() < 18) return false;
    const uint32_t headerSize = GetU32LE(file.data() + 14);
    const bool core = headerSize == 12;
    // The old header of 12 bytes; any other holds the bits in its first 16
    // bytes and, from 20 bytes on, the compression.
    if (file.size() < 14 + (core ? 12 : std::max<size_t>(headerSize, 16))) return false;
    const uint8_t* h = file.data() + 14;
    const int64_t width = core ? GetU16LE(h + 4) : int32_t(GetU32LE(h + 4));
    const int64_t stated = core ? GetU16LE(h + 6) : int32_t(GetU32LE(h + 8));
    const unsigned bits = core ? GetU16LE(h + 10) : GetU16LE(h + 14);
    const uint32_t compression = headerSize >= 20 ? GetU32LE(h + 16) : 0;
    const size_t at = GetU32LE(file.data() + 10);
    if (at > file.size() || width < 0) return false;
    const uint64_t height = uint64_t(stated < 0 ? -stated : stated);
    if (compression == 0 || compression == 3) {
        const uint64_t stride = (uint64_t(width) * bits + 31) / 32 * 4;
        return stride * height <= file.size() - at;
    }
    if (compression != 1 && compression != 2) return true;
    // Pairs of a count and a value; a zero count escapes: 0 ends a row, 1
    // the picture, 2 moves by the next two bytes, more is a literal run of
    // that many pixels, padded to an even number of bytes.
    for (size_t i = at; i + 1 < file.size();) {
        const uint8_t count = file[i], value = file[i + 1];
        i += 2;
        if (count != 0 || value == 0) continue;
        if (value == 1) return true;
        if (value == 2) {
            i += 2;
            continue;
        }
        const size_t bytes = compression == 1 ? value : (value + 1u) / 2;
        i += bytes + (bytes & 1);
    }
    return false;
}

} // namespace

std::optional<StatedSize> StatedPictureSize(std::span<const uint8_t> file, std::string_view extension) {
    int w = 0, h = 0;
    if (IsPsd(file, w, h) || ProbePng(file, w, h)) return StatedSize{w, h};
    if (IsJpeg(file)) return JpegSize(file);
    for (auto size : {BmpSize, GifSize, PnmSize, XpmSize, PcxSize})
        if (const auto s = size(file)) return s;
    if ((HasTgaFooter(file) || IsTgaName(extension)) && ProbeTga(file, w, h)) return StatedSize{w, h};
    return std::nullopt;
}

std::optional<DecodedPicture> DecodePictureFile(std::span<const uint8_t> file, std::string_view extension,
                                                PictureMarks marks, const RowProgress& progress) {
    int w = 0, h = 0;
    if (marks == PictureMarks::Strong) {
        if (IsPsd(file, w, h)) return DecodePsdPicture(file, progress);
        if (ProbePng(file, w, h)) return DecodePngPicture(file, progress);
        if (IsJpeg(file)) return DecodeJpegPicture(file, progress);
        if (IsBmpThisReaderReads(file)) return DecodeBmpPicture(file, progress);
        if (HasTgaFooter(file) && ProbeTga(file, w, h)) return DecodeTgaPicture(file, progress);
        return std::nullopt;
    }
    if (ProbePcx(file, w, h)) return DecodePcxPicture(file, progress);
    if (IsTgaName(extension) && ProbeTga(file, w, h)) return DecodeTgaPicture(file, progress);
    return std::nullopt;
}

bool PictureDataComplete(std::span<const uint8_t> file) {
    if (StartsWith(file, "GIF87a") || StartsWith(file, "GIF89a")) return GifDataComplete(file);
    if (StartsWith(file, "BM")) return BmpDataComplete(file);
    return true;
}

} // namespace tav
