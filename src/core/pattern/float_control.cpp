#include "core/pattern/float_control.h"

#include "core/base/errors.h"
#include "core/pattern/pattern_stream.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace tav {

namespace {

uint8_t& Needle(uint8_t* row, int i) { return row[CellOffset(i)]; }

void SetIfInRow(uint8_t* row, int w, int i, uint8_t code) {
    if (i >= 0 && i < w) Needle(row, i) = code;
}

void BreakAt(int mode, uint8_t* row, int w, int m, bool shift, int limit) {
    if (mode == fbKnit)
        KnitFloatAt(row, w, m);
    else
        BreakFloat(row, w, m, shift, limit);
}

int FloorMod(int a, int m) { return ((a % m) + m) % m; }

} // namespace

bool IsFloatAt(const uint8_t* row, int w, int i) {
    return i >= 0 && i < w && row[CellOffset(i)] == ncMiss;
}

bool IsTuckAt(const uint8_t* row, int w, int i) {
    return i >= 0 && i < w && row[CellOffset(i)] == ncTuck;
}

int FloatRunLength(const uint8_t* row, int w, int i) {
    if (!IsFloatAt(row, w, i)) return 0;
    int a = i, b = i;
    while (IsFloatAt(row, w, a - 1)) --a;
    while (IsFloatAt(row, w, b + 1)) ++b;
    return b - a + 1;
}

int FreeLeft(const uint8_t* row, int w, int i) {
    if (i < 0 || i >= w) return 0;
    int n = 0;
    for (int j = i; j >= 0 && row[CellOffset(j)] != ncMiss; --j) ++n;
    return n;
}

int FreeRight(const uint8_t* row, int w, int i) {
    if (i < 0 || i >= w) return 0;
    int n = 0;
    for (int j = i; j < w && row[CellOffset(j)] != ncMiss; ++j) ++n;
    return n;
}

bool FloatRunExceeds(const uint8_t* row, int w, int i, int limit) {
    if (!IsFloatAt(row, w, i)) return false;
    int n = 1;
    for (int j = i - 1; j >= 0 && n <= limit && row[CellOffset(j)] == ncMiss; --j) ++n;
    for (int j = i + 1; j < w && n <= limit && row[CellOffset(j)] == ncMiss; ++j) ++n;
    return n > limit;
}

void KnitFloatAt(uint8_t* row, int w, int i) {
    if (IsFloatAt(row, w, i) && !IsHangLineRow(row)) Needle(row, i) = ncKnit;
}

void BreakFloat(uint8_t* row, int w, int pos, bool shift, int limit) {
    if (pos < 0 || pos >= w || IsHangLineRow(row) || Needle(row, pos) == ncKnit) return;
    if (!shift) {
        Needle(row, pos) = ncTuck;
        return;
    }
    const int left = FreeLeft(row, w, pos);
    const int right = FreeRight(row, w, pos);
    PlaceShiftedTucks(row, w, pos - left, pos + right, left + right + 1, limit);
}

void PlaceShiftedTucks(uint8_t* row, int w, int p, int q, int s, int limit) {
    // Left side: a tuck right beside needle p moves one needle over, or is
    // doubled, so that two tucks do not stand side by side on one needle bed.
    if (IsFloatAt(row, w, p)) {
        if (!IsTuckAt(row, w, p - 1)) {
            Needle(row, p) = ncTuck;
        } else if (s > limit) {
            const int far = FloatRunLength(row, w, p - 2);
            if (far + 1 < limit) {
                SetIfInRow(row, w, p - 1, ncMiss);
                Needle(row, p) = ncTuck;
            } else if (far > 2) {
                SetIfInRow(row, w, p - 1, ncMiss);
                SetIfInRow(row, w, p - 2, ncTuck);
                Needle(row, p) = ncTuck;
            }
        }
    }

    // Right side, the mirror image; it ends as the left side does (needle q
    // tucks) and leaves the left side's needle alone.
    if (!IsFloatAt(row, w, q)) return;
    if (!IsTuckAt(row, w, q + 1)) {
        Needle(row, q) = ncTuck;
        return;
    }
    if (s <= limit) return;
    const int far = FloatRunLength(row, w, q + 2);
    if (far + 1 < limit) {
        SetIfInRow(row, w, q + 1, ncMiss);
        Needle(row, q) = ncTuck;
    } else if (far > 2) {
        SetIfInRow(row, w, q + 1, ncMiss);
        SetIfInRow(row, w, q + 2, ncTuck);
        Needle(row, q) = ncTuck;
    }
}

