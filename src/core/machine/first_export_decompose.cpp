/*
 * Turns one face's colour-number picture into knitting pass rows. DecomposePattern converts the
 * picture to colour numbers when needed and hands it to a Decomposer. Its run plans every row
 * first (settings, area, pass colours), checks the pass total against the hanging-line interval
 * and the row limit, and only then writes the rows. The rows go in order into one buffer, each a
 * header followed by one byte per needle. MakePass advances a write cursor and a pass counter kept
 * across rows, so passes must be made in row order, and hang_ carries the last hanging-line row
 * into the passes after it.
 */
#include "core/machine/first_export_decompose.h"

#include "core/base/errors.h"
#include "core/base/ui.h"
#include "core/codec/numeric.h"
#include "core/machine/row_groups.h"
#include "core/pattern/bitmap_helpers.h"
#include "core/pattern/pattern_stream.h"

#include <algorithm>
#include <cstring>
#include <optional>

namespace tav {

namespace {

// The settings of every back row: area A, 上针 and 喂纱, no positioning.
constexpr int32_t kBackFlag = 9;

// What one picture row becomes: its settings, its area and its pass
// colours (none when the row is left out).
struct RowPlan {
    TGroupDef settings;
    int area = 0;
    std::array<uint8_t, kColorSetSize> set{};
    // 0 leaves the row out; otherwise it is the number of places of set in use.
    int passes = 0;
};

class Decomposer {
public:
    Decomposer(const TFirstExportJob& job, const Bitmap& numbers, bool bottomFirst, bool back, bool flippedV)
        : job_(job), o_(job.options), pic_(numbers), bottomFirst_(bottomFirst), back_(back),
          flippedV_(flippedV), width_(numbers.width), height_(numbers.height),
          stride_(size_t(width_) + kRowHeaderSize) {}

    TFirstDecomposition run() {
        if (width_ < 1 || width_ > kMaxNeedles)
            throw LimitError("图形宽度 (" + std::to_string(width_) + ") 必须在 1 - 4080 针之间, 无法分解!");
        // Planning every row before writing sizes the output once and lets any failing check throw
        // before a row is written.
        std::vector<RowPlan> plans(static_cast<size_t>(height_));
        int64_t passes = 0;
        for (int k = 0; k < height_; ++k) {
            plans[size_t(k)] = PlanRow(k);
            passes += plans[size_t(k)].passes;
        }
        if (o_.hangLines && passes % kHangLineInterval != 0)
            throw CoreError("使用吊线则图形分解高度需与 " + std::to_string(kHangLineInterval + 1) +
                            "对齐! 当前分解图还差[" + std::to_string(kHangLineInterval - passes % kHangLineInterval) +
                            "]行,导出不成功");
        // One hanging-line row goes before each interval-th pass, counted from the first. If the
        // interval were 2, 10 passes would take 5 hanging-line rows, 15 rows in all.
        const int64_t total = passes + (o_.hangLines ? passes / kHangLineInterval : 0);
        if (total > kMaxRows)
            throw LimitError("分解后的编织行数 (" + std::to_string(total) + ") 超过 65535 行, 无法输出!");

        TFirstDecomposition d;
        d.header.width = uint16_t(width_);
        d.header.rows = uint16_t(total);
        d.header.yarnChange = o_.yarnChange ? 1 : 0;
        d.rows.resize(size_t(total) * stride_);
        // hang_ starts as a row of misses; out_ is the cursor MakePass advances through d.rows.
        hang_.assign(stride_, ncMiss);
        out_ = d.rows.data();
        for (int k = 0; k < height_; ++k) {
            if (job_.progress) job_.progress(k, height_);
            ProcessMessages();
            const RowPlan& p = plans[size_t(k)];
            for (int j = 0; j < p.passes; ++j) MakePass(k, p, j);
        }
        return d;
    }

private:
    // The picture row of the k-th row decomposed, counted from the top.
    int PictureRow(int k) const { return bottomFirst_ ? height_ - 1 - k : k; }

    // Back rows all take the fixed back settings, front rows the record holding picture row t. The
    // float and tuck drops apply only when the row has exactly one pass.
    RowPlan PlanRow(int k) const {
        RowPlan p;
        const int t = PictureRow(k);
        if (back_) {
            p.settings.flag = kBackFlag;
        } else {
            p.settings = FindRowGroup(job_.groups, t);
        }
        p.area = AreaOfGroup(p.settings.group);
        const uint8_t* row = pic_.row(t);
        if (o_.yarnChange)
            YarnChangeSet(row, t, p);
        else
            FeederOrderSet(p);
        const bool onlyFloat = p.passes == 1 && p.set[0] == kColorFloat;
        const bool onlyTuck = p.passes == 1 && p.set[0] == kColorTuck;
        if ((o_.dropFloatRows && onlyFloat) || (o_.dropTuckRows && onlyTuck)) p.passes = 0;
        return p;
    }

