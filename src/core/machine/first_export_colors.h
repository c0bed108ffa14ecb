#pragma once
// What the first exporter's dialog works out about a picture when it opens
// and what its group grids hold: the yarn colours of each row and the runs
// of rows that share them (with the "均匀" references between runs), the
// default group records, the colours each group grid lists with their
// preselected feeders or fingers, and the group tables read back from the
// grids for the decomposition.
//
// A yarn colour is every colour number but the stitch colours 1, 7 and 9;
// colour number 3 (the hanging lines) is one too.

#include "core/codec/bitmap.h"
#include "core/pattern/group_def.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace tav {

// The yarn colours of one picture and of a row fit these limits: a row's
// colours fill one colour set, the picture's colours one group table.
constexpr int kMaxRowYarnColors = 16;
constexpr int kMaxYarnColors = 64;
constexpr int kGroupTableSize = 64;
constexpr int kGroupGridCount = 5;      // A, B, C, D and the back face

inline bool IsYarnColor(int c) { return c != 1 && c != 7 && c != 9; }

// A picture as colour numbers: 8 bits on the palette, every pixel value a
// colour number. An 8-bit picture's values come per entry of its colour
// table, a 24-bit picture's per pixel, both by the nearest-colour rule.
Bitmap ColorNumberPicture(const Bitmap& b);

// The colours of a picture in order of first appearance, rows from the
// bottom up and pixels from the left: the yarn colours (yarnOnly), or every
// colour but float.
std::vector<int> PictureColors(const Bitmap& numbers, bool yarnOnly);

// One run of consecutive pattern rows with the same yarn colours.
struct TRowColorSet {
    int startRow = 0;                      // counted from the bottom picture row (0)
    int rowCount = 0;
    std::array<uint8_t, 16> colors{};      // ascending; colorCount places used
    uint16_t colorCount = 0;
    uint8_t several = 0;                   // 1 when colorCount >= 2
    int reference = -1;                    // index of the front run it follows under 均匀
};

struct TColorAnalysis {
    int frontColorCount = 0;               // distinct yarn colours of the front
    int backColorCount = 0;
    int maxSetSize = 0;                    // most yarn colours in one front row
    bool hasHangLine = false;              // the front holds colour number 3
    std::vector<TRowColorSet> frontRuns, backRuns;
};

// Analyses the front (and the back, when given) colour-number pictures:
// the run lists bottom up, the colour counts, the largest row set, the
// hanging lines and the references of the front runs (a one-colour run
// refers to itself; every run of a stretch of runs without exactly one
// colour refers to the stretch's first run with the most colours). Throws
// LimitError for a row of more than 16 yarn colours or a picture of more
// than 64.
TColorAnalysis AnalyzeColors(const Bitmap& front, const Bitmap* back);

// The run holding row (counted from the bottom), or nullptr.
const TRowColorSet* FindRowColorSet(const std::vector<TRowColorSet>& runs, int row);

// The records followed by one default record (area A, flag 11, the rest
// 0) per stretch of the height's rows (counted from the top) that no
// record holds.
std::vector<TGroupDef> CompleteGroups(std::vector<TGroupDef> groups, int height);
// Whether a record of groups holds group 10 + index.
bool HasGroupRows(const std::vector<TGroupDef>& groups, int index);

// One colour row of a group grid: the colour cell's text (the colour
// number, which the designer may overwrite), the chosen feeder (the radio
// item's index, kept also when it is beyond the items; -1 none) and the
// fingers ticked A..F (bit i = finger 'A' + i).
struct TYarnGridRow {
    std::string colorText;
    int feeder = -1;
    uint8_t fingers = 0;
};
struct TYarnGrid {
    bool filled = false;                   // false: the grid as laid out, no rows
    std::vector<TYarnGridRow> rows;
};

// The grid of group 10 + index (0..3) of the front picture: its colours in
// the order the rows of the group's records, stacked in record order,
// meet them from the bottom up (float left out), each with its preset:
// feeder-order mode item i for row i; yarn-change mode the k-th yarn
// colour (1 and 9 not counted) finger k for k < 6. An unfilled grid when
// no record has that group.
TYarnGrid MakeGroupGrid(const Bitmap& numbers, const std::vector<TGroupDef>& groups, int index,
                         bool yarnChange);

using TGroupTable = std::array<uint8_t, kGroupTableSize>;

// Reads a grid into a group table: all 0, then, when the grid has rows and
// the first colour cell is not empty, per row c = its colour number:
// yarn-change mode entry c = the finger mask; feeder-order mode entry
// (feeder) = c. Entries outside 0..63 are not written; later rows win.
// Returns "" or the message refusing a colour cell that holds no colour
// number (0..255), the table then all 0.
std::string ReadGroupTable(const TYarnGrid& grid, bool yarnChange, TGroupTable& table);

} // namespace tav