FloatBreaker::FloatBreaker(int mode, int stagger, int w, bool shift, int limit)
    : mode_(mode), stagger_(stagger), w_(w), limit_(limit), shift_(shift) {
    // Limit 0 breaks every float needle; below 0 there is no spacing.
    if (limit < 0) throw LimitError("浮线控制的间隔不能为负数!");
    if (w < 1 || w > kMaxNeedles) throw LimitError("浮线控制的行宽无效");
    // Before the first row the machine has knitted nothing: no tucks.
    prev_.assign(size_t(w) + kRowHeaderSize, ncMiss);
}

void FloatBreaker::apply(uint8_t* row) {
    if (IsHangLineRow(row)) return;
    const int period = limit_ + 1;
    for (int i = FloorMod(-phase_, period); i < w_; i += period) {
        if (!FloatRunExceeds(row, w_, i, limit_)) continue;
        const int m = (shift_ && IsTuckAt(prev_.data(), w_, i)) ? i - 1 : i;
        BreakAt(mode_, row, w_, m, shift_, limit_);
    }
    // The float leaving the row at the right edge and the one starting it
    // at the left meet when the carriage turns: they count together.
    const int a = FloatRunLength(row, w_, 0);
    const int b = FloatRunLength(row, w_, w_ - 1);
    if (a + b > limit_) BreakAt(mode_, row, w_, b < a ? 0 : w_ - 1, shift_, limit_);

    if (stagger_ == 0)
        phase_ = FloorMod(phase_ - 1, period);
    else if (stagger_ == 1)
        phase_ = 0;
    else if (stagger_ == 2)
        phase_ = FloorMod(phase_ + 1, period);
    if (shift_) std::memcpy(prev_.data(), row, prev_.size());
}

bool BreakLongFloats(int mode, std::span<uint8_t> rows, int stagger, int w, int rowCount,
                     bool shift, int limit) {
    if (limit < 0 || w < 1 || w > kMaxNeedles || rowCount < 0) return false;
    const size_t stride = size_t(w) + kRowHeaderSize;
    if (rows.size() / stride < size_t(rowCount)) return false;
    FloatBreaker breaker(mode, stagger, w, shift, limit);
    for (int r = 0; r < rowCount; ++r) breaker.apply(rows.data() + size_t(r) * stride);
    return true;
}

void MakeInsertedRow(std::span<uint8_t> row, int phase, int w, int type) {
    if (w < 0 || row.size() < size_t(w) + kRowHeaderSize)
        throw LimitError("固定行的缓冲区小于行宽");
    std::fill(row.begin(), row.end(), 0);
    uint8_t* r = row.data();
    for (int i = 0; i < w; ++i) {
        const bool on = (i & 1) == phase;
        switch (type) {
        case irKnit: Needle(r, i) = ncKnit; break;
        case irKnit1x1: Needle(r, i) = on ? ncKnit : ncMiss; break;
        case irTuck: Needle(r, i) = ncTuck; break;
        case irTuck1x1: Needle(r, i) = on ? ncTuck : ncMiss; break;
        default: break;
        }
    }
    r[1] = 9;      // colour: knit
    r[2] = 10;     // group A
    r[3] = 3;      // flags 上针 + 下针 (16 bits, low byte first)
    r[4] = 0;
    r[8] = 1;      // pass count
    r[9] = 2;      // selvedge
}

} // namespace tav