    // The row's yarn colours, sorted; a row without any knits the tuck
    // colour when it tucks, else the colour of its first needle.
    void YarnChangeSet(const uint8_t* row, int t, RowPlan& p) const {
        std::array<bool, 256> seen{};
        int n = 0;
        bool tuck = false;
        for (int x = 0; x < width_; ++x) {
            const uint8_t c = row[x];
            tuck = tuck || c == kColorTuck;
            if (!IsYarnColor(c) || seen[c]) continue;
            seen[c] = true;
            // The check comes before the write, so a 17th distinct yarn colour throws instead of
            // writing past set.
            if (n == kColorSetSize)
                throw LimitError("图形第 " + std::to_string(t + 1) + " 行的纱线颜色超过 16 种, 无法分解!");
            p.set[size_t(n++)] = c;
        }
        // A row of stitch colours only, none of them tuck, knits one pass in the colour of its
        // leftmost pixel.
        if (n == 0) p.set[size_t(n++)] = tuck ? kColorTuck : row[0];
        SortBytes(p.set.data(), n);
        // A fixed count takes precedence over 均匀. It pads with empty slots up to the count and
        // never trims a row that already has more.
        if (o_.fixedCount) {
            if (o_.fixColorCount > kColorSetSize) throw LimitError("固定数超过 16, 一行最多分解 16 次!");
            while (n < o_.fixColorCount) p.set[size_t(n++)] = kEmptyColorSlot;
        } else if (o_.even) {
            n = EvenSet(t, p.set, n);
        }
        p.passes = n;
    }

    // "均匀": the row takes the places of the richest run of its stretch.
    // Back runs follow no front run and keep their own colours.
    int EvenSet(int t, std::array<uint8_t, kColorSetSize>& set, int n) const {
        const auto& runs = back_ ? job_.analysis.backRuns : job_.analysis.frontRuns;
        // The analysis counts rows from the bottom and t counts from the top, so the lookup uses
        // height-1-t. A flipped picture already has its rows reversed, so there t itself is the
        // analysed row: with height 10, t 2 looks up 7, or 2 when flipped.
        const TRowColorSet* run = FindRowColorSet(runs, flippedV_ ? t : height_ - 1 - t);
        const auto& front = job_.analysis.frontRuns;
        if (!run || run->colorCount <= 1 || run->reference < 0 || size_t(run->reference) >= front.size()) return n;
        const TRowColorSet& model = front[size_t(run->reference)];
        // Only a model with more colours changes the set; a row with as many keeps its own passes.
        if (model.colorCount <= n) return n;
        RemapColorSet(model.colors.data(), model.colorCount, set.data(), n);
        return model.colorCount;
    }

    // The colours of feeder 1, 2, ... from the row's group table.
    void FeederOrderSet(RowPlan& p) const {
        // Every row of the face gets as many passes as the face has yarn colours. They come from
        // entries 0..n-1 of the area's table, so the table decides the colours, not the row's
        // pixels.
        const int n = back_ ? job_.analysis.backColorCount : job_.analysis.frontColorCount;
        if (n > kColorSetSize)
            throw LimitError("图形有 " + std::to_string(n) + " 种纱线颜色, 按喂纱顺序最多分解 16 路!");
        const TGroupTable& table = Table(p.area);
        std::copy_n(table.begin(), n, p.set.begin());
        p.passes = n;
    }

    const TGroupTable& Table(int area) const {
        // Area 0 of the back face reads the back grid's table, the last one; every other area
        // indexes its own table.
        return job_.tables[size_t(back_ && area == 0 ? kGroupGridCount - 1 : area)];
    }

    uint8_t TuckOrMiss(const uint8_t* row, int i, uint8_t c) const {
        const auto feeds = [&](int x) { return x >= 0 && x < width_ && (row[x] == c || row[x] == kColorFloat); };
        // A tuck pixel tucks only when a neighbour needle holds the pass colour or float;
        // positions beyond the edges count as neither.
        return feeds(i - 1) || feeds(i + 1) ? ncTuck : ncMiss;
    }

