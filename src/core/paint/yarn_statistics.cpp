/*
 * Counts the pixels of each colour number of a bitmap on several threads, reads the float
 * coefficient k from the text of its box, and turns the counts into pie slices. CountColorNumbers
 * gives the counts that YarnStatistics weighs by v(c), and YarnShareLabel writes each slice's
 * label. ReadFloatCoefficient supplies k, and its refusal text tells the caller whether k may be
 * passed on, because YarnStatistics does not check k.
 */
#include "core/paint/yarn_statistics.h"

#include "core/base/row_bands.h"

#include <cstdio>
#include <cstdlib>
#include <mutex>

namespace tav {

namespace {

// Counts a picture in bands on several threads: band(from, to, counts)
// adds the rows [from, to) to counts of its own, which are summed
// afterwards.
template <class Band>
std::array<uint64_t, 256> CountInBands(int width, int height, Band band) {
    // An empty picture gives all zeros without starting any band.
    std::array<uint64_t, 256> total{};
    if (width < 1 || height < 1) return total;
    // Each band counts into its own array and takes the lock only once, to add that array into
    // total, so no counter is shared while the threads count.
    std::mutex joining;
    ForRowBands(height, size_t(width) * size_t(height), [&](int from, int to) {
        std::array<uint64_t, 256> mine{};
        band(from, to, mine);
        const std::lock_guard<std::mutex> lock(joining);
        for (size_t i = 0; i < total.size(); ++i) total[i] += mine[i];
    });
    return total;
}

} // namespace

std::array<uint64_t, 256> CountColorNumbers(const Bitmap& b) {
    if (b.format == PixelFormat::pf24bit) {
        return CountInBands(b.width, b.height, [&b](int from, int to, std::array<uint64_t, 256>& mine) {
            // Each band keeps a NearestColorCache of its own, so no cache is shared between
            // threads.
            NearestColorCache numbers;
            for (int y = from; y < to; ++y) {
                const uint8_t* p = b.row(y);
                // A 24-bit row stores blue, green, red, so the colour is built from p[2], p[1],
                // p[0].
                for (int x = 0; x < b.width; ++x, p += 3) ++mine[size_t(numbers.Number(MakeColor(p[2], p[1], p[0])))];
            }
        });
    }
    // Eight bits: the indices are counted, and each used one is given its
    // colour number once.
    const std::array<uint64_t, 256> perIndex =
        CountInBands(b.width, b.height, [&b](int from, int to, std::array<uint64_t, 256>& mine) {
            for (int y = from; y < to; ++y) {
                const uint8_t* p = b.row(y);
                for (int x = 0; x < b.width; ++x) ++mine[p[x]];
            }
        });
    std::array<uint64_t, 256> out{};
    // One colour-table lookup per used index, not per pixel. Indices with the same nearest number
    // add up: 10 pixels of index 4 and 5 of index 9, both nearest to number 7, give out[7] = 15.
    for (size_t i = 0; i < perIndex.size(); ++i)
        if (perIndex[i]) out[size_t(NearestColorNumber(b.colorTable[i]))] += perIndex[i];
    return out;
}

double ReadFloatCoefficient(const std::string& text, std::string* refusal) {
    refusal->clear();
    // b is the first non-blank and e the last; text that is empty or all blanks gives npos, and so
    // k = 0.
    const size_t b = text.find_first_not_of(' '), e = text.find_last_not_of(' ');
    if (b == std::string::npos) return 0;
    const std::string t = text.substr(b, e - b + 1);
    // Plain decimal notation only: strtod would also take "inf", "nan" and
    // hexadecimal numbers, which the box does not mean.
    if (t.find_first_not_of("0123456789+-.eE") != std::string::npos) return 0;
    char* end = nullptr;
    const double k = std::strtod(t.c_str(), &end);
    // Characters that strtod left unread make the text count as no number: "1.2.3" stops at the
    // second point and gives 0.
    if (end != t.c_str() + t.size()) return 0;
    // The value is returned even when it is refused, so "1.5" gives 1.5 with the refusal set.
    if (!(k >= 0 && k <= 1)) *refusal = "浮线占用系数必须在 0 到 1 之间!";
    return k;
}

std::vector<YarnSlice> YarnStatistics(const std::array<uint64_t, 256>& counts, double k) {
    long double pixels = 0, total = 0;
    for (uint64_t n : counts) pixels += n;
    std::array<long double, 256> value{};
    for (size_t c = 0; c < counts.size(); ++c) {
        if (counts[c] == 0) continue;
        // For example, N = 100, n(c) = 40 and k = 0.5 give v = 60 x 0.5 + 40 = 70.
        value[c] = (pixels - counts[c]) * k + counts[c];
        total += value[c];
    }
    std::vector<YarnSlice> out;
    // With 0 <= k <= 1, each used colour has v >= n(c) > 0, so total is 0 only when nothing was
    // counted.
    if (total == 0) return out;
    for (size_t c = 0; c < counts.size(); ++c) {
        if (counts[c] == 0) continue;
        // Two colours of 40 and 60 pixels with k = 0.5 give v = 70 and 80, so their shares are
        // 70/150 and 80/150.
        const double share = double(value[c] / total);
        out.push_back({int(c), GetPaletteColor(int(c)), share, YarnShareLabel(share)});
    }
    return out;
}

std::string YarnShareLabel(double share) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.2f", share * 100);
    std::string s = buf;
    // The "%.2f" text always holds a point, so stripping zeros stops there: 0.005 becomes "0.50"
    // and then "0.5", and 0.6 becomes "60.00" and then "60".
    s.erase(s.find_last_not_of('0') + 1);
    if (s.back() == '.') s.pop_back();
    return s + " %";
}

} // namespace tav
