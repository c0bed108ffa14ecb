#pragma once
// The yarn-change file (.mvz, "调线文件"): which yarn-changing fingers feed
// each pass row of a pattern, for the controller of a yarn-changing
// machine. Pass rows become runs of finger texts ("3A", "B", "2/AC/"),
// consecutive runs are packed into records that repeat, and the records
// stand in a small binary file:
//
//   0x55, 0, byte order (1: big-endian), rows (4), records (2), 0,
//   file length (2), sum of the record checksums (1), the records
//   (repeat (2), checksum (1), text length (1), text), FF FF 55 AA.
//
// The reader turns such a file back into a striped picture 10 pixels wide,
// one pixel row per pass row; the writer builds the records from the finger
// bytes of a decomposition, in the binary form or as the text lines that
// the yarn arrangement report shows. Reader and writer refuse what the
// length fields cannot hold (texts over 255 bytes, files over 65535 bytes,
// repeats over 65535) instead of cutting it.

#include "core/codec/bitmap.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace tav {

constexpr size_t kMvzHeaderSize = 13;
constexpr size_t kMvzTrailerSize = 4;
constexpr size_t kMvzMaxFileSize = 65535;
constexpr size_t kMvzMaxText = 255;
constexpr int kMvzMaxRepeat = 65535;
constexpr int kMvzStripeWidth = 10;

// The finger text of a finger mask: the letters 'A' + i of its set bits in
// bit order, between two "/" when there are two or more ("" for 0, "A" for
// 1, "/AC/" for 5).
std::string FingerMaskToText(uint8_t mask);
// The checksum of a record text: the sum of its bytes modulo 256.
uint8_t ByteSum(const std::string& text);

// One run of a record text.
struct TYarnRunText {
    int count = 1;           // leading digits; none (or 0) counts 1; clamped to kMvzMaxRepeat + 1
    std::string letters;     // the finger letters
    bool complete = true;    // false: the text ended in digits or in an unclosed "/"
    size_t next = 0;         // where the rest of the text starts
};
// The first run of text from position at: the count, then either the
// letters up to the next "/" (after an opening "/") or the next character.
TYarnRunText ParseYarnRun(const std::string& text, size_t at = 0);
// The stripe colour of finger letters: the exclusive or of the palette
// colours 0..7 of the letters 'A'..'H'; other characters change nothing.
TColor FingerTextColor(const std::string& letters);

// Reads a yarn-change file held in memory as a picture 10 pixels wide and
// one pixel row per decomposed row, 8 bits on the palette, each run a
// stripe of its finger colour from the top down. Gives nothing for a file
// that does not start with 0x55, whose size differs from its length field,
// whose row count is outside 1..65535, whose record runs past the end of
// the file, whose record checksum or checksum sum does not match. Runs past
// the picture's last row are not drawn.
std::optional<Bitmap> ReadMvzData(std::span<const uint8_t> file);
// The same for a file on disk; throws FileError when it cannot be read or
// is not a regular file. A file over 65535 bytes is no yarn-change file and
// is not read.
std::optional<Bitmap> ReadMvzFile(const std::string& path);

// A run of consecutive pass rows with the same non-empty finger text.
struct TZyjEntry {
    int count = 0;
    std::string text;
    // The run's text: the count in decimal before the finger text when it
    // is 2 or more ("3A"), else the finger text alone.
    std::string runText() const;
};
// One record: a group of runs (their texts joined) and its repeat.
struct TYarnRecord {
    int repeat = 1;
    std::string text;
};

// The runs of a sequence of finger bytes (one per decomposed row, in
// order): rows whose text is empty belong to no run but still end the run
// before them (1, 0, 1 gives two runs of A).
std::vector<TZyjEntry> BuildYarnRuns(std::span<const uint8_t> fingerBytes);
// Packs the runs into records, greedily from the first run: the pattern of
// 1..threshold runs that repeats most often in a row wins, the shortest
// among equals. Throws LimitError for a threshold below 1 (no record could
// be formed), a record text over 255 bytes or a repeat over 65535.
std::vector<TYarnRecord> CompressYarnRuns(const std::vector<TZyjEntry>& runs, int threshold);

// The binary file of the records; rows is the number of decomposed rows.
// Big-endian fields and byte 2 = 1 when bigEndian, else little-endian and
// 0. Throws LimitError for a file over 65535 bytes, a text over 255 bytes
// or a repeat outside 1..65535.
std::vector<uint8_t> WriteMvzData(const std::vector<TYarnRecord>& records, uint32_t rows, bool bigEndian);
// The text form of the records: one line per record ("3{3AB}", or the text
// alone for a repeat of 1), then "总模数: " with rows and "总行数: " with the
// number of records.
std::vector<std::string> YarnChangeText(const std::vector<TYarnRecord>& records, uint32_t rows);

} // namespace tav
