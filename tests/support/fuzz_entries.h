#pragma once
// The entry points of the fuzz targets, shared with the tests that replay
// the seed corpus (tests/data/fuzz_seeds): the BMP, JPEG, PCX, Photoshop,
// the core's picture readers behind the imports' dispatch, compressed-block,
// jacquard-file, yarn-change and WAC readers, library face blobs, the
// stitch editor's document, config.ini and the setup reader, the update
// check's inputs, the running instance's reader of handed-over paths and
// the library rows that the tree and the thumbnail list read. Each returns true
// when the input was decoded and false when it was refused with one of the
// core's typed errors. Any other exception, or a broken round trip
// (std::logic_error), is a fault and escapes.

#include "core/app/instance_message.h"
#include "core/app/thumb_list.h"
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
#include "core/library/sql.h"
#include "core/library/tdm.h"
#include "core/paint/raster.h"
#include "core/platform/paths.h"
#include "core/platform/setup_reader.h"
#include "support/thumb_fill_all.h"

#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fcntl.h>
#include <fstream>
#include <sys/stat.h>
#include <optional>
#include <sqlite3.h>
#include <stdexcept>
#include <string>
#include <unistd.h>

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
        s.assign(DecompressBlock(s.span()));
    } catch (const CoreError&) {
        return false;
    }
    const std::vector<uint8_t> plain = s.bytes();
    if (CompressStream(s) < 0) return true; // nothing to compress
    s.assign(DecompressBlock(s.span()));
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
    CheckSamePicture(b, DecodeFaceBlob(EncodeFaceBlob(b).span()), "face round trip");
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

// The number a setting's text holds by the rule of ReadInteger, worked out
// apart from it: an optional sign, then decimal digits, or hexadecimal ones
// after "0x", "0X" or "$", the magnitude within a long; else nothing.
inline std::optional<long> SettingNumber(const std::string& text) {
    size_t i = text.empty() || (text[0] != '-' && text[0] != '+') ? 0 : 1;
    const bool negative = i == 1 && text[0] == '-';
    unsigned base = 10;
    if (text.compare(i, 2, "0x") == 0 || text.compare(i, 2, "0X") == 0) base = 16, i += 2;
    else if (text.compare(i, 1, "$") == 0) base = 16, i += 1;
    if (i >= text.size()) return std::nullopt;
    // The magnitude may be one past LONG_MAX for a negative number.
    const unsigned long long limit = (unsigned long long)LONG_MAX + (negative ? 1 : 0);
    unsigned long long magnitude = 0;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        unsigned d = 0;
        if (c >= '0' && c <= '9') d = unsigned(c - '0');
        else if (base == 16 && c >= 'a' && c <= 'f') d = unsigned(c - 'a' + 10);
        else if (base == 16 && c >= 'A' && c <= 'F') d = unsigned(c - 'A' + 10);
        else return std::nullopt;
        if (magnitude > (limit - d) / base) return std::nullopt;
        magnitude = magnitude * base + d;
    }
    return negative ? long(0 - magnitude) : long(magnitude);
}

