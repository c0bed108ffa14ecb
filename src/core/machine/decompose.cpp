/*
 * Turns a pattern stream into machine pass rows. The constructor checks the stream and builds each
 * area's pass order. It also builds a table of needle codes for every pass colour and all 256
 * pixel colours, then walks every pattern row once to count the pass rows, fill the header and
 * record which rows end a pattern row. next() repeats that walk: startRow picks the next pattern
 * row, its area and its passes; makePass fills buf_ with one pass row, which is handed out repeat
 * times. DecomposePattern pulls every row through next() into a buffer sized from the counted
 * rows.
 */
#include "core/machine/decompose.h"

#include "core/base/errors.h"
#include "core/base/ui.h"
#include "core/codec/numeric.h"
#include "core/machine/row_groups.h"
#include "core/pattern/pattern_stream.h"

#include <algorithm>
#include <bitset>
#include <cstring>

namespace tav {

// Pairs each fed colour's order with its number, sorts the pairs with SortPairs and keeps only the
// colour numbers; e.g. fed colour 3 with order 2 and colour 7 with order 1 give {7, 3}.
std::vector<int> BuildOrderList(const TColorSettings& s) {
    std::vector<TPair> pairs;
    for (int c = 0; c < 256; ++c)
        if (s.records[size_t(c)].fed) pairs.push_back({s.records[size_t(c)].order, c});
    SortPairs(pairs.data(), int(pairs.size()));
    std::vector<int> list;
    for (const TPair& p : pairs) list.push_back(p.value);
    return list;
}

namespace {

// The stored count is clamped to 0..kMaxColorRefs so a negative or oversized count never reads
// past the array; a count of 0 holds nothing.
bool ListHolds(int32_t count, const std::array<int32_t, kMaxColorRefs>& list, int c) {
    const int n = std::clamp(int(count), 0, kMaxColorRefs);
    return std::find(list.begin(), list.begin() + n, c) != list.begin() + n;
}

// The passes of one pattern row: its pass colours in pass order.
void RowPasses(const uint8_t* row, int width, const TColorSettings& s, const std::vector<int>& order,
               bool yarnChange, std::vector<int>& passes) {
    // The same vector is reused for every row, so it starts empty.
    passes.clear();
    TColorTable own{};
    const int count = RowColorList(row, width, own);
    std::bitset<256> inSet;
    // Only entries 1..count of the row's colour table are read.
    for (int i = 1; i <= count; ++i) inSet.set(own[size_t(i)]);
    // 指向: a colour of the row brings the fed colours it points to into the
    // row, so they get passes even where no needle holds them.
    for (int i = 1; i <= count; ++i) {
        const TColorRecord& r = s.records[own[size_t(i)]];
        for (int e = 0; e < std::clamp(int(r.pointCount), 0, kMaxColorRefs); ++e) {
            const int t = r.pointList[size_t(e)];
            if (t >= 0 && t < 256 && s.records[size_t(t)].fed) inSet.set(size_t(t));
        }
    }
    // Passes keep the area's pass order; without yarn change every fed colour gets a pass on every
    // row, with it only the colours found in the row or pointed to.
    for (int p : order)
        if (!yarnChange || inSet.test(size_t(p))) passes.push_back(p);
}

int RowArea(const uint8_t* row, MvkSide side) {
    // The back face always uses the back area; a front row takes its area from the group byte at
    // offset 1 of its row header.
    return side == MvkSide::Back ? kBackArea : AreaOfGroup(row[1]);
}

} // namespace

bool AppliesInPass(const TColorSettings& s, int x, int p) {
    const TColorRecord& r = s.records[size_t(x)];
    // A colour with no "@" list (count 0 or below) applies in every pass.
    return r.atCount <= 0 || ListHolds(r.atCount, r.atList, p);
}

bool IsInPassList(const TColorSettings& s, int p, int x) {
    const TColorRecord& r = s.records[size_t(p)];
    return ListHolds(r.atCount, r.atList, x);
}

uint8_t NeedleRule(const TColorSettings& s, int p, int x, bool gateOpen) {
    const TColorRecord& rp = s.records[size_t(p)];
    const TColorRecord& rx = s.records[size_t(x)];
    int f;
    // Precedence: the function of a locked, fed pass colour wins; otherwise a locked pixel colour
    // falls back to the default rule; otherwise the pixel colour's own function is used.
    if (rp.locked && rp.fed)
        f = rp.function;   // a locked pass colour governs every needle of its passes
    else if (rx.locked)
        f = cfDefault;
    else
        f = rx.function;
    // A fed pixel colour always applies; an unfed one applies only in the passes its "@" list
    // allows.
    const bool applies = rx.fed || AppliesInPass(s, x, p);
    // E.g. a tuck colour tucks where it applies and knits in any other pass.
    switch (f) {
    case cfKnit: return applies ? ncKnit : ncMiss;
    case cfTuck: return applies ? ncTuck : ncKnit;
    case cfFloat: return applies ? ncMiss : ncKnit;
    default: break;
    }
    // Only the default rule reaches the gate, so the plush gate changes no other rule; a closed
    // gate misses.
    if (!gateOpen) return ncMiss;
    // A fed colour knits only in its own pass; an unfed one knits in the passes whose "@" list
    // names it.
    if (rx.fed) return x == p ? ncKnit : ncMiss;
    return IsInPassList(s, p, x) ? ncKnit : ncMiss;
}

PassRowDecomposer::PassRowDecomposer(const ByteBuffer& stream, MvkSide side, const TAreaSettings& settings,
                                     const TExportOptions& options, ProgressFn progress)
    : stream_(stream), side_(side), settings_(settings), options_(options), progress_(std::move(progress)) {
    // The header must be read whole before its width and height are used.
    if (stream.size() < TPatternStreamHeader::kSize)
        throw StreamReadError("图形数据不完整: 缺少头部");
    const TPatternStreamHeader sh = TPatternStreamHeader::readFrom(stream.data());
    width_ = sh.width;
    height_ = sh.height;
    if (width_ > kMaxNeedles) throw LimitError("图形宽度超过 4080 针, 无法输出!");
    stride_ = size_t(width_) + kRowHeaderSize;
    // Dividing the body by the stride refuses a stream with fewer than height rows before any row
    // is read, and it never multiplies height by stride.
    if ((stream.size() - TPatternStreamHeader::kSize) / stride_ < size_t(height_))
        throw StreamReadError("图形数据不完整: 行数与数据不符");
    if (options.plush) {
        if (options.plushItem < pi1x1Ex || options.plushItem > piN1x1)
            throw LimitError("请选择毛绒专用的方式!");
        // The stepped items give 1 or 2 and the N mode gives 0, which makePass tests to choose its
        // gate.
        plushStep_ = PlushStep(options.plushItem);
    }
    // In 1:1 decomposition each pattern row keeps just one of its passes, chosen by the row count;
    // yarn change turns it off.
    oneToOne_ = options.exportOrg && !options.yarnChange;

    // Indexed by area * 256 + pass colour; only the entries of fed colours are filled.
    codes_.resize(size_t(kAreaCount) * 256);
    for (int a = 0; a < kAreaCount; ++a) {
        order_[size_t(a)] = BuildOrderList(settings[size_t(a)]);
        // The needle codes of each pass colour for every pixel colour, with
        // the plush gate open, and whether the gate (which closes only the
        // 默认 rule) changes them: filling a pass row is then a look-up per
        // needle.
        for (int p : order_[size_t(a)]) {
            PassCodes& pc = codes_[size_t(a) * 256 + size_t(p)];
            for (int x = 0; x < 256; ++x) {
                pc.open[size_t(x)] = NeedleRule(settings[size_t(a)], p, x, true);
                // True where closing the gate would change the code, so makePass tests the gate
                // only at those needles.
                pc.gated[size_t(x)] = NeedleRule(settings[size_t(a)], p, x, false) != pc.open[size_t(x)];
            }
        }
    }

    // Count the pass rows first, so the 16-bit rows field is never exceeded
    // and the sides of a double-faced section are known before any row is
    // made. The count walks the same passes as next().
    uint64_t total = 0;
    int done = 0;
    // A width of 0 leaves total at 0, so the header has no rows.
    for (int j = 0; j < height_ && width_ > 0; ++j) {
        const uint8_t* row = patternRow(j);
        const int area = RowArea(row, side);
        RowPasses(row, width_, settings[size_t(area)], order_[size_t(area)], options.yarnChange, passes_);
        const int n = int(passes_.size());
        for (int i = 0; i < n; ++i) {
            // This is the same choice next() makes: with 1:1, row 5 with 3 passes keeps pass 2.
            // When n is 0 the loop does not run, so the modulo never divides by zero.
            if (oneToOne_ && i != done % n) continue;
            const int repeat = settings[size_t(area)].records[size_t(passes_[size_t(i)])].repeat;
            total += repeat;
            // Stopping before the insert keeps lastPass_ from growing past the limit; the throw
            // follows.
            if (total > uint64_t(kMaxRows)) break;
            // One entry per copy of the pass row, true only for copies of the row's last pass.
            lastPass_.insert(lastPass_.end(), size_t(repeat), i == n - 1);
        }
        if (total > uint64_t(kMaxRows))
            throw LimitError("分解后的编织行数超过 65535 行, 无法输出!");
        ++done;
    }
    // With passes_ empty, the first next() goes straight to startRow.
    passes_.clear();

    header_.width = uint16_t(width_);
    header_.rowHeaderSize = 0;
    // total passed the limit check above, so it fits the 16-bit field.
    header_.rows = uint16_t(total);
    header_.yarnChange = options.yarnChange ? 1 : 0;
    header_.colorCount = sh.tables[0][0];
    // buf_ holds one pass row of stride bytes.
    buf_.assign(stride_, 0);
}

const uint8_t* PassRowDecomposer::patternRow(int j) const {
    // Rows follow the stream header back to back, stride bytes each; callers pass j below height_.
    return stream_.data() + TPatternStreamHeader::kSize + size_t(j) * stride_;
}

bool PassRowDecomposer::next(uint8_t* out) {
    // Each turn hands out a pending copy, builds the next pass, closes a finished row or starts a
    // new one; it returns only with a copy or at the end.
    for (;;) {
        if (copiesLeft_ > 0) {
            --copiesLeft_;
            std::memcpy(out, buf_.data(), stride_);
            return true;
        }
        if (pass_ < int(passes_.size())) {
            const int i = pass_++;
            // A skipped pass builds no row and does not count in passesDone_.
            if (oneToOne_ && i != rowsDone_ % int(passes_.size())) continue;
            makePass(i);
            // The first copy is given on the next turn, so a repeat of 0 yields no row, matching
            // the count.
            copiesLeft_ = settings_[size_t(area_)].records[size_t(passes_[size_t(i)])].repeat;
            ++passesDone_;
            continue;
        }
        if (inRow_) {
            ++rowsDone_;   // a pattern row counts once its passes are done, also without passes
            inRow_ = false;
        }
        if (!startRow()) return false;
    }
}

bool PassRowDecomposer::startRow() {
    while (row_ < height_) {
        const int j = row_++;
        // Progress gets the 0-based row before that row is processed.
        if (progress_) progress_(j, height_);
        ProcessMessages();
        if (width_ == 0) continue;   // a row without colours is no pattern row
        const uint8_t* row = patternRow(j);
        area_ = RowArea(row, side_);
        RowPasses(row, width_, settings_[size_t(area_)], order_[size_t(area_)], options_.yarnChange, passes_);
        pass_ = 0;
        inRow_ = true;
        // Zeroed once per pattern row; header bytes that makePass does not set stay 0.
        std::fill(buf_.begin(), buf_.end(), 0);
        return true;
    }
    return false;
}

void PassRowDecomposer::makePass(int i) {
    // startRow has already moved row_ past the current row.
    const uint8_t* row = patternRow(row_ - 1);
    const TColorSettings& s = settings_[size_t(area_)];
    const int n = int(passes_.size());
    const int p = passes_[size_t(i)];
    const PassCodes& pc = codes_[size_t(area_) * 256 + size_t(p)];
    uint8_t* needles = buf_.data() + kRowHeaderSize;
    const uint8_t* colours = row + kRowHeaderSize;
    // One table look-up per needle, with the gate open.
    for (int k = 0; k < width_; ++k) needles[k] = pc.open[colours[k]];
    if (options_.plush) {
        // In the N mode the gate shifts by n needles every other round of n passes; with n 2,
        // passesDone_ 0 and 1 give v 0, while 2 and 3 give v 2.
        const int v = ((passesDone_ / n) % 2 == 1) ? n : 0;
        for (int k = 0; k < width_; ++k) {
            if (!pc.gated[colours[k]]) continue;
            // The stepped mode keeps one needle in step*n open, shifted by step per pass; with
            // step 1, n 3 and pass 1, needles 2, 5 and 8 stay open. The N mode keeps one needle in
            // 2n open, shifted by v.
            const bool open = plushStep_ > 0 ? (k + i * plushStep_) % (plushStep_ * n) == 0
                                             : (k + v) % (2 * n) == 0;
            if (!open) needles[k] = ncMiss;
        }
    }
    const TColorRecord& rp = s.records[size_t(p)];
    // Feed number, position mode and selvedge mode come from row-header bytes 2 to 4, and the
    // flags from bytes 5 and 6, little-endian.
    const uint8_t feedNo = row[2], posMode = row[3], scMode = row[4];
    uint16_t flags = GetU16LE(row + 5);
    if (scMode > 0) flags |= 0x0040;
    if (options_.tuckFloat) flags |= kFlagTuckControl;
    if (rp.fingerMask == 0) flags &= uint16_t(~0x0008);   // no finger feeds it
    buf_[prFinger] = rp.fingerMask;
    buf_[prColor] = uint8_t(p);
    // The row's group byte goes out only with group output.
    buf_[prGroup] = options_.groupOut ? row[1] : uint8_t(10);
    PutU16LE(&buf_[prFlags], flags);
    // The feed number is kept only with a position mode and a value of 1..239; otherwise 255 is
    // written.
    buf_[prFeedNo] = (posMode > 0 && feedNo >= 1 && feedNo <= 239) ? feedNo : uint8_t(255);
    buf_[prPosMode] = posMode;
    buf_[prPassIndex] = uint8_t(i);
    buf_[prPassCount] = uint8_t(n);
    // The selvedge mode is stored one lower, and 0 when it is off.
    buf_[prSelvedge] = scMode > 0 ? uint8_t(scMode - 1) : uint8_t(0);
}

void DecomposePattern(const ByteBuffer& stream, MvkSide side, const TAreaSettings& settings,
                      const TExportOptions& options, std::vector<uint8_t>& out, TMvkHeader& header,
                      const ProgressFn& progress) {
    // Held for the whole decomposition.
    BusyGuard busy;
    PassRowDecomposer d(stream, side, settings, options, progress);
    // Sized from the constructor's count, which follows the same walk as next(); the loop ends
    // when next() returns false.
    out.assign(size_t(d.header().rows) * d.stride(), 0);
    for (size_t r = 0; d.next(out.data() + r * d.stride()); ++r) {}
    header = d.header();
}

} // namespace tav
