/*
 * Turns an area's colour table into grid rows with presets, and turns the edited grid back into
 * the per-colour settings block. FillColorGrid reads the area's table from a pattern stream header
 * and adds one row per listed colour; UpdateOrderColumn then numbers the fed rows.
 * ReadColorSettings starts from DefaultColorSettings and overwrites the record of each row's
 * colour, reading the cell texts with ParseWholeNumber. Row numbers in the "@" and 指向 texts are
 * resolved through GridRowColor, so they depend on the grid's row order at the moment of reading.
 */
#include "core/machine/color_settings.h"

#include "core/color/palette.h"
#include "core/machine/finger_mask.h"
#include "core/pattern/pattern_stream.h"

#include <charconv>
#include <optional>
#include <cstdio>

namespace tav {

const std::array<const char*, 4> kFunctionItems = {"默认 ", "成圈 ", "集圈 ", "浮线 "};

std::string OrderItemText(int n) {
    char buf[24];
    // 24 bytes hold the longest int, sign included, plus "#  " and the terminator.
    std::snprintf(buf, sizeof buf, "%d#  ", n);
    return buf;
}

namespace {

// Stitch colours get their own 功能 preset; every other colour starts as 默认.
int PresetFunction(int color) {
    switch (color) {
    case kColorKnit: return cfKnit;
    case kColorTuck: return cfTuck;
    case kColorFloat: return cfFloat;
    default: return cfDefault;
    }
}

// A decimal whole number: one optional sign, then digits, with blanks
// around it; nothing else (a second sign, "+-3", included) and nothing out
// of range counts as a number.
std::optional<int> ParseWholeNumber(const std::string& text) {
    // Only spaces are trimmed: "  12 " reads as 12, while a tab makes the text no number.
    size_t a = text.find_first_not_of(' ');
    if (a == std::string::npos) return std::nullopt;
    size_t b = text.find_last_not_of(' ');
    const char* first = text.data() + a;
    const char* last = text.data() + b + 1;
    // from_chars takes a minus but no plus; a plus is taken here, and only
    // when digits follow it.
    if (*first == '+' && first + 1 < last && *(first + 1) >= '0' && *(first + 1) <= '9') ++first;
    int value = 0;
    auto [end, ec] = std::from_chars(first, last, value);
    // end must reach last, so "12x" is rejected. Out-of-range values set ec and are rejected too,
    // e.g. "+5" gives 5 and "+-3" fails.
    if (ec != std::errc() || end != last) return std::nullopt;
    return value;
}

void FillList(const std::vector<int32_t>& refs, int32_t& count, std::array<int32_t, kMaxColorRefs>& list) {
    count = int32_t(refs.size());
    // Entries past count are zeroed, so a shorter list leaves no old values behind.
    list.fill(0);
    for (size_t i = 0; i < refs.size(); ++i) list[i] = refs[i];
}

} // namespace

TColorRecord DefaultColorRecord(int color) {
    TColorRecord r;
    r.function = uint8_t(PresetFunction(color));
    return r;
}

TColorSettings DefaultColorSettings() {
    TColorSettings s;
    for (int c = 0; c < 256; ++c) s.records[size_t(c)] = DefaultColorRecord(c);
    return s;
}

TColorGridRow MakeColorRow(int color) {
    TColorGridRow row;
    row.color = color;
    row.function = PresetFunction(color);
    // Stitch colours start unfed; every other colour starts fed.
    row.fed = !IsStitchColor(color);
    return row;
}

void AddColorRow(TColorGrid& grid, int color) { grid.rows.push_back(MakeColorRow(color)); }

void UpdateOrderColumn(TColorGrid& grid, bool yarnChange) {
    int k = 0;
    for (TColorGridRow& row : grid.rows) {
        // Every row's boxes are cleared first, so only the boxes set below remain ticked.
        row.fingers.fill(false);
        if (!row.fed) {
            row.order = 0;
            continue;
        }
        // Example: rows fed, unfed, fed get orders 0, 0, 1; order 0 stands both for the first fed
        // row and for any unfed one.
        row.order = k;
        // Yarn-change mode ticks box k only while k < 8; from the ninth fed row on, no box is
        // ticked.
        if (yarnChange && k < kFingerCount) row.fingers[size_t(k)] = true;
        ++k;
    }
}

std::vector<std::string> OrderItems(const TColorGrid& grid) {
    std::vector<std::string> items;
    for (const TColorGridRow& row : grid.rows)
        if (row.fed) items.push_back(OrderItemText(int(items.size()) + 1));
    return items;
}

bool FillColorGrid(TColorGrid& grid, const ByteBuffer& stream, int area, bool yarnChange, bool showAll) {
    grid.rows.clear();
    // The area is checked before it picks a table, and the size before the header is read.
    if (area < 0 || area >= kAreaCount || stream.size() < TPatternStreamHeader::kSize) return false;
    const TPatternStreamHeader h = TPatternStreamHeader::readFrom(stream.data());
    // Area 4 reads table 0 of the stream it is given; areas 0..3 read tables 1..4.
    const TColorTable& table = h.tables[area == kBackArea ? 0 : size_t(area) + 1];
    // Entry 0 holds the count, and the colours sit at entries 1..count.
    const int count = table[0];
    if (count == 0) return false;
    for (int i = 1; i <= count; ++i) {
        const int c = table[size_t(i)];
        if (!showAll && IsStitchColor(c)) continue;
        AddColorRow(grid, c);
    }
    UpdateOrderColumn(grid, yarnChange);
    return true;
}

std::array<bool, kAreaCount> FillAllColorGrids(std::array<TColorGrid, kAreaCount>& grids,
                                               const ByteBuffer& front, const ByteBuffer& back,
                                               bool doubleFaced, bool yarnChange, bool showAll) {
    std::array<bool, kAreaCount> visible{};
    for (int a = 0; a < kAreaCount; ++a)
        visible[size_t(a)] = FillColorGrid(grids[size_t(a)], a == kBackArea ? back : front, a,
                                           yarnChange, showAll);
    // The back grid is filled either way; only its visibility depends on doubleFaced.
    visible[kBackArea] = visible[kBackArea] && doubleFaced;
    return visible;
}

int GridRowColor(const TColorGrid& grid, int n) {
    // n is the 1-based 编号, so n = 1 reads rows[0].
    if (n < 1 || size_t(n) > grid.rows.size()) return -1;
    return grid.rows[size_t(n) - 1].color;
}

bool GridHasColor(const TColorGrid& grid, int color) {
    for (const TColorGridRow& row : grid.rows)
        if (row.color == color) return true;
    return false;
}

std::vector<int32_t> ParseColorRefs(const std::string& text, const TColorGrid& grid) {
    std::vector<int32_t> refs;
    size_t start = 0;
    // Stops once 8 references are collected. The <= lets text ending in a comma end with an empty
    // piece, which is not a number and is skipped.
    while (start <= text.size() && refs.size() < size_t(kMaxColorRefs)) {
        size_t comma = text.find(',', start);
        if (comma == std::string::npos) comma = text.size();
        const std::optional<int> n = ParseWholeNumber(text.substr(start, comma - start));
        // A number without a matching row still adds -1, which means "no colour"; an explicit -1
        // adds nothing.
        if (n && *n != -1) refs.push_back(GridRowColor(grid, *n));
        start = comma + 1;
    }
    return refs;
}

uint8_t ParseRepeat(const std::string& text) {
    const std::optional<int> n = ParseWholeNumber(text);
    // Example: "257" gives 1, "-1" gives 255, and an empty text gives 1.
    return n ? uint8_t(*n & 0xFF) : uint8_t(1);
}

TColorSettings ReadColorSettings(const TColorGrid& grid, bool yarnChange) {
    TColorSettings s = DefaultColorSettings();
    for (const TColorGridRow& row : grid.rows) {
        // Colours outside 0..255 have no record and are skipped.
        if (row.color < 0 || row.color > 255) continue;
        TColorRecord& r = s.records[size_t(row.color)];
        // A radio index outside 默认..浮线 is stored as 默认.
        r.function = (row.function >= cfDefault && row.function <= cfFloat) ? uint8_t(row.function)
                                                                            : uint8_t(cfDefault);
        FillList(ParseColorRefs(row.at, grid), r.atCount, r.atList);
        FillList(ParseColorRefs(row.pointTo, grid), r.pointCount, r.pointList);
        r.locked = row.locked;
        r.repeat = ParseRepeat(row.repeat);
        r.fed = row.fed;
        r.order = row.fed ? uint8_t(row.order) : 0;
        // Unfed rows get no fingers. Yarn-change mode takes the ticked boxes; otherwise the
        // fingers follow from the order.
        if (!row.fed)
            r.fingerMask = 0;
        else if (yarnChange)
            r.fingerMask = FingerMaskFromBoxes(row.fingers);
        else
            r.fingerMask = FingerMaskFromOrder(row.order);
        if (row.fed) ++s.fedCount;
    }
    return s;
}

} // namespace tav
