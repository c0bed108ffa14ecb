#pragma once
// TGroupDef: the knitting settings of a range of pattern rows (area, flag
// bits, positioning and selvedge), as the library stores them per pattern and
// the exporters write them into row headers and pass rows. A plain record:
// loading and storing belong to the library database.

#include <cstdint>

namespace tav {

struct TGroupDef {
    int32_t start_line = 0;   // first pattern row, top row = 0
    int32_t end_line = 0;     // last pattern row, inclusive
    int32_t group = 10;       // area: 10 A, 11 B, 12 C, 13 D
    int32_t flag = 11;        // flag bits, below
    uint8_t feed_no = 0;      // positioning value ("定位值"); 255 = none
    int32_t pos_mode = 0;     // 0 "自动 ", 1 "绝对 ", 2 "等间 "
    int32_t sc_mode = 0;      // selvedge: 0 "默认" .. 7 "1:4"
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

} // namespace tav
