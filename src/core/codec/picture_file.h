#pragma once
// Picture files of the imports, as far as the core reads them: the size a
// file's header states (whatever reader decodes it afterwards), decoding
// by the core's own readers, and the check that a file's picture data
// reach their end.
//
// A picture file is recognised by its content first: the core's readers
// of files with a mark of their own (Photoshop, PNG, JPEG, BMP, TGA with
// the footer of version 2) come before the toolkit's readers, and those
// known by a weak mark or by their name only (PCX, TGA) after them.

#include "core/codec/decoded_picture.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace tav {

// The largest picture file the imports read: the largest pattern stored
// as 16-bit channels with alpha (64 bits a pixel) without compression, and
// room for headers, colour tables and metadata beside it.
constexpr uint64_t kMaxPictureFileBytes = 2 * uint64_t(kMaxDecodedBytes) + (uint64_t(64) << 20);

struct StatedSize {
    int64_t width = 0;
    int64_t height = 0;
};

// The size the header of a picture file states, read before anything is
// decoded: Photoshop (both forms), PNG, JPEG (its frame header), BMP, GIF
// (the logical screen), PCX, PBM/PGM/PPM, XPM by content, TGA by content
// or by its extension (lower case, without the dot). Nothing for other
// files or headers that state no size.
std::optional<StatedSize> StatedPictureSize(std::span<const uint8_t> file, std::string_view extension);

// Which files a call of DecodePictureFile takes.
enum class PictureMarks {
    Strong,    // Photoshop, PNG, JPEG, BMP of the kinds the core reads, TGA with its footer
    WeakOrName // PCX, and TGA by its extension
};

// Decodes the file with the core's reader that takes it, nothing when none
// does. Throws ImageFormatError with the reader's reason when that reader
// refuses the file (a damaged file, data that end early, an unknown
// compression or colour mode): such a file is never read in part.
std::optional<DecodedPicture> DecodePictureFile(std::span<const uint8_t> file, std::string_view extension,
                                                PictureMarks marks, const RowProgress& progress = {});

// False when the file is a GIF or a BMP file whose picture data end before
// the picture does (a file cut short): the first picture of a GIF ends
// with its empty sub-block, a BMP file holds all its rows or, run-length
// coded, its end-of-picture code. True for whole files of these kinds and
// every other file.
bool PictureDataComplete(std::span<const uint8_t> file);

} // namespace tav
