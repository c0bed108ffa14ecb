#pragma once
// The entry points of the fuzz targets, shared with the tests that replay
// the seed corpus (tests/data/fuzz_seeds): the BMP, JPEG, PCX, Photoshop,
// the core's picture readers behind the imports' dispatch, compressed-block, jacquard-file, yarn-change and WAC readers, library
// face blobs, the stitch editor's document, config.ini and the update
// check's inputs. Each returns true
// when the input was decoded and false when it was refused with one of the
// core's typed errors. Any other exception, or a broken round trip
// (std::logic_error), is a fault and escapes.

#include "core/app/update_check.h"
#include "core/base/errors.h"
#include "core/base/ini_file.h"
#include "core/codec/bmp.h"
#include "core/codec/compress.h"
#include "core/codec/jpeg.h"
#include "core/codec/crc16.h"
#include "core/codec/pcx.h"
#include "core/codec/picture_file.h"
#include "core/codec/psd.h"
#include "core/library/face_blob.h"
#include "core/machine/mvk_edit_document.h"
#include "core/machine/mvk_format.h"
#include "core/machine/mvz_format.h"
#include "core/machine/wac_format.h"
#include "core/paint/raster.h"

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>

namespace tav::fuzz {

// Throws std::logic_error naming what when again differs from b in size
// or in any colour.
inline void CheckSamePicture(const Bitmap& b, const Bitmap& again, const std::string& what) {
    if (again.width != b.width || again.height != b.height) throw std::logic_error(what + " changed the size");
    for (int y = 0; y < b.height; ++y)
        for (int x = 0; x < b.width; ++x)
            if (again.pixel(x, y) != b.pixel(x, y)) throw std::logic_error(what + " changed a colour");
}

// A decoded BMP written by our codec and read again keeps every colour.
inline bool ReadBmpEntry(const uint8_t* data, size_t size) {
    Bitmap b;
    try {
        b = ReadBmp({data, size});
    } catch (const CoreError&) {
        return false;
    }
    CheckSamePicture(b, ReadBmp(WriteBmp(b)), "BMP round trip");
    return true;
}

inline bool DecodeJpegEntry(const uint8_t* data, size_t size) {
    try {
        const Bitmap b = DecodeJpeg({data, size});
        if (b.pixels.size() != size_t(b.width) * size_t(b.height) * 3) throw std::logic_error("JPEG buffer size");
        return true;
    } catch (const CoreError&) {
        return false;
    }
}

// Decompressed data compressed again and decompressed give the same bytes.
inline bool DecompressEntry(const uint8_t* data, size_t size) {
    ByteBuffer s(std::vector<uint8_t>(data, data + size));
    try {
        DecompressStream(s);
    } catch (const CoreError&) {
        return false;
    }
    const std::vector<uint8_t> plain = s.bytes();
    if (CompressStream(s) < 0) return true; // nothing to compress
    DecompressStream(s);
    if (s.bytes() != plain) throw std::logic_error("compressed block round trip changed the data");
    return true;
}

// Every reader of a jacquard file: a section that reads is whole and its
// CRC holds; nothing else may escape (the readers report damage through
// ShowMsg and give nothing).
inline bool ReadMvkEntry(const uint8_t* data, size_t size) {
    const std::span<const uint8_t> file(data, size);
    bool read = false;
    for (MvkSide side : {MvkSide::Front, MvkSide::Back}) {
        const std::optional<TMvkSection> s = ReadMvkSection(file, side);
        if (!s) continue;
        read = true;
        if (s->entry.width > 4080 || s->rows.size() != size_t(s->entry.rows) * (s->entry.width + 16u))
            throw std::logic_error("section rows do not match their entry");
        if (Crc16Update(s->rows.data(), long(s->rows.size()), 0) != s->entry.crc)
            throw std::logic_error("section read with a wrong CRC");
    }
    ReadMvkPicture(file, true);
    ReadMvkPicture(file, false);
    ReadMvkPassRows(file, true, false);
    ReadMvkPassRows(file, false, true);
    return read;
}

// The yarn-change reader: a file that reads gives a picture 10 pixels wide
// and as high as its row count (1..65535), on the palette.
inline bool ReadMvzEntry(const uint8_t* data, size_t size) {
    const std::optional<Bitmap> b = ReadMvzData({data, size});
    if (!b) return false;
    if (b->width != 10 || b->height < 1 || b->height > 65535 || b->format != PixelFormat::pf8bit ||
        b->pixels.size() != size_t(b->height) * 10)
        throw std::logic_error("yarn-change picture of a wrong size");
    return true;
}

// A library face blob (TDM::LoadFace's reader): a face that decodes, stored
// again as the library stores faces and decoded, keeps its size and colours.
inline bool DecodeFaceEntry(const uint8_t* data, size_t size) {
    Bitmap b;
    try {
        b = DecodeFaceBlob({data, size});
    } catch (const CoreError&) {
        return false;
    }
    ByteBuffer block(WriteBmp(b));
    CompressStream(block);
    CheckSamePicture(b, DecodeFaceBlob(block.span()), "face round trip");
    return true;
}

// The stitch editor's document: a file it reads, written as the editor
// saves it and read again, gives the same rows (front, and back when it
// could be opened) and keeps what it carries as stored.
inline bool MvkEditDocumentEntry(const uint8_t* data, size_t size) {
    MvkEditDocument doc;
    if (!ReadMvkEditDocument({data, size}, doc)) return false;
    OpenMvkBackSection(doc);
    std::vector<uint8_t> file;
    try {
        file = BuildMvkEditFile(doc);
    } catch (const LimitError&) {
        return true; // too large to write: refused, not written wrong
    }
    MvkEditDocument again;
    if (!ReadMvkEditDocument(file, again)) throw std::logic_error("the written file does not read back");
    if (again.front.rows != doc.front.rows || again.front.entry.width != doc.front.entry.width)
        throw std::logic_error("front rows changed");
    const bool hadBack = doc.backState == MvkBackState::Editable || doc.backState == MvkBackState::Stored ||
                         doc.backState == MvkBackState::Damaged;
    if (hadBack != (again.backState != MvkBackState::None)) throw std::logic_error("back section lost or made up");
    if (doc.backState == MvkBackState::Editable &&
        (!OpenMvkBackSection(again) || again.back.rows != doc.back.rows))
        throw std::logic_error("back rows changed");
    if (again.thumbnail.bytes.empty() != doc.thumbnail.bytes.empty()) throw std::logic_error("thumbnail lost");
    return true;
}

// config.ini: read, saved and read again, gives the same keys with the same
// values.
inline bool IniFileEntry(const uint8_t* data, size_t size) {
    const IniFile ini = IniFile::FromText(std::string(reinterpret_cast<const char*>(data), size));
    const IniFile again = IniFile::FromText(ini.Text());
    const auto keys = ini.Keys();
    if (again.Keys() != keys) throw std::logic_error("config.ini keys changed by a save");
    for (const auto& [section, key] : keys)
        if (again.ReadValue(section, key) != ini.ReadValue(section, key))
            throw std::logic_error("config.ini value changed by a save: [" + section + "] " + key);
    return !keys.empty();
}

// The update check's inputs: the control file, and the server address
// setting. A control file that reads gives a version equal to itself and
// reads the same when written back as two lines; an address taken as a URL
// gives an address that is taken again.
inline bool UpdateCheckEntry(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const auto control = ParseUpdateControl(text);
    if (control) {
        if (CompareVersions(control->version, control->version) != 0) throw std::logic_error("version unequal to itself");
        const auto again = ParseUpdateControl(control->version + "\n" + control->page + "\n");
        if (!again || again->version != control->version || again->page != control->page)
            throw std::logic_error("control file does not read back");
    }
    const std::string url = UpdateControlUrl(text);
    if (!url.empty() && UpdateControlUrl(url) != url + "/Tavrin/Tavrin.inf")
        throw std::logic_error("control file address not taken again: " + url);
    return control.has_value() || !url.empty();
}

// Both views of a WAC file, merged and not: a picture that reads is of a
// pattern's size and holds one colour number per pixel; refusals come with
// a message or a read error.
inline bool ReadWacEntry(const uint8_t* data, size_t size) {
    bool read = false;
    for (int mode : {int(kWacDrawing), int(kWacDecomposition)})
        for (bool merge : {false, true}) {
            std::optional<Bitmap> b;
            try {
                b = ReadWacData({data, size}, mode, merge);
            } catch (const CoreError&) {
                continue;
            }
            if (!b) continue;
            read = true;
            if (!ValidPatternSize(b->width, b->height) || b->format != PixelFormat::pf8bit ||
                b->pixels.size() != size_t(b->width) * size_t(b->height))
                throw std::logic_error("WAC picture of an impossible size");
        }
    return read;
}

// A picture reader that first probes the header: what it decodes has the
// size the header promised.
template <class Probe, class Read>
bool ReadProbedPicture(const uint8_t* data, size_t size, Probe probe, Read read) {
    int w = 0, h = 0;
    const bool probed = probe({data, size}, w, h);
    Bitmap b;
    try {
        b = read({data, size});
    } catch (const CoreError&) {
        return false;
    }
    if (!probed || b.width != w || b.height != h || b.pixels.size() != b.stride() * size_t(h))
        throw std::logic_error("picture decoded against its header");
    return true;
}

inline bool ReadPcxEntry(const uint8_t* data, size_t size) { return ReadProbedPicture(data, size, ProbePcx, ReadPcx); }
inline bool ReadPsdEntry(const uint8_t* data, size_t size) { return ReadProbedPicture(data, size, ProbePsd, ReadPsd); }

// The core's readers of picture files behind the imports' dispatch, by
// content and by the name of a TGA file: a picture that decodes has the
// size its header states and, in 32 bits, opaque pixels; whether its data
// are complete is answered for any input.
inline bool DecodePictureFileEntry(const uint8_t* data, size_t size) {
    const std::span<const uint8_t> file(data, size);
    PictureDataComplete(file);
    bool read = false;
    for (const char* extension : {"", "tga"})
        for (PictureMarks marks : {PictureMarks::Strong, PictureMarks::WeakOrName}) {
            std::optional<DecodedPicture> p;
            try {
                p = DecodePictureFile(file, extension, marks);
            } catch (const CoreError&) {
                continue;
            }
            if (!p) continue;
            read = true;
            const std::optional<StatedSize> stated = StatedPictureSize(file, extension);
            if (!stated || stated->width != p->width || stated->height != p->height)
                throw std::logic_error("picture decoded against its header");
            if (p->indexed) continue;
            for (int y = 0; y < p->height; ++y)
                for (int x = 0; x < p->width; ++x)
                    if (p->row32(y)[x] >> 24 != 0xFF) throw std::logic_error("a pixel left transparent");
        }
    return read;
}

} // namespace tav::fuzz