// config.ini: read, saved and read again, gives the same keys with the same
// values; the values (of the first 32 keys) read as integers and Booleans
// by the 0x and $ rules, also through the setup reader (which reads the file at
// ConfigIniPath(): callers point XDG_CONFIG_HOME at a folder of their own
// first), and an integer written reads back.
inline bool IniFileEntry(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const IniFile ini = IniFile::FromText(text);
    const IniFile again = IniFile::FromText(ini.Text());
    const auto keys = ini.Keys();
    if (again.Keys() != keys) throw std::logic_error("config.ini keys changed by a save");
    for (const auto& [section, key] : keys)
        if (again.ReadValue(section, key) != ini.ReadValue(section, key))
            throw std::logic_error("config.ini value changed by a save: [" + section + "] " + key);

    if (!std::getenv("XDG_CONFIG_HOME")) throw std::logic_error("the user's own config.ini would be written");
    std::filesystem::create_directories(ConfigDir());
    // A new file each time: a file cut short and written again is flushed
    // at once by some file systems, which would hold up every run.
    std::filesystem::remove(ConfigIniPath());
    std::ofstream(ConfigIniPath(), std::ios::binary).write(reinterpret_cast<const char*>(data), std::streamsize(size));
    // Each run's file gets a time of its own: the setup reader reads the
    // file again only when it changed, and a new file can take the last
    // one's inode, size and (coarse) time.
    static int64_t run = 0;
    const timespec times[2] = {{0, UTIME_OMIT}, {time_t(++run), 0}};
    ::utimensat(AT_FDCWD, ConfigIniPath().c_str(), times, 0);
    if (ReadSetupBool("no=key")) throw std::logic_error("setup reader made up a key");   // no key holds "="
    IniFile numbers = ini;
    // The first keys only: each read looks through the whole file.
    for (size_t k = 0; k < keys.size() && k < 32; ++k) {
        const auto& [section, key] = keys[k];
        // The first value of the key is the one every read takes.
        const std::optional<long> expected = SettingNumber(*ini.ReadValue(section, key));
        for (long def : {0L, 7L, -1L}) {
            if (ini.ReadInteger(section, key, def) != expected.value_or(def))
                throw std::logic_error("integer setting read against the 0x and $ rules: [" + section + "] " + key);
            if (ini.ReadBool(section, key, def != 0) != (expected.value_or(def) != 0))
                throw std::logic_error("Boolean setting unlike its integer: [" + section + "] " + key);
        }
        // The setup reader gives what the file written above holds.
        const std::optional<std::string> setup = ini.ReadValue("setup", key);
        if (setup && ReadSetupBool(key) != (SettingNumber(*setup).value_or(0) != 0))
            throw std::logic_error("setup reader against the 0x and $ rules: " + key);
        if ((section + key).find_first_of("\r\n") != std::string::npos) continue;   // cannot be written
        numbers.WriteString(section, key, std::to_string(expected.value_or(-42)));
        if (numbers.ReadInteger(section, key, 0) != expected.value_or(-42))
            throw std::logic_error("integer setting written does not read back: [" + section + "] " + key);
    }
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

// A picture reader that first looks at the header: what it decodes has the
// size the header states.
template <class Probe, class Decode>
bool ReadProbedPicture(const uint8_t* data, size_t size, Probe probe, Decode decode) {
    int w = 0, h = 0;
    const bool probed = probe({data, size}, w, h);
    DecodedPicture p;
    try {
        p = decode({data, size}, {});
    } catch (const CoreError&) {
        return false;
    }
    if (!probed || p.width != w || p.height != h || !p.pixels)
        throw std::logic_error("picture decoded against its header");
    return true;
}

inline bool ReadPcxEntry(const uint8_t* data, size_t size) { return ReadProbedPicture(data, size, ProbePcx, DecodePcxPicture); }
inline bool ReadPsdEntry(const uint8_t* data, size_t size) { return ReadProbedPicture(data, size, IsPsd, DecodePsdPicture); }

// The running instance's reader of the messages of later starts. The
// input arrives in pieces of 1 + its first byte bytes. A path taken is
// empty or absolute, valid UTF-8 without NUL or newline, shorter than the
// limit, and handed over again it reads the same in one piece.
inline bool InstanceMessageEntry(const uint8_t* data, size_t size) {
    if (size == 0) return false;
    const size_t piece = size_t(data[0]) + 1;
    InstanceMessageReader reader;
    for (size_t at = 1; at < size && reader.state() == InstanceMessageReader::State::Waiting; at += piece)
        reader.take({data + at, std::min(piece, size - at)});
    if (reader.state() != InstanceMessageReader::State::Complete) return false;
    const std::string& path = reader.path();
    if (path.size() >= kMaxInstanceMessage || (!path.empty() && path[0] != '/') ||
        path.find_first_of(std::string("\n\0", 2)) != std::string::npos || !IsValidUtf8(path))
        throw std::logic_error("a message that is no path was taken");
    const std::string message = InstanceMessage(path);
    InstanceMessageReader again;
    if (again.take({reinterpret_cast<const uint8_t*>(message.data()), message.size()}) !=
            InstanceMessageReader::State::Complete ||
        again.path() != path)
        throw std::logic_error("a path handed over again reads otherwise");
    return true;
}

// Values of a library row taken from fuzz input: each a kind byte, then
// the value (a small number, a 64-bit number, a real, a text or a blob of
// up to 255 bytes, or NULL); a face kind gives a small valid face.
class FuzzRowValues {
public:
    FuzzRowValues(const uint8_t* data, size_t size) : p_(data), end_(data + size) {}
    uint8_t byte() { return p_ < end_ ? *p_++ : 0; }
    bool more() const { return p_ < end_; }
    void bind(sqlite3_stmt* q, int index, bool faceKind) {
        const uint8_t kind = byte() % (faceKind ? 7 : 6);
        const auto blob = [&](std::span<const uint8_t> b) {
            static const uint8_t empty = 0;  // a zero-length blob stays a blob, not NULL
            sqlite3_bind_blob64(q, index, b.empty() ? &empty : b.data(), b.size(), SQLITE_STATIC);
        };
        switch (kind) {
        case 0: sqlite3_bind_null(q, index); break;
        case 1: sqlite3_bind_int64(q, index, int8_t(byte())); break;
        case 2: sqlite3_bind_int64(q, index, int64_t(bits())); break;
        case 3: {
            const uint64_t b = bits();
            double d;
            std::memcpy(&d, &b, sizeof d);
            sqlite3_bind_double(q, index, d);
            break;
        }
        case 4: {
            const std::string_view t = span();
            sqlite3_bind_text64(q, index, t.data(), t.size(), SQLITE_STATIC, SQLITE_UTF8);
            break;
        }
        case 5: blob(bytes()); break;
        default: blob(Face()); break;
        }
    }

private:
    uint64_t bits() {
        uint64_t v = 0;
        for (int i = 0; i < 8; ++i) v |= uint64_t(byte()) << (8 * i);
        return v;
    }
    std::span<const uint8_t> bytes() {
        const size_t length = byte();
        const size_t n = std::min(length, size_t(end_ - p_));
        const std::span<const uint8_t> out(p_, n);
        p_ += n;
        return out;
    }
    std::string_view span() {
        const std::span<const uint8_t> b = bytes();
        return {reinterpret_cast<const char*>(b.data()), b.size()};
    }
    static std::span<const uint8_t> Face() {
        static const std::vector<uint8_t> blob = [] {
            Bitmap b = Bitmap::create(3, 2, PixelFormat::pf8bit);
            for (size_t i = 0; i < b.pixels.size(); ++i) b.pixels[i] = uint8_t(250 + i);
            return EncodeFaceBlob(b).bytes();
        }();
        return blob;
    }
    const uint8_t* p_;
    const uint8_t* end_;
};

// A copy of the template library opened for writing rows into it, in one
// transaction: a scratch copy, nothing of which needs to reach the disk.
struct ScratchDb {
    sqlite3* db = nullptr;
    explicit ScratchDb(const std::string& path) {
        if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
            sqlite3_close_v2(db);
            throw std::logic_error("the template copy does not open");
        }
        SqlRun(db, "PRAGMA synchronous = OFF");
        SqlRun(db, "BEGIN");
    }
    ScratchDb(const ScratchDb&) = delete;
    ScratchDb& operator=(const ScratchDb&) = delete;
    ~ScratchDb() { sqlite3_close_v2(db); }
};

