/*
 * Reads and writes the yarn-change file. On reading, Fields interprets the header in the byte
 * order flagged at byte 2. Each record's checksum is verified, its text is split into stripes
 * through ParseYarnRun, and the stripes are painted downward into a 10-pixel-wide 8-bit picture,
 * with the sum of the checksums checked at the end. On writing, BuildYarnRuns merges consecutive
 * equal finger texts and CompressYarnRuns greedily groups those runs into repeating records.
 * WriteMvzData then wraps the records in the header and the trailer, while YarnChangeText renders
 * the same records as report lines.
 */
#include "core/machine/mvz_format.h"

#include "core/base/byte_buffer.h"
#include "core/base/errors.h"
#include "core/base/file_io.h"
#include "core/codec/numeric.h"
#include "core/pattern/pattern_stream.h"
#include "core/pattern/text_helpers.h"

#include <algorithm>

namespace tav {

namespace {

constexpr uint8_t kMvzMagic = 0x55;
// A record head is the repeat (2 bytes), the text checksum (1) and the text length (1), followed
// by the text.
constexpr size_t kRecordHead = 4;
constexpr uint8_t kTrailer[kMvzTrailerSize] = {0xFF, 0xFF, 0x55, 0xAA};

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Fields of 2 and 4 bytes in the file's byte order.
struct Fields {
    // Set from byte 2 equal to 1 on reading; any other byte 2 reads as little-endian.
    bool bigEndian;
    // GetU16LE reads little-endian, and swapping gives big-endian: bytes 01 02 read as 0x0201
    // little-endian or 0x0102 big-endian.
    uint16_t u16(const uint8_t* p) const { return bigEndian ? SwapWord(GetU16LE(p)) : GetU16LE(p); }
    uint32_t u32(const uint8_t* p) const { return bigEndian ? SwapLong(GetU32LE(p)) : GetU32LE(p); }
    // The low byte of the swapped value goes first, so in big-endian mode 0x0102 is written as 01
    // 02.
    void put16(std::vector<uint8_t>& out, uint16_t v) const {
        const uint16_t w = bigEndian ? SwapWord(v) : v;
        out.push_back(uint8_t(w));
        out.push_back(uint8_t(w >> 8));
    }
    void put32(std::vector<uint8_t>& out, uint32_t v) const {
        const uint32_t w = bigEndian ? SwapLong(v) : v;
        for (int i = 0; i < 4; ++i) out.push_back(uint8_t(w >> (8 * i)));
    }
};

struct Stripe {
    int count;
    TColor color;
};

// The complete runs of a record text; a run without letters or with an
// unclosed "/" ends the text and is not drawn.
std::vector<Stripe> StripesOf(const std::string& text) {
    std::vector<Stripe> stripes;
    for (size_t at = 0; at < text.size();) {
        const TYarnRunText run = ParseYarnRun(text, at);
        // An incomplete run (trailing digits or an unclosed "/") ends the text, so any later
        // characters are never parsed.
        if (!run.complete) break;
        stripes.push_back({run.count, FingerTextColor(run.letters)});
        at = run.next;
    }
    return stripes;
}

// Rows y0 .. y0 + count - 1, as far as the picture reaches.
void FillStripe(Bitmap& b, int64_t y0, int count, TColor color) {
    if (y0 >= b.height) return;
    // The finger colour is mapped to the nearest entry of the picture's own palette, and that one
    // index fills the whole stripe.
    const uint8_t index = uint8_t(NearestTableIndex(b.colorTable.data(), int(b.colorTable.size()), color));
    // The end is clipped to the picture's height; a start at or past the height returned earlier.
    const int64_t y1 = std::min<int64_t>(b.height, y0 + count);
    for (int64_t y = y0; y < y1; ++y) std::fill(b.row(int(y)), b.row(int(y)) + b.width, index);
}

} // namespace

std::string FingerMaskToText(uint8_t mask) {
    const std::string letters = FingerMaskLetters(mask);
    // Examples: mask 5 gives "AC" and then "/AC/"; mask 1 gives "A" unchanged; mask 0 gives "".
    return letters.size() > 1 ? "/" + letters + "/" : letters;
}

uint8_t ByteSum(const std::string& text) {
    uint8_t sum = 0;
    // The sum wraps modulo 256; for example, "3A" sums to 0x33 + 0x41 = 0x74.
    for (char c : text) sum = uint8_t(sum + uint8_t(c));
    return sum;
}

TYarnRunText ParseYarnRun(const std::string& text, size_t at) {
    TYarnRunText run;
    int64_t count = 0;
    // Clamping at kMvzMaxRepeat + 1 keeps the count within int even for an endless digit string,
    // while still exceeding every valid repeat.
    for (; at < text.size() && IsDigit(text[at]); ++at)
        count = std::min<int64_t>(count * 10 + (text[at] - '0'), int64_t(kMvzMaxRepeat) + 1);
    // No digits, or a count of 0, means one row: "B" and "0B" both count 1.
    run.count = count == 0 ? 1 : int(count);
    // The text ends after the digits, so there are no letters and the run is incomplete.
    if (at >= text.size()) {
        run.complete = false;
        run.next = text.size();
        return run;
    }
    if (text[at] == '/') {
        const size_t close = text.find('/', at + 1);
        if (close == std::string::npos) {
            run.letters = text.substr(at + 1);
            run.complete = false;
            run.next = text.size();
            return run;
        }
        // For example, "2/AC/B" parsed from 0 gives count 2, letters "AC" and next 5, where "B"
        // begins.
        run.letters = text.substr(at + 1, close - at - 1);
        run.next = close + 1;
        return run;
    }
    // Any single character becomes the letters, even a non-letter, which then colours as 0.
    run.letters = text.substr(at, 1);
    run.next = at + 1;
    return run;
}

TColor FingerTextColor(const std::string& letters) {
    TColor c = 0;
    for (char l : letters)
        if (l >= 'A' && l <= 'H') c ^= GetPaletteColor(l - 'A');
    return c;
}

std::optional<Bitmap> ReadMvzData(std::span<const uint8_t> file) {
    // The header must be complete and must start with the magic byte before any field is read.
    if (file.size() < kMvzHeaderSize || file[0] != kMvzMagic) return std::nullopt;
    const Fields f{file[2] == 1};
    // Rows sit at bytes 3..6, the record count at 7..8, and the file length at 10..11; byte 9 is
    // not read.
    const uint32_t rows = f.u32(&file[3]);
    const uint16_t records = f.u16(&file[7]);
    // The length field must equal the real size exactly, not merely bound it.
    if (f.u16(&file[10]) != file.size()) return std::nullopt;
    // The picture is made only for a row count a decomposition can have.
    if (rows < 1 || rows > uint32_t(kMaxRows)) return std::nullopt;
    Bitmap b = Bitmap::create(kMvzStripeWidth, int(rows), PixelFormat::pf8bit);
    size_t at = kMvzHeaderSize;
    int64_t y = 0;
    uint8_t sum = 0;
    for (int r = 0; r < records; ++r) {
        // at never exceeds file.size(), because it only grows after these checks, so the
        // subtraction cannot wrap.
        if (file.size() - at < kRecordHead) return std::nullopt;
        const uint16_t repeat = f.u16(&file[at]);
        const uint8_t check = file[at + 2];
        // The length is a single byte, so a record text is at most 255 bytes.
        const size_t length = file[at + 3];
        at += kRecordHead;
        if (file.size() - at < length) return std::nullopt;
        const std::string text(reinterpret_cast<const char*>(&file[at]), length);
        at += length;
        if (ByteSum(text) != check) return std::nullopt;
        // Stripes follow one another down the picture. For example, repeat 3 of "2AB" paints rows
        // 0-1 A, 2 B, 3-4 A, 5 B, 6-7 A and 8 B. A record without a complete run paints nothing.
        const std::vector<Stripe> stripes = StripesOf(text);
        // Once the stripes pass the last row, further repeats draw nothing.
        for (int k = 0; k < repeat && !stripes.empty() && y < b.height; ++k)
            for (const Stripe& s : stripes) {
                FillStripe(b, y, s.count, s.color);
                // y keeps advancing past the last row; FillStripe ignores such stripes.
                y += s.count;
            }
        sum = uint8_t(sum + check);
    }
    // Byte 12 must equal the checksums of all records summed modulo 256.
    if (sum != file[12]) return std::nullopt;
    return b;
}

std::optional<Bitmap> ReadMvzFile(const std::string& path) {
    const FileReader file(path);
    // The size is checked before reading, so an oversized file is never loaded.
    if (file.size() > kMvzMaxFileSize) return std::nullopt;
    return ReadMvzData(file.readAll(kMvzMaxFileSize));
}

std::string TZyjEntry::runText() const { return count >= 2 ? std::to_string(count) + text : text; }

std::vector<TZyjEntry> BuildYarnRuns(std::span<const uint8_t> fingerBytes) {
    std::vector<TZyjEntry> runs;
    TZyjEntry current;
    for (uint8_t b : fingerBytes) {
        std::string t = FingerMaskToText(b);
        // The guard skips the empty initial run. Rows with an empty text form a run of their own
        // that is never pushed, so 1, 0, 1 yields two separate A runs.
        if (current.count > 0 && t == current.text) {
            ++current.count;
            continue;
        }
        // Runs with empty text are dropped here and again after the loop.
        if (!current.text.empty()) runs.push_back(current);
        current = {1, std::move(t)};
    }
    if (!current.text.empty()) runs.push_back(current);
    return runs;
}

namespace {

// count holds the consecutive equal groups, text the group's joined run texts, and end the run
// index just past the last matching group.
struct PatternRepeat {
    int count = 0;
    std::string text;
    size_t end = 0;
};

// How often the group of L runs from start repeats in a row.
PatternRepeat CountPatternRepeats(const std::vector<TZyjEntry>& runs, size_t start, size_t L) {
    PatternRepeat p;
    p.end = start;
    size_t i = start;
    bool havePrevious = false;
    while (i < runs.size()) {
        std::string g;
        // The last group may hold fewer than L runs when the runs end first.
        for (size_t n = 0; n < L && i < runs.size(); ++n, ++i) g += runs[i].runText();
        if (!havePrevious) {
            p.text = std::move(g);
            p.count = 1;
            havePrevious = true;
        } else if (g == p.text) {
            ++p.count;
        } else {
            // A mismatch leaves end at the previous group, so the differing group starts the next
            // record.
            return p;
        }
        p.end = i;
    }
    return p;
}

// The best repeat from index; moves index past it.
PatternRepeat FindBestRepeat(const std::vector<TZyjEntry>& runs, size_t& index, int threshold) {
    PatternRepeat best;
    size_t next = index;
    for (size_t L = 1; L <= size_t(threshold) && L <= runs.size(); ++L) {
        PatternRepeat p = CountPatternRepeats(runs, index, L);
        const bool reachedEnd = p.end == runs.size();
        // A strict "greater than" keeps the shorter length on ties. For example, with runs A, B,
        // A, B, C and threshold 2: L=1 gives count 1, and L=2 gives "AB" twice, so index moves to
        // 4 and C becomes a record of its own.
        if (p.count > best.count) {
            next = p.end;
            best = std::move(p);
        }
        // Once a length consumes every run, longer lengths cannot repeat more often, so they are
        // not tried.
        if (reachedEnd) break;
    }
    index = next;
    return best;
}

} // namespace

std::vector<TYarnRecord> CompressYarnRuns(const std::vector<TZyjEntry>& runs, int threshold) {
    // With a threshold below 1 no length would be tried and no record formed, so this is refused
    // up front.
    if (threshold < 1) throw LimitError("优化阀门必须大于 0, 否则无法生成调线数据!");
    std::vector<TYarnRecord> records;
    for (size_t index = 0; index < runs.size();) {
        PatternRepeat p = FindBestRepeat(runs, index, threshold);
        // The text is empty only when no group was formed.
        if (p.text.empty()) break;
        if (p.text.size() > kMvzMaxText)
            throw LimitError("调线数据的一条记录长 " + std::to_string(p.text.size()) +
                             " 字节, 超过 255 字节, 请减小优化阀门!");
        if (p.count > kMvzMaxRepeat)
            throw LimitError("调线数据的重复次数 (" + std::to_string(p.count) + ") 超过 65535, 无法写入!");
        records.push_back({p.count, std::move(p.text)});
    }
    return records;
}

std::vector<uint8_t> WriteMvzData(const std::vector<TYarnRecord>& records, uint32_t rows, bool bigEndian) {
    const Fields f{bigEndian};
    std::vector<uint8_t> body;
    uint8_t sum = 0;
    for (const TYarnRecord& r : records) {
        // Records with empty text are neither written nor counted in the header.
        if (r.text.empty()) continue;
        if (r.text.size() > kMvzMaxText) throw LimitError("调线数据的一条记录超过 255 字节, 无法写入!");
        if (r.repeat < 1 || r.repeat > kMvzMaxRepeat) throw LimitError("调线数据的重复次数超出 1 - 65535, 无法写入!");
        const uint8_t check = ByteSum(r.text);
        f.put16(body, uint16_t(r.repeat));
        body.push_back(check);
        body.push_back(uint8_t(r.text.size()));
        body.insert(body.end(), r.text.begin(), r.text.end());
        sum = uint8_t(sum + check);
    }
    // The length field covers the header, the body and the trailer together.
    const size_t length = body.size() + kMvzHeaderSize + kMvzTrailerSize;
    if (length > kMvzMaxFileSize)
        throw LimitError("调线文件长 " + std::to_string(length) + " 字节, 超过 65535 字节, 无法写入!");
    size_t count = 0;
    for (const TYarnRecord& r : records) count += r.text.empty() ? 0 : 1;
    // Byte 0 is the magic, byte 1 is 0, and byte 2 is the byte order.
    std::vector<uint8_t> out{kMvzMagic, 0, uint8_t(bigEndian ? 1 : 0)};
    f.put32(out, rows);
    f.put16(out, uint16_t(count));
    // Byte 9 is written as 0.
    out.push_back(0);
    f.put16(out, uint16_t(length));
    // Byte 12 is the sum of the record checksums.
    out.push_back(sum);
    out.insert(out.end(), body.begin(), body.end());
    out.insert(out.end(), std::begin(kTrailer), std::end(kTrailer));
    return out;
}

std::vector<std::string> YarnChangeText(const std::vector<TYarnRecord>& records, uint32_t rows) {
    std::vector<std::string> lines;
    for (const TYarnRecord& r : records)
        lines.push_back(r.repeat > 1 ? std::to_string(r.repeat) + "{" + r.text + "}" : r.text);
    lines.push_back("总模数: " + std::to_string(rows));
    // The line count includes every record passed in, including any with empty text.
    lines.push_back("总行数: " + std::to_string(records.size()));
    return lines;
}

} // namespace tav
