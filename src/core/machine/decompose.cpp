#include "core/machine/decompose.h"

#include "core/base/errors.h"
#include "core/base/ui.h"
#include "core/codec/numeric.h"
#include "core/machine/row_groups.h"
#include "core/pattern/pattern_stream.h"

#include <algorithm>
#include <bitset>

namespace tav {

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

bool ListHolds(int32_t count, const std::array<int32_t, kMaxColorRefs>& list, int c) {
    const int n = std::clamp(int(count), 0, kMaxColorRefs);
    return std::find(list.begin(), list.begin() + n, c) != list.begin() + n;
}

// The needle codes of one pass colour for every pixel colour: the code with
// the plush gate open, and whether the 默认 rule (which the gate closes)
// decides the needle. Built once per pass colour, so filling a pass row is
// a table look-up per needle.
struct PassCodes {
    std::array<uint8_t, 256> open{};
    std::array<bool, 256> gated{};
};

PassCodes BuildPassCodes(const TColorSettings& s, int p) {
    PassCodes pc;
    for (int x = 0; x < 256; ++x) {
        pc.open[size_t(x)] = NeedleRule(s, p, x, true);
        pc.gated[size_t(x)] = NeedleRule(s, p, x, false) != pc.open[size_t(x)];
    }
    return pc;
}

struct Plush {
    bool on = false;
    int step = 0;   // 0: the N mode
};

// The passes of one pattern row: its pass colours in pass order.
void RowPasses(const uint8_t* row, int width, const TColorSettings& s, const std::vector<int>& order,
               bool yarnChange, std::vector<int>& passes) {
    passes.clear();
    TColorTable own{};
    const int count = RowColorList(row, width, own);
    std::bitset<256> inSet;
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
    for (int p : order)
        if (!yarnChange || inSet.test(size_t(p))) passes.push_back(p);
}

int RowArea(const uint8_t* row, MvkSide side) {
    return side == MvkSide::Back ? kBackArea : AreaOfGroup(row[1]);
}

} // namespace

bool AppliesInPass(const TColorSettings& s, int x, int p) {
    const TColorRecord& r = s.records[size_t(x)];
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
    if (rp.locked && rp.fed)
        f = rp.function;   // a locked pass colour governs every needle of its passes
    else if (rx.locked)
        f = cfDefault;
    else
        f = rx.function;
    const bool applies = rx.fed || AppliesInPass(s, x, p);
    switch (f) {
    case cfKnit: return applies ? ncKnit : ncMiss;
    case cfTuck: return applies ? ncTuck : ncKnit;
    case cfFloat: return applies ? ncMiss : ncKnit;
    default: break;
    }
    if (!gateOpen) return ncMiss;
    if (rx.fed) return x == p ? ncKnit : ncMiss;
    return IsInPassList(s, p, x) ? ncKnit : ncMiss;
}

