/*
 * Turns pictures into colour numbers and works out what the first exporter's dialog shows from
 * them. AnalyzeColors walks each face bottom up and collects each row's yarn colours. It merges
 * consecutive rows with equal sorted sets into runs and links the front runs to the run that "均匀"
 * copies. CompleteGroups, MakeGroupGrid and PictureColors prepare the group records and the colour
 * lists of the grids. ReadGroupTable turns an edited grid back into the 64-entry table that the
 * decomposition reads.
 */
#include "core/machine/first_export_colors.h"

#include "core/base/errors.h"
#include "core/codec/numeric.h"
#include "core/machine/row_groups.h"
#include "core/pattern/bitmap_helpers.h"
#include "core/pattern/pattern_stream.h"
#include "core/pattern/text_helpers.h"

#include <algorithm>

namespace tav {

// An 8-bit picture maps each of its 256 colour-table entries once, then sends every pixel through
// that map, so each pixel costs one lookup; any other format goes to ToPaletteBitmap.
Bitmap ColorNumberPicture(const Bitmap& b) {
    if (b.format != PixelFormat::pf8bit) return ToPaletteBitmap(b);
    std::array<uint8_t, 256> number{};
    for (int i = 0; i < 256; ++i) number[size_t(i)] = uint8_t(NearestColorNumber(b.colorTable[size_t(i)]));
    Bitmap out = Bitmap::create(b.width, b.height, PixelFormat::pf8bit);
    for (size_t i = 0; i < b.pixels.size(); ++i) out.pixels[i] = number[b.pixels[i]];
    return out;
}

namespace {

// The yarn colours of a row in order of first appearance.
int RowYarnColors(const uint8_t* row, int width, std::array<uint8_t, 256>& seenAt, int stamp,
                  std::vector<uint8_t>& out) {
    // out is reused from row to row, so it is cleared first. A colour is taken once per row
    // because seenAt holds this row's stamp after its first pixel.
    out.clear();
    for (int x = 0; x < width; ++x) {
        const uint8_t c = row[x];
        if (!IsYarnColor(c) || seenAt[c] == stamp) continue;
        seenAt[c] = uint8_t(stamp);
        out.push_back(c);
    }
    return int(out.size());
}

// Walks a picture's rows bottom up into its run list; counts its distinct
// yarn colours; returns the largest row set.
int CollectRuns(const Bitmap& p, const char* face, std::vector<TRowColorSet>& runs, int& colorCount) {
    std::array<bool, 256> used{};
    std::array<uint8_t, 256> seenAt{};
    std::vector<uint8_t> set;
    int largest = 0;
    for (int r = 0; r < p.height; ++r) {
        // A stamp per row spares clearing the table; it wraps every 255 rows.
        const int stamp = r % 255 + 1;
        if (stamp == 1) seenAt.fill(0);
        // Walk row r is picture row height-1-r, so r counts from the bottom. The error's row
        // number height-r is the same row counted from 1 at the top.
        const int n = RowYarnColors(p.row(p.height - 1 - r), p.width, seenAt, stamp, set);
        if (n > kMaxRowYarnColors)
            throw LimitError(std::string(face) + "第 " + std::to_string(p.height - r) + " 行有 " + std::to_string(n) +
                             " 种纱线颜色, 超过 16 种, 无法分解!");
        for (uint8_t c : set) used[c] = true;
        largest = std::max(largest, n);
        // Sorting lets equal sets compare place by place: rows {5,2} then {2,5} both become {2,5}
        // and extend one run.
        SortBytes(set.data(), n);
        if (!runs.empty() && runs.back().colorCount == n && SameColorSet(runs.back().colors.data(), set.data(), n)) {
            ++runs.back().rowCount;
            continue;
        }
        TRowColorSet run;
        run.startRow = r;
        run.rowCount = 1;
        std::copy(set.begin(), set.end(), run.colors.begin());
        run.colorCount = uint16_t(n);
        run.several = n >= 2 ? 1 : 0;
        runs.push_back(run);
    }
    // used gathers colours over every row, so this is the picture's distinct count, not the sum of
    // the row sets.
    colorCount = int(std::count(used.begin(), used.end(), true));
    if (colorCount > kMaxYarnColors)
        throw LimitError(std::string(face) + "有 " + std::to_string(colorCount) + " 种纱线颜色, 超过 64 种, 无法分解!");
    return largest;
}

// Runs of one colour follow themselves; every run of a stretch of other
// runs follows the stretch's first run with the most colours.
void SetReferences(std::vector<TRowColorSet>& runs) {
    for (size_t i = 0; i < runs.size();) {
        if (runs[i].colorCount == 1) {
            runs[i].reference = int(i);
            ++i;
            continue;
        }
        // A stretch lasts until the next one-colour run, and runs with no yarn colour belong to
        // it. richest moves only on a strictly larger count, so ties keep the first. Counts
        // 2,3,3,1 give references 1,1,1,3.
        size_t end = i, richest = i;
        for (; end < runs.size() && runs[end].colorCount != 1; ++end)
            if (runs[end].colorCount > runs[richest].colorCount) richest = end;
        for (; i < end; ++i) runs[i].reference = int(richest);
    }
}

// Colours in order of first appearance over rows given top-down as a list,
// walked from its last row up (the bottom of the stacked picture first):
// the yarn colours, or every colour but float.
std::vector<int> ListedColors(const Bitmap& numbers, const std::vector<int>& rowsTopDown, bool yarnOnly) {
    std::array<bool, 256> seen{};
    std::vector<int> colors;
    // Reverse iteration puts the last listed row first; seen spans all rows, so a colour keeps the
    // place where it first appears.
    for (auto it = rowsTopDown.rbegin(); it != rowsTopDown.rend(); ++it) {
        const uint8_t* row = numbers.row(*it);
        for (int x = 0; x < numbers.width; ++x) {
            const uint8_t c = row[x];
            if (seen[c] || c == kColorFloat || (yarnOnly && !IsYarnColor(c))) continue;
            seen[c] = true;
            colors.push_back(c);
        }
    }
    return colors;
}

// Feeder-order rows preselect radio item i. In yarn-change mode only yarn colours advance the
// counter, so a stitch colour gets no finger. From the seventh yarn colour on, the mask stays 0.
TYarnGrid GridOf(const std::vector<int>& colors, bool yarnChange) {
    TYarnGrid g;
    g.filled = true;
    int yarn = 0;
    for (size_t i = 0; i < colors.size(); ++i) {
        TYarnGridRow row;
        row.colorText = std::to_string(colors[i]);
        if (!yarnChange) {
            row.feeder = int(i);
        } else if (IsYarnColor(colors[i])) {
            if (yarn < 6) row.fingers = uint8_t(1u << yarn);
            ++yarn;
        }
        g.rows.push_back(row);
    }
    return g;
}

} // namespace

TColorAnalysis AnalyzeColors(const Bitmap& front, const Bitmap* back) {
    TColorAnalysis a;
    a.maxSetSize = CollectRuns(front, "正面", a.frontRuns, a.frontColorCount);
    a.hasHangLine = std::find(front.pixels.begin(), front.pixels.end(), 3) != front.pixels.end();
    SetReferences(a.frontRuns);
    if (back) CollectRuns(*back, "底面", a.backRuns, a.backColorCount);
    return a;
}

const TRowColorSet* FindRowColorSet(const std::vector<TRowColorSet>& runs, int row) {
    for (const TRowColorSet& r : runs)
        if (r.startRow <= row && r.startRow + r.rowCount > row) return &r;
    return nullptr;
}

std::vector<TGroupDef> CompleteGroups(std::vector<TGroupDef> groups, int height) {
    // held checks only the records passed in, because new records wait in added until the walk
    // ends. Each maximal uncovered stretch gets one record: height 10 with a record on rows 2..5
    // adds rows 0..1 and 6..9.
    const auto held = [&](int row) {
        return std::any_of(groups.begin(), groups.end(),
                           [row](const TGroupDef& g) { return g.start_line <= row && row <= g.end_line; });
    };
    std::vector<TGroupDef> added;
    for (int row = 0; row < height;) {
        if (held(row)) {
            ++row;
            continue;
        }
        TGroupDef g;
        g.start_line = row;
        while (row < height && !held(row)) ++row;
        g.end_line = row - 1;
        added.push_back(g);
    }
    groups.insert(groups.end(), added.begin(), added.end());
    return groups;
}

bool HasGroupRows(const std::vector<TGroupDef>& groups, int index) {
    return std::any_of(groups.begin(), groups.end(), [index](const TGroupDef& g) { return g.group == kGroupA + index; });
}

TYarnGrid MakeGroupGrid(const Bitmap& numbers, const std::vector<TGroupDef>& groups, int index, bool yarnChange) {
    if (!HasGroupRows(groups, index)) return {};
    std::vector<int> rows;
    // A row held by two records of the group is listed twice; ListedColors' seen table makes the
    // repeat add nothing.
    for (const TGroupDef& g : groups) {
        if (g.group != kGroupA + index) continue;
        // Rows the picture does not have add nothing.
        for (int64_t r = std::max<int64_t>(g.start_line, 0); r <= g.end_line && r < numbers.height; ++r)
            rows.push_back(int(r));
    }
    return GridOf(ListedColors(numbers, rows, false), yarnChange);
}

std::vector<int> PictureColors(const Bitmap& numbers, bool yarnOnly) {
    std::vector<int> rows(static_cast<size_t>(numbers.height));
    for (int r = 0; r < numbers.height; ++r) rows[size_t(r)] = r;
    return ListedColors(numbers, rows, yarnOnly);
}

std::string ReadGroupTable(const TYarnGrid& grid, bool yarnChange, TGroupTable& table) {
    table.fill(0);
    if (grid.rows.empty() || grid.rows[0].colorText.empty()) return {};
    // Rows go into a local table, which replaces the caller's only after every row has parsed. A
    // refused cell therefore leaves table all 0, as does an empty first cell above.
    TGroupTable read{};
    for (size_t i = 0; i < grid.rows.size(); ++i) {
        const TYarnGridRow& row = grid.rows[i];
        const std::optional<int> number = StrToInt(row.colorText);
        if (!number || *number < 0 || *number > 255)
            return "颜色表第 " + std::to_string(i + 1) + " 行的颜色号 \"" + row.colorText + "\" 不是 0 - 255 的数字!";
        const int c = *number;
        // Yarn-change mode indexes by colour and stores the finger mask; feeder-order mode indexes
        // by feeder and stores the colour. A feeder-order row with feeder 2 and text "5" sets
        // entry 2 to 5, and feeder -1 is skipped.
        const int entry = yarnChange ? c : row.feeder;
        if (entry >= 0 && entry < kGroupTableSize) read[size_t(entry)] = yarnChange ? row.fingers : uint8_t(c);
    }
    table = read;
    return {};
}

} // namespace tav