// A library of the template (TemplateLibraryPath(): callers set the
// program folder first) holding up to 4 classes and 8 patterns made of
// fuzzed values (rows SQLite refuses are left out), opened and read as the
// library tree and the thumbnail list read it. A library that opens shows
// every row its look-ups select: none is lost to a value the reads cannot
// take. Returns whether it opened.
inline bool LibraryRowsEntry(const uint8_t* data, size_t size) {
    static const std::string path =
        (std::filesystem::temp_directory_path() / ("tavrin-fuzz-rows-" + std::to_string(::getpid()) + ".mvd")).string();
    std::filesystem::copy_file(TemplateLibraryPath(), path, std::filesystem::copy_options::overwrite_existing);
    const ScratchDb raw(path);
    FuzzRowValues values(data, size);
    const int classes = values.byte() % 5, pictures = values.byte() % 9;
    for (int i = 0; i < classes + pictures && values.more(); ++i) {
        const bool isClass = i < classes;
        const char* sql = isClass ? "INSERT INTO class (id, parent_id, name) VALUES (?1, ?2, ?3)"
                                  : "INSERT INTO picture (id, class_id, name, width, height, Deleted, image) "
                                    "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7)";
        sqlite3_stmt* q = nullptr;
        if (sqlite3_prepare_v2(raw.db, sql, -1, &q, nullptr) != SQLITE_OK)
            throw std::logic_error("the template's tables take no such row");
        for (int k = 1; k <= (isClass ? 3 : 7); ++k) values.bind(q, k, k == 7);
        // A row SQLite refuses (a NULL where none may be, an id taken) is
        // left out.
        sqlite3_step(q);
        sqlite3_finalize(q);
    }
    SqlRun(raw.db, "COMMIT");
    // What the look-ups select, counted by SQLite itself.
    const auto count = [&](const std::string& where, std::optional<int64_t> classId = std::nullopt) {
        SqlStatement q(raw.db, "SELECT count(*) FROM picture WHERE " + where);
        if (classId) q.bindInt(1, *classId);
        q.step();
        return size_t(q.int64At(0));
    };
    TDM dm;
    if (!dm.OpenProject(path)) return false;
    // The look-ups leave out the rows whose class or size does not fit in
    // 32 bits as they read them (the opening named those): every other row
    // is listed.
    const std::string fits = " AND (class_id IS NULL OR CAST(class_id AS INTEGER) BETWEEN -2147483648 AND 2147483647)"
                             " AND (width IS NULL OR CAST(width AS INTEGER) BETWEEN -2147483648 AND 2147483647)"
                             " AND (height IS NULL OR CAST(height AS INTEGER) BETWEEN -2147483648 AND 2147483647)";
    if (dm.ListAllPictures().size() != count("Deleted = 0" + fits) ||
        dm.ListRecycleBin().size() != count("Deleted = 1" + fits))
        throw std::logic_error("the tree's look-ups lost rows of a library that opened");
    std::vector<int> parents = {-1};
    for (size_t i = 0; i < parents.size() && i < 64; ++i) {
        for (const LibClass& c : dm.ListClasses(parents[i])) parents.push_back(c.id);
        if (dm.ListPictures(parents[i]).size() != count("Deleted = 0 AND class_id = ?1" + fits, parents[i]))
            throw std::logic_error("a class's patterns were lost");
    }
    for (const LibPicture& p : dm.ListAllPictures())
        if (!dm.FindPicture(p.id)) throw std::logic_error("a listed pattern is not found");
    ThumbFill thumbs(dm, 32);
    if (thumbs.size() != count("Deleted = 0" + fits)) throw std::logic_error("the thumbnail list lost rows");
    for (const ThumbEntry& e : test::TakeWholeFill(thumbs, thumbs.size() + 1))
        if (e.picture.width < 1 || e.picture.height < 1 || e.picture.width > 32 || e.picture.height > 32)
            throw std::logic_error("a thumbnail outside its box");
    return true;
}

