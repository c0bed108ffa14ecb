#pragma once
// The colour settings of the export window's areas (0..3 the areas A..D of
// the output settings, 4 the back face "底面"): the grid of each area as plain
// data (one row per colour: function, "@" and 指向 texts, lock, repeat, feed,
// order and finger boxes), its presets, and the colour settings block that
// the decomposition and the writer read from it. The window only shows a
// TColorGrid and writes the user's edits back into it.

#include "core/base/byte_buffer.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace tav {

constexpr int kAreaCount = 5;
constexpr int kBackArea = 4;
constexpr int kMaxColorRefs = 8;
constexpr int kFingerCount = 8;

// 功能 of a colour.
enum ColorFunction : uint8_t { cfDefault = 0, cfKnit = 1, cfTuck = 2, cfFloat = 3 };

// The radio captions of the 功能 cells, each with its trailing blank.
extern const std::array<const char*, 4> kFunctionItems;   // "默认 " "成圈 " "集圈 " "浮线 "
// The caption of order item n (1-based) of the 顺序 cells: "%d#  ".
std::string OrderItemText(int n);

// How one colour number is knitted in one area.
struct TColorRecord {
    uint8_t function = cfDefault;
    uint8_t order = 0;        // 顺序 index; 0 when not fed
    uint8_t fingerMask = 0;   // bit i = finger 'A'+i; 0 when not fed
    uint8_t repeat = 1;       // 循环: copies of each pass row
    bool fed = false;         // 喂纱: the colour gets passes of its own
    bool locked = false;      // 锁定
    int32_t atCount = 0;      // "@" list: 0..8 colour numbers, -1 = no colour
    std::array<int32_t, kMaxColorRefs> atList{};
    int32_t pointCount = 0;   // 指向 list: 0..8 colour numbers, -1 = no colour
    std::array<int32_t, kMaxColorRefs> pointList{};
};

// The colour settings block of one area: the fed count and one record per
// colour number.
struct TColorSettings {
    uint8_t fedCount = 0;
    std::array<TColorRecord, 256> records{};
};
using TAreaSettings = std::array<TColorSettings, kAreaCount>;

// The record of a colour that no grid row sets: 默认, except 9 成圈, 1 集圈,
// 7 浮线; repeat 1; not fed.
TColorRecord DefaultColorRecord(int color);
// A block of defaults, fed count 0.
TColorSettings DefaultColorSettings();

// One row of an area grid; its 编号 is its index + 1.
struct TColorGridRow {
    int color = 0;                  // 颜色 (read-only)
    int function = cfDefault;       // 功能 radio index
    std::string at = "*";           // "@" text: grid row numbers joined by commas
    std::string pointTo;            // 指向 text, the same form
    bool locked = false;            // 锁定
    std::string repeat = "1";       // 循环 text
    bool fed = false;               // 喂纱
    int order = 0;                  // 顺序 radio index (fed rows only)
    std::array<bool, kFingerCount> fingers{};   // A..H boxes (调线模式, fed rows)
};

struct TColorGrid {
    std::vector<TColorGridRow> rows;
};

// A grid row with its presets: 功能 集圈 for 1, 浮线 for 7, 成圈 for 9, else
// 默认; "@" "*"; 循环 "1"; 喂纱 ticked unless the colour is 1, 7 or 9.
TColorGridRow MakeColorRow(int color);
// Appends MakeColorRow(color) (the caller runs UpdateOrderColumn after).
void AddColorRow(TColorGrid& grid, int color);
// Presets the order and fingers afresh: the k-th fed row from the top gets
// order item k and, in yarn-change mode, only finger box k (none from the
// ninth on); unfed rows get order 0 and no boxes.
void UpdateOrderColumn(TColorGrid& grid, bool yarnChange);
// The 顺序 items of the grid: "1#  " .. "f#  " for its f fed rows.
std::vector<std::string> OrderItems(const TColorGrid& grid);
// Refills grid from the colours of an area of a pattern stream (table
// area + 1 for 0..3, table 0 of the back face for 4), in ascending colour
// number, skipping the stitch colours 1, 7, 9 unless showAll. Returns false
// (grid empty) when the stream is empty or the area has no colours; true
// otherwise, also when every colour was skipped.
bool FillColorGrid(TColorGrid& grid, const ByteBuffer& stream, int area, bool yarnChange, bool showAll);
// Fills the grids of the areas A..D from the front stream and 底面 from the
// back stream; returns which tabs are visible (底面 only when doubleFaced).
std::array<bool, kAreaCount> FillAllColorGrids(std::array<TColorGrid, kAreaCount>& grids,
                                               const ByteBuffer& front, const ByteBuffer& back,
                                               bool doubleFaced, bool yarnChange, bool showAll);
// The colour of the grid row numbered n (编号, from 1); -1 when there is none.
int GridRowColor(const TColorGrid& grid, int n);
bool GridHasColor(const TColorGrid& grid, int color);
// The "@" / 指向 list of a cell text: pieces between commas that are decimal
// whole numbers (blanks around them allowed), -1 skipped, at most 8; each
// number n becomes GridRowColor(n).
std::vector<int32_t> ParseColorRefs(const std::string& text, const TColorGrid& grid);
// The 循环 text as a whole number, its low 8 bits; 1 when it is empty or
// not a whole number.
uint8_t ParseRepeat(const std::string& text);
// The colour settings block of one grid (defaults for colours it lacks).
TColorSettings ReadColorSettings(const TColorGrid& grid, bool yarnChange);

} // namespace tav
