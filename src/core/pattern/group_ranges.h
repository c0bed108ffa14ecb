#pragma once
// The row ranges of the output-settings window: adding, replacing and
// deleting ranges of a pattern's group records, and the grid row that shows
// one record's settings, read back with its text checked.

#include "core/base/errors.h"
#include "core/pattern/group_def.h"

#include <array>
#include <cstddef>
#include <string>
#include <vector>

namespace tav {

// Adds the rows a..b (a <= b) to the list, sorted by start_line: records
// that overlap the new range are cut, split or widened so that rows keep
// one record where possible; when no record was widened to a..b or already
// was a..b, a new record a..b with area A and flag 11 is appended. The list
// ends sorted by start_line, except when a record already was a..b (the
// list is then untouched). Returns the index of the record that holds a..b.
size_t AddGroupRange(std::vector<TGroupDef>& list, int a, int b);

// Moves the record at index to the rows a..b, keeping its settings (area,
// flag, positioning and selvedge): the record is removed, a..b added as
// AddGroupRange does, and the result takes the settings. Returns its index.
size_t ReplaceGroupRange(std::vector<TGroupDef>& list, size_t index, int a, int b);

// Text of a grid cell that cannot be read back ("定位值" not a number).
struct GridTextError : CoreError { using CoreError::CoreError; };

// One row of the group grid: the radio indexes, the 定位值 text as typed,
// and the six flag boxes.
struct TGroupGridRow {
    int area = 0;              // 区域: 0..3 for A..D
    int posMode = 0;           // 定位模式: 0 自动, 1 绝对, 2 等间
    std::string feedText;      // 定位值
    // 上针, 下针, 密度, 喂纱, 低速, 开针器, in the grid's column order.
    std::array<bool, 6> flags{};
    int scMode = 0;            // 布边: 0..7
};

// The flag bit of each flag column, in the grid's column order.
extern const std::array<int, 6> kGroupGridFlagBits;

// The grid row of a record: 定位值 shows feed_no when pos_mode > 0 and
// feed_no is not 255, else it is empty.
TGroupGridRow GroupGridRowFrom(const TGroupDef& g);

// Reads a grid row back into the record's settings (its start and end rows
// stay). A positioning mode 绝对/等间 with an empty 定位值 becomes 自动 with
// feed_no 255; a number keeps its low 8 bits. Throws GridTextError, and
// leaves g untouched, when 定位值 is not a whole number.
void ReadGroupGridRow(const TGroupGridRow& row, TGroupDef& g);

// Reads every row back; rows and list have the same length. All rows are
// checked before any record changes, so a refused text changes nothing.
void ReadGroupGrid(const std::vector<TGroupGridRow>& rows, std::vector<TGroupDef>& list);

} // namespace tav