// The library's other rows, as another program (or damage) may leave them:
// group, colour, feeder and feeder-assignment records of pattern 1, any
// values in any column, read by their loaders; the group records come back
// sorted by their first row, at most one feeder record, and deleting the
// pattern leaves none of its records behind.
inline bool LibraryRecordsEntry(const uint8_t* data, size_t size) {
    static const std::string path = (std::filesystem::temp_directory_path() /
                                     ("tavrin-fuzz-records-" + std::to_string(::getpid()) + ".mvd")).string();
    std::filesystem::copy_file(TemplateLibraryPath(), path, std::filesystem::copy_options::overwrite_existing);
    {
        // The loaders read the columns that opening adds.
        TDM upgrade;
        if (!upgrade.OpenProject(path)) throw std::logic_error("the template copy does not open");
    }
    const ScratchDb raw(path);
    SqlRun(raw.db, "INSERT INTO picture (id, class_id, name, width, height, Deleted) VALUES (1, -1, 'p', 4, 4, 0)");
    struct Table {
        const char* sql;
        int columns;
    };
    static constexpr Table kTables[] = {
        {"INSERT INTO group_def (picture_id, start_line, end_line, [group], flag, sc_mode, pos_mode, feed_no) "
         "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8)", 8},
        {"INSERT INTO color_def (picture_id) VALUES (?1)", 1},
        {"INSERT INTO feeder_def (picture_id, feeder_no, group_no) VALUES (?1, ?2, ?3)", 3},
        {"INSERT INTO feeder_assign (feeder_no, list_a, list_b, list_c, list_d, list_e, list_f, list_g, list_h) "
         "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9)", 9},
    };
    FuzzRowValues values(data, size);
    for (int i = 0; i < 64 && values.more(); ++i) {
        const Table& t = kTables[values.byte() % 4];
        sqlite3_stmt* q = nullptr;
        if (sqlite3_prepare_v2(raw.db, t.sql, -1, &q, nullptr) != SQLITE_OK)
            throw std::logic_error("the library's tables take no such row");
        // The record's pattern (or feeder) is mostly the one read.
        if (values.byte() % 4 != 0) sqlite3_bind_int(q, 1, 1);
        else values.bind(q, 1, false);
        for (int k = 2; k <= t.columns; ++k) values.bind(q, k, false);
        sqlite3_step(q);
        sqlite3_finalize(q);
    }
    SqlRun(raw.db, "COMMIT");
    TDM dm;
    if (!dm.OpenProject(path)) throw std::logic_error("a library of good patterns did not open");
    std::vector<TGroupDef> groups;
    dm.LoadGroupDef(groups, 1);
    for (size_t i = 1; i < groups.size(); ++i)
        if (groups[i].start_line < groups[i - 1].start_line) throw std::logic_error("group records out of order");
    std::vector<TFeederAssign> feeders;
    dm.LoadFeederDef(feeders, 1);
    if (feeders.size() > 1) throw std::logic_error("more than one feeder record");
    if (!dm.DeletePicture(1)) throw std::logic_error("the pattern could not be deleted");
    const auto left = [&](const char* table) {
        SqlStatement q(raw.db, std::string("SELECT count(*) FROM ") + table + " WHERE picture_id = 1");
        q.step();
        return q.int64At(0);
    };
    if (left("group_def") + left("feeder_def") + left("color_def") != 0)
        throw std::logic_error("a deleted pattern's records stayed");
    return !groups.empty() || !feeders.empty();
}

