/*
 * Builds and applies the colour mapping of an 8-bit picture. AnalyzeColors scans row bands on
 * several threads for where each index first occurs, keeps the earliest position of each, orders
 * the indices by it and proposes a colour number for each. ChooseTarget and HideTarget edit one
 * entry. ApplyColorMap rewrites every pixel through a 256-entry table and then installs
 * PaletteColors.
 */
#include "core/pattern/filter_color.h"

#include "core/base/errors.h"
#include "core/base/row_bands.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <mutex>

namespace tav {

namespace {

void Require8Bit(const Bitmap& b) {
    if (b.format != PixelFormat::pf8bit) throw ImageFormatError("颜色处理需要 8 位图形");
}

// Marks an index that has not been met; as the largest value, it loses every std::min against a
// real position.
constexpr uint64_t kUnseen = UINT64_MAX;

// The first position (row-major pixel offset) of each index within rows
// [from, to); indices not met stay kUnseen.
std::array<uint64_t, 256> FirstPositions(const Bitmap& b, int from, int to) {
    std::array<uint64_t, 256> first;
    first.fill(kUnseen);
    int seen = 0;
    // A band stops scanning once all 256 indices have been found.
    for (int y = from; y < to && seen < 256; ++y) {
        const uint8_t* row = b.row(y);
        const uint64_t base = uint64_t(y) * uint64_t(b.width);
        // last is the index of the run being skipped. row[0] is read unchecked, so the width must
        // be at least 1, which AnalyzeColors ensures.
        uint8_t last = row[0];
        if (first[last] == kUnseen) {
            first[last] = base;
            ++seen;
        }
        int x = 1;
        // Runs of one index are passed over eight pixels at a time.
        for (; x + 8 <= b.width; x += 8) {
            uint64_t eight;
            std::memcpy(&eight, row + x, 8);
            // The word equals last repeated in every byte only when all eight pixels are last,
            // whatever the byte order; last is already recorded, so the group holds nothing new.
            // With last = 7, the word is compared with 0x0707070707070707.
            if (eight == last * 0x0101010101010101ull) continue;
            for (int i = 0; i < 8; ++i) {
                const uint8_t v = row[x + i];
                if (first[v] == kUnseen) {
                    first[v] = base + uint64_t(x + i);
                    ++seen;
                }
            }
            // last changes only after a mixed group, taking its final pixel, which may begin the
            // next run.
            last = row[x + 7];
        }
        // The fewer than eight pixels left at the row's end are checked one by one.
        for (; x < b.width; ++x) {
            const uint8_t v = row[x];
            if (first[v] == kUnseen) {
                first[v] = base + uint64_t(x);
                ++seen;
            }
        }
    }
    return first;
}

} // namespace

std::vector<TColorConv> AnalyzeColors(const Bitmap& picture8, bool wholePalette) {
    Require8Bit(picture8);
    std::array<uint64_t, 256> first;
    first.fill(kUnseen);
    if (picture8.width > 0) {
        std::mutex joining;
        ForRowBands(picture8.height, size_t(picture8.width) * size_t(picture8.height), [&](int from, int to) {
            const std::array<uint64_t, 256> mine = FirstPositions(picture8, from, to);
            const std::lock_guard<std::mutex> lock(joining);
            // The earliest position across bands wins, so the result does not depend on how the
            // rows were split or which band finished first.
            for (size_t i = 0; i < first.size(); ++i) first[i] = std::min(first[i], mine[i]);
        });
    }
    std::vector<int> order;
    for (int i = 0; i < 256; ++i)
        if (first[size_t(i)] != kUnseen) order.push_back(i);
    // Different indices have different first positions, so the order is strict: index 200 first
    // seen at 3 comes before index 5 first seen at 12.
    std::sort(order.begin(), order.end(), [&](int a, int b) { return first[size_t(a)] < first[size_t(b)]; });

    std::vector<TColorConv> entries;
    entries.reserve(order.size());
    for (int i : order) {
        // The top byte of the table entry is dropped before the nearest-colour search.
        const TColor c = picture8.colorTable[size_t(i)] & 0xFFFFFFu;
        const int t = wholePalette ? NearestColorNumber(c) : NearestSpecialNumber(c);
        entries.push_back({i, true, c, GetPaletteColor(t), t});
    }
    return entries;
}

void ChooseTarget(TColorConv& entry, TColor picked) {
    entry.mapped = true;
    entry.targetColor = picked;
    entry.targetNumber = NearestColorNumber(picked);
}

void HideTarget(TColorConv& entry) { entry.mapped = false; }

void ApplyColorMap(Bitmap& picture8, const std::vector<TColorConv>& entries) {
    Require8Bit(picture8);
    // An index without an entry keeps the 0 of the value-initialised table.
    std::array<uint8_t, 256> map{};
    for (const TColorConv& e : entries)
        if (e.sourceIndex >= 0 && e.sourceIndex < 256) map[size_t(e.sourceIndex)] = uint8_t(e.targetNumber);
    const int width = picture8.width;
    // Bands write disjoint rows and only read map, so no lock is taken.
    ForRowBands(picture8.height, size_t(width) * size_t(picture8.height), [&](int from, int to) {
        const uint8_t* m = map.data();
        for (int y = from; y < to; ++y) {
            uint8_t* row = picture8.row(y);
            for (int x = 0; x < width; ++x) row[x] = m[row[x]];
        }
    });
    // The table is replaced after every pixel already holds a colour number.
    picture8.colorTable = PaletteColors;
}

std::string TargetLabel(TColor target) {
    switch (const int n = NearestColorNumber(target)) {
    case 1: return "半针";
    case 3: return "直条";
    case 7: return "平针";
    case 9: return "全针";
    default: return std::to_string(n);
    }
}

} // namespace tav