void DecomposePattern(const ByteBuffer& stream, MvkSide side, const TAreaSettings& settings,
                      const TExportOptions& options, std::vector<uint8_t>& out, TMvkHeader& header,
                      const ProgressFn& progress) {
    BusyGuard busy;
    if (stream.size() < TPatternStreamHeader::kSize)
        throw StreamReadError("图形数据不完整: 缺少头部");
    const TPatternStreamHeader sh = TPatternStreamHeader::readFrom(stream.data());
    const int width = sh.width, height = sh.height;
    if (width > kMaxNeedles) throw LimitError("图形宽度超过 4080 针, 无法输出!");
    const size_t stride = size_t(width) + kRowHeaderSize;
    if ((stream.size() - TPatternStreamHeader::kSize) / stride < size_t(height))
        throw StreamReadError("图形数据不完整: 行数与数据不符");
    const uint8_t* rows = stream.data() + TPatternStreamHeader::kSize;

    Plush plush;
    if (options.plush) {
        if (options.plushItem < pi1x1Ex || options.plushItem > piN1x1)
            throw LimitError("请选择毛绒专用的方式!");
        plush.on = true;
        plush.step = PlushStep(options.plushItem);
    }
    const bool oneToOne = options.exportOrg && !options.yarnChange;

    std::array<std::vector<int>, kAreaCount> order;
    // Indexed area * 256 + pass colour; filled for fed colours only.
    std::vector<PassCodes> codes(size_t(kAreaCount) * 256);
    for (int a = 0; a < kAreaCount; ++a) {
        order[size_t(a)] = BuildOrderList(settings[size_t(a)]);
        for (int p : order[size_t(a)]) codes[size_t(a) * 256 + size_t(p)] = BuildPassCodes(settings[size_t(a)], p);
    }

    // First count the pass rows, so the 16-bit rows field is never exceeded
    // and the rows are allocated once.
    std::vector<int> passes;
    uint64_t total = 0;
    {
        int done = 0;
        for (int j = 0; j < height; ++j) {
            const uint8_t* row = rows + size_t(j) * stride;
            if (width == 0) continue;
            const int area = RowArea(row, side);
            RowPasses(row, width, settings[size_t(area)], order[size_t(area)], options.yarnChange, passes);
            const int n = int(passes.size());
            for (int i = 0; i < n; ++i)
                if (!oneToOne || i == done % n)
                    total += settings[size_t(area)].records[size_t(passes[size_t(i)])].repeat;
            ++done;
        }
    }
    if (total > uint64_t(kMaxRows))
        throw LimitError("分解后的编织行数 (" + std::to_string(total) + ") 超过 65535 行, 无法输出!");

    header = TMvkHeader{};
    header.width = uint16_t(width);
    header.rowHeaderSize = 0;
    out.clear();
    // Reserved, not resized: the rows are written once, by appending, so
    // the memory is touched only when a row lands in it.
    out.reserve(size_t(total) * stride);

    std::vector<uint8_t> buf(stride);
    size_t written = 0;
    int rowsDone = 0, passesDone = 0;
    for (int j = 0; j < height; ++j) {
        const uint8_t* row = rows + size_t(j) * stride;
        if (progress) progress(j, height);
        ProcessMessages();
        if (width == 0) continue;
        const int area = RowArea(row, side);
        const TColorSettings& s = settings[size_t(area)];
        RowPasses(row, width, s, order[size_t(area)], options.yarnChange, passes);
        const int n = int(passes.size());
        std::fill(buf.begin(), buf.end(), 0);
        for (int i = 0; i < n; ++i) {
            if (oneToOne && i != rowsDone % n) continue;
            const int p = passes[size_t(i)];
            const PassCodes& pc = codes[size_t(area) * 256 + size_t(p)];
            uint8_t* needles = buf.data() + kRowHeaderSize;
            const uint8_t* colours = row + kRowHeaderSize;
            for (int k = 0; k < width; ++k) needles[k] = pc.open[colours[k]];
            if (plush.on) {
                const int v = ((passesDone / n) % 2 == 1) ? n : 0;
                for (int k = 0; k < width; ++k) {
                    if (!pc.gated[colours[k]]) continue;
                    const bool open = plush.step > 0
                                          ? (k + i * plush.step) % (plush.step * n) == 0
                                          : (k + v) % (2 * n) == 0;
                    if (!open) needles[k] = ncMiss;
                }
            }
            const TColorRecord& rp = s.records[size_t(p)];
            const uint16_t rowFlag = GetU16LE(row + 5);
            const uint8_t feedNo = row[2], posMode = row[3], scMode = row[4];
            uint16_t flags = rowFlag;
            if (scMode > 0) flags |= 0x0040;
            if (options.tuckFloat) flags |= kFlagTuckControl;
            if (rp.fingerMask == 0) flags &= uint16_t(~0x0008);   // no finger feeds it
            buf[prFinger] = rp.fingerMask;
            buf[prColor] = uint8_t(p);
            buf[prGroup] = options.groupOut ? row[1] : uint8_t(10);
            PutU16LE(&buf[prFlags], flags);
            buf[prFeedNo] = (posMode > 0 && feedNo >= 1 && feedNo <= 239) ? feedNo : uint8_t(255);
            buf[prPosMode] = posMode;
            buf[prPassIndex] = uint8_t(i);
            buf[prPassCount] = uint8_t(n);
            buf[prSelvedge] = scMode > 0 ? uint8_t(scMode - 1) : uint8_t(0);
            for (int r = 0; r < rp.repeat; ++r) out.insert(out.end(), buf.begin(), buf.end());
            written += rp.repeat;
            ++passesDone;
        }
        ++rowsDone;
    }
    header.rows = uint16_t(written);
    header.yarnChange = options.yarnChange ? 1 : 0;
    header.colorCount = sh.tables[0][0];
}

} // namespace tav
