#pragma once
// TGroupDef: the knitting settings of a range of pattern rows (area, flag
// bits, positioning and selvedge), as the library stores them per pattern and
// the exporters write them into row headers and pass rows. A plain record:
// loading and storing belong to the library database (TDM::LoadGroupDef and
// TDM::SaveGroupDef in core/library/tdm.h); a pattern's list of records is
// kept sorted by start_line (CompareStartLine).

#include <cstdint>

namespace tav {

struct TGroupDef {
    int32_t start_line = 0;   // first pattern row, top row = 0
    int32_t end_line = 0;     // last pattern row, inclusive
    // The record's settings: the output-settings window copies these five
    // fields as one unit when it splits or replaces a range.
    int32_t group = 10;       // area: 10 A, 11 B, 12 C, 13 D
    int32_t flag = 11;        // flag bits, below
    uint8_t feed_no = 0;      // positioning value ("定位值"); 255 = none
    int32_t pos_mode = 0;     // 0 "自动 ", 1 "绝对 ", 2 "等间 "
    int32_t sc_mode = 0;      // selvedge: 0 "默认" .. 7 "1:4"

    bool operator==(const TGroupDef&) const = default;
};

// Flag bits of a group record (the pass rows carry the low 16 bits).
enum GroupFlag : int32_t {
    gfUpperNeedle = 0x01,  // 上针
    gfLowerNeedle = 0x02,  // 下针
    gfDensity = 0x04,      // 密度
    gfFeed = 0x08,         // 喂纱
    gfOpener = 0x10,       // 开针器
    gfSelvedge = 0x40,     // set whenever sc_mode > 0 (布边)
    gfLowSpeed = 0x80,     // 低速
};

constexpr int32_t kGroupA = 10;
constexpr int32_t kGroupD = 13;
// The settings of a row that no record covers: area A, flag 11, the rest 0.
constexpr int32_t kDefaultGroupFlag = gfUpperNeedle | gfLowerNeedle | gfFeed;

// Positioning value meaning "none".
constexpr uint8_t kFeedNone = 255;
// The largest positioning mode (2 "等间 ") and selvedge mode (7 "1:4").
constexpr int32_t kMaxPosMode = 2;
constexpr int32_t kMaxSelvedgeMode = 7;

// start_line of a minus start_line of b (its sign when the difference does
// not fit an int); 1 when either record is missing. The order of record
// lists.
int CompareStartLine(const TGroupDef* a, const TGroupDef* b);

// A group_def row as the library holds it (a NULL column, in a library older
// than that column, reads as 0).
struct StoredGroupRow {
    int64_t start_line = 0, end_line = 0, group = 0, flag = 0;
    int64_t feed_no = 0, pos_mode = 0, sc_mode = 0;
};

// The record a stored row loads as: a group outside 10..13 becomes 10;
// feed_no keeps its low 8 bits and 0 becomes 255 (none); a positioning mode
// above 2 and a selvedge mode above 7 become 0, negative ones stay as read.
TGroupDef GroupDefFromStored(const StoredGroupRow& row);

// Corrects a record before it is stored: a group outside 10..13 becomes 10
// (in the record too). Returns the row to store, whose feed_no is the
// record's when pos_mode is not 0, else 255.
StoredGroupRow GroupDefToStored(TGroupDef& g);

} // namespace tav