    void MakePass(int k, const RowPlan& p, int j) {
        const uint8_t c = p.set[size_t(j)];
        const uint8_t* row = pic_.row(PictureRow(k));
        // The counter runs over all passes of the face, not per row, so hanging-line rows can fall
        // inside a row's passes.
        const bool hangRowNow = o_.hangLines && passCounter_ % kHangLineInterval == 0;
        uint8_t* hangOut = nullptr;
        if (hangRowNow) {
            hangOut = out_;
            out_ += stride_;
            // The hanging-line row is reserved before the pass row, so it comes first in the
            // output. hang_ is cleared only here and kept for the following passes.
            std::fill(hang_.begin(), hang_.end(), ncMiss);
        }
        uint8_t* pass = out_;
        out_ += stride_;

        // A pass knits its colour and the knit pixels, misses the rest;
        // tuck pixels tuck beside a needle of its colour or a float.
        std::array<uint8_t, 256> code;
        code.fill(ncMiss);
        code[c] = ncKnit;
        code[kColorKnit] = ncKnit;
        // Written after code[c], so a pass whose colour is float still misses float pixels.
        code[kColorFloat] = ncMiss;
        uint8_t* needles = pass + kRowHeaderSize;
        uint8_t* marks = hang_.data() + kRowHeaderSize;
        for (int i = 0; i < width_; ++i) {
            uint8_t w = row[i];
            if (hangRowNow && w == kColorHangLine) {
                // The hanging-line row knits the hanging line; this pass misses it.
                marks[i] = ncKnit;
                w = kColorFloat;
            } else if (o_.hangLines && !hangRowNow && marks[i] == ncKnit) {
                w = c;
            }
            needles[i] = w == kColorTuck ? TuckOrMiss(row, i, c) : code[w];
        }
        // The header is filled after the needle loop, so the marks and the header are copied
        // together in one memcpy.
        if (hangOut) {
            hang_[prFinger] = 0;
            hang_[prColor] = kColorHangLine;
            hang_[prGroup] = 1;
            hang_[prFlags] = hang_[prFlags + 1] = 0;
            hang_[prHangLine] = 1;
            std::memcpy(hangOut, hang_.data(), stride_);
        }
        FillPassHeader(pass, p, j, c);
        ++passCounter_;
    }

    void FillPassHeader(uint8_t* h, const RowPlan& p, int j, uint8_t c) const {
        const TGroupDef& g = p.settings;
        // Colours outside the table's 64 entries get finger 0.
        const uint8_t finger = c < kGroupTableSize ? Table(p.area)[c] : 0;
        std::memset(h, 0, kRowHeaderSize);
        h[prFinger] = finger;
        // A stitch colour with no finger is written as the float colour.
        h[prColor] = IsStitchColor(c) && finger == 0 ? uint8_t(kColorFloat) : c;
        h[prGroup] = uint8_t(g.group);
        uint16_t flags = uint16_t(g.flag);
        if (g.sc_mode > 0) flags |= gfSelvedge;
        // The feed bit stays only in yarn-change mode with a finger assigned.
        if (!o_.yarnChange || finger == 0) flags &= uint16_t(~gfFeed);
        PutU16LE(h + prFlags, flags);
        // Feeder numbers outside 1..239, or rows without a positioning mode, get kFeedNone.
        h[prFeedNo] = g.pos_mode > 0 && g.feed_no >= 1 && g.feed_no <= 239 ? g.feed_no : kFeedNone;
        h[prPosMode] = uint8_t(g.pos_mode);
        h[prPassIndex] = uint8_t(j);
        h[prPassCount] = uint8_t(p.passes);
        h[prSelvedge] = g.sc_mode > 0 ? uint8_t(g.sc_mode - 1) : 0;
    }

    const TFirstExportJob& job_;
    const TFirstExportOptions& o_;
    const Bitmap& pic_;
    bool bottomFirst_, back_, flippedV_;
    int width_, height_;
    size_t stride_;
    std::vector<uint8_t> hang_;   // the last hanging-line row
    uint8_t* out_ = nullptr;
    int64_t passCounter_ = 0;
};

} // namespace

TFirstDecomposition DecomposePattern(const TFirstExportJob& job, const Bitmap& picture, bool bottomFirst, bool back,
                                     bool flippedV) {
    BusyGuard busy;
    // A palette picture already holds colour numbers, so it is decomposed directly without
    // conversion.
    const bool onPalette = picture.format == PixelFormat::pf8bit && picture.colorTable == PaletteColors;
    if (onPalette) return Decomposer(job, picture, bottomFirst, back, flippedV).run();
    const Bitmap numbers = ColorNumberPicture(picture);
    return Decomposer(job, numbers, bottomFirst, back, flippedV).run();
}

namespace {

// The picture the export decomposes: mirrored left to right and/or flipped
// top to bottom as the options say; nothing when it is the picture itself.
std::optional<Bitmap> Mirrored(const Bitmap& b, const TFirstExportOptions& o) {
    // With both options set, the picture is mirrored first and flipped after.
    if (o.mirrorH && o.mirrorV) return FlipBitmap(MirrorBitmap(b));
    if (o.mirrorH) return MirrorBitmap(b);
    if (o.mirrorV) return FlipBitmap(b);
    return std::nullopt;
}

} // namespace

TFirstDecomposition DecomposeMirrored(const TFirstExportJob& job, const Bitmap& picture, bool bottomFirst, bool back) {
    const std::optional<Bitmap> m = Mirrored(picture, job.options);
    // mirrorV tells the Decomposer that the rows run reversed relative to the analysis.
    return DecomposePattern(job, m ? *m : picture, bottomFirst, back, job.options.mirrorV);
}

} // namespace tav
