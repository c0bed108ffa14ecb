#include "core/machine/interleave.h"

#include "core/base/errors.h"
#include "core/machine/mvk_format.h"
#include "core/pattern/pattern_stream.h"

#include <algorithm>
#include <cstring>

namespace tav {

std::string PlanInterleave(const TInterleaveSide& front, const TInterleaveSide& back,
                           const TExportOptions& o, std::vector<TInterleaveStep>& plan) {
    plan.clear();
    const int F = front.rows, B = back.rows;
    // Run lengths of a turn; 0 (and, in 模式3, a negative count) alternates
    // by pattern rows.
    int a = 0, b = 0;
    if (o.doubleMode == 2) a = b = 1;
    if (o.doubleMode == 3) { a = o.frCount; b = o.bkCount; }
    const bool backOut = (o.doubleMode == 3 && b == 0) || B == 0;
    const bool frontOut = !backOut && o.doubleMode == 3 && a == 0;

    bool frontTurn = o.doubleOrder == 0;
    if (backOut) frontTurn = true;
    if (frontOut) frontTurn = false;
    // A fixed-row start below 0 starts at once; an interval of 0 or less
    // never starts.
    const int interval = o.insertSpace, start = o.insertOffset;
    int k = 0, i = 0, t = 0, c = 0, phase = 0;
    int backRun = 0;   // back rows taken in the current back turn
    bool started = false;
    while ((!frontOut && k < F) || (!backOut && i < F)) {
        if (!started && interval > 0 && c >= start) {
            started = true;
            c = interval;
        }
        if (o.insertRows && started && c == interval) {
            plan.push_back({TInterleaveStep::Inserted, uint32_t(phase)});
            phase ^= 1;
            c = 0;
        }
        ++c;
        if (frontTurn && k == F) frontTurn = false;   // the front is used up
        if (frontTurn) {
            const bool last = front.lastPass[size_t(k)];
            plan.push_back({TInterleaveStep::Front, uint32_t(k)});
            ++k;
            if (!backOut && (a > 0 ? ++t == a : last)) {
                frontTurn = false;
                t = 0;
            }
        } else {
            const int n = i % B;
            plan.push_back({TInterleaveStep::Back, uint32_t(n)});
            ++i;
            ++backRun;
            if (!frontOut && (b > 0 ? ++t == b : bool(back.lastPass[size_t(n)]))) {
                frontTurn = true;
                t = 0;
                backRun = 0;
            } else if (!frontOut && b <= 0 && backRun >= B && k < F) {
                // A whole cycle of the back without the last pass of a
                // pattern row: the turn never passes back to the front,
                // whose rows are not all taken, so the section never ends.
                plan.clear();
                return "底面的编织行没有完整的花型行, 无法按行交替输出!";
            }
        }
        if (plan.size() > size_t(kMaxRows)) {
            plan.clear();
            return "双面交替后的编织行数超过 65535 行, 无法输出!";
        }
    }
    return {};
}

void LoadBackRow(std::span<const uint8_t> backRows, int backWidth, int n, int frontWidth,
                 bool bkEnabled, std::span<uint8_t> out) {
    const size_t backStride = size_t(backWidth) + kRowHeaderSize;
    const size_t count = backRows.size() / backStride;
    if (count == 0 || backWidth < 1 || out.size() < size_t(frontWidth) + kRowHeaderSize)
        throw LimitError("底面数据为空, 无法交替输出!");
    const uint8_t* src = backRows.data() + (size_t(n) % count) * backStride;
    uint8_t* dst = out.data();
    std::memcpy(dst, src, kRowHeaderSize);
    // A narrower back repeats its needles from the left; a wider one is cut.
    for (int done = 0; done < frontWidth;) {
        const int piece = std::min(backWidth, frontWidth - done);
        std::memcpy(dst + kRowHeaderSize + done, src + kRowHeaderSize, size_t(piece));
        done += piece;
    }
    uint16_t flags = GetU16LE(dst + prFlags);
    flags |= 0x0001;
    if (bkEnabled)
        flags |= 0x0002;
    else
        flags &= uint16_t(~0x0002);
    PutU16LE(dst + prFlags, flags);
}

} // namespace tav