// The settings file as the program reads it at start (config.ini), of any
// size: a file past the limit is refused before it is read and gives the
// defaults; any other gives what its text says.
inline bool LargeSettingsEntry(const uint8_t* data, size_t size) {
    if (!std::getenv("XDG_CONFIG_HOME")) throw std::logic_error("the user's own config.ini would be written");
    std::filesystem::create_directories(ConfigDir());
    std::filesystem::remove(ConfigIniPath());
    // A first byte of 0xF0 or more says how far past its own bytes the file
    // goes (a sparse tail of zero bytes), in steps of an eighth of the
    // limit up to twice it; most inputs stay small, so a run stays quick.
    const uint64_t tail = size == 0 || data[0] < 0xF0 ? 0 : uint64_t(data[0] - 0xEF) * (IniFile::kMaxBytes / 8);
    std::ofstream(ConfigIniPath(), std::ios::binary).write(reinterpret_cast<const char*>(data), std::streamsize(size));
    std::filesystem::resize_file(ConfigIniPath(), size + tail);
    static int64_t run = 0;
    const timespec times[2] = {{0, UTIME_OMIT}, {time_t(++run), 0}};
    ::utimensat(AT_FDCWD, ConfigIniPath().c_str(), times, 0);
    const IniFile read = ConfigIni();
    if (size + tail > IniFile::kMaxBytes) {
        if (!read.Keys().empty()) throw std::logic_error("a settings file past the limit was read");
        return false;
    }
    std::string text(reinterpret_cast<const char*>(data), size);
    text.resize(size_t(size + tail), '\0');
    if (read.Keys() != IniFile::FromText(text).Keys()) throw std::logic_error("the settings read are not the file's");
    return !read.Keys().empty();
}

// The core's readers of picture files behind the imports' dispatch, by
// content and by the name of a TGA file: a picture that decodes has the
// size its header states and, in 32 bits, opaque pixels; whether its data
// are complete is answered for any input.
inline bool DecodePictureFileEntry(const uint8_t* data, size_t size) {
    const std::span<const uint8_t> file(data, size);
    PictureDataComplete(file);
    bool read = false;
    for (const char* extension : {"", "tga"}) {
        // The import refuses a size outside the pattern limits by the
        // file's header before it decodes anything: so does this.
        const std::optional<StatedSize> stated = StatedPictureSize(file, extension);
        if (stated && !ValidPatternSize(stated->width, stated->height)) continue;
        for (PictureMarks marks : {PictureMarks::Strong, PictureMarks::WeakOrName}) {
            std::optional<DecodedPicture> p;
            try {
                p = DecodePictureFile(file, extension, marks);
            } catch (const CoreError&) {
                continue;
            }
            if (!p) continue;
            read = true;
            if (!stated || stated->width != p->width || stated->height != p->height)
                throw std::logic_error("picture decoded against its header");
            if (p->indexed) continue;
            for (int y = 0; y < p->height; ++y)
                for (int x = 0; x < p->width; ++x)
                    if (p->row32(y)[x] >> 24 != 0xFF) throw std::logic_error("a pixel left transparent");
        }
    }
    return read;
}

} // namespace tav::fuzz
