// Round trips of the first exporter's files over random small pictures and
// options: every jacquard file written reads back through the jacquard
// readers with the writer's rows, and every yarn-change file reads back as
// stripes of the decomposition's finger texts, in order.
#include "core/machine/mvk_layout1_writer.h"

#include "core/machine/mvz_format.h"
#include "core/pattern/bitmap_helpers.h"
#include "core/pattern/text_helpers.h"
#include "first_export_fixture.h"
#include "machine_fixture.h"
#include "support/scripted_ui.h"

#include <gtest/gtest.h>
#include <random>

namespace tav {
namespace {

// The two messages a writer may show when it refuses one of these cases. ExpectKnownRefusal
// compares the last shown text with them character for character, so a change to either writer's
// wording must be copied here.
const std::string kHangWarning = "使用吊线则图形分解高度需与 3对齐! 当前分解图还差[1]行,导出不成功";
const std::string kNoRows = "没有可输出的编织行, 导出不成功!";

// One random job's inputs. fingers holds (colour number, mask) pairs that JobOf writes over the
// preset entries of group table 0.
struct Case {
    Bitmap picture;
    TFirstExportOptions options;
    std::vector<std::pair<int, uint8_t>> fingers;   // group-table entries set by hand
};

// Draws every size and option from rng in a fixed order, so a seed always gives the same case;
// adding or reordering a draw changes every later value of that seed. Pictures are 1..12 wide and
// 1..8 high over the ten listed colour numbers.
Case RandomCase(std::mt19937& rng) {
    const auto pick = [&](int n) { return int(rng() % unsigned(n)); };
    static const int kColors[] = {1, 3, 7, 9, 20, 21, 22, 23, 40, 250};
    const int w = 1 + pick(12), h = 1 + pick(8);
    std::vector<std::vector<int>> rows(static_cast<size_t>(h), std::vector<int>(static_cast<size_t>(w)));
    for (auto& r : rows)
        for (int& c : r) c = kColors[pick(10)];
    Case c{test::Picture(rows), {}, {}};
    TFirstExportOptions& o = c.options;
    o.yarnChange = pick(4) != 0;
    o.fixedCount = pick(4) == 0;
    o.fixColorCount = 1 + pick(5);
    o.dropFloatRows = pick(3) == 0;
    o.dropTuckRows = pick(3) == 0;
    o.even = pick(2) == 0;
    o.hangLines = pick(3) == 0;
    o.tuckFloat = pick(2) == 0;
    o.tuckLimit = pick(5);
    // pick(4) gives 0..3, so stagger takes -1, 0, 1 or 2.
    o.stagger = pick(4) - 1;
    o.mirrorH = pick(2) == 0;
    o.mirrorV = pick(2) == 0;
    // Two times in three this is 0, meaning no height limit; otherwise 1..6.
    o.maxHeight = pick(3) == 0 ? 1 + pick(6) : 0;
    o.bigEndian = pick(2) == 0;
    // Each colour has an even chance of a random mask byte (0 included); 250 is never given one.
    for (int colour : {1, 3, 7, 9, 20, 21, 22, 23, 40})
        if (pick(2) == 0) c.fingers.push_back({colour, uint8_t(rng())});
    return c;
}

// Both writers' checks call this on the same case, so both see the same preset tables and hand-set
// masks.
TFirstExportJob JobOf(const Case& c) {
    TFirstExportJob job = test::FirstJob(c.picture, c.options);
    for (auto [colour, mask] : c.fingers) job.tables[0][size_t(colour)] = mask;
    return job;
}

// Applies the case's mirror options in the order the expected results use: MirrorBitmap for
// mirrorH, then FlipBitmap for mirrorV.
Bitmap Mirrored(const Bitmap& b, const TFirstExportOptions& o) {
    Bitmap m = o.mirrorH ? MirrorBitmap(b) : b;
    return o.mirrorV ? FlipBitmap(m) : m;
}

// A writer's refusal in these cases: only the hanging-line warning or a
// decomposition without rows.
void ExpectKnownRefusal(int seed) {
    // Exactly one message must have been shown; the empty test keeps last() from being called when
    // none was.
    EXPECT_EQ(test::Ui().shown.size(), 1u) << seed;
    const std::string why = test::Ui().shown.empty() ? "" : test::Ui().last().text;
    EXPECT_TRUE(why == kHangWarning || why == kNoRows) << seed << ": " << why;
}

// Whether a file was written (and checked).
bool CheckJacquardFile(const Case& c, int seed) {
    const TFirstExportJob job = JobOf(c);
    ByteBuffer file;
    // Clears earlier messages so the refusal check sees only this writer's.
    test::Ui().reset();
    if (!WriteJacquardFile(job, file)) {
        ExpectKnownRefusal(seed);
        return false;
    }
    const std::optional<TMvkSection> s = ReadMvkSection(file.span(), MvkSide::Front);
    EXPECT_TRUE(s) << seed;
    if (!s) return false;
    const int width = s->entry.width;
    EXPECT_EQ(width, c.picture.width) << seed;
    int patternRows = 0;
    // Hanging-line rows (header byte 10 set) must carry 1 in byte 2 and are skipped. Other rows
    // need byte 7 below byte 8, and each with byte 7 at 0 counts as one pattern row, the count
    // held against maxHeight.
    for (int r = 0; r < s->entry.rows; ++r) {
        const std::vector<uint8_t> head = test::RowHeader(s->rows, width, r);
        const std::string needles = test::RowNeedles(s->rows, width, r);
        EXPECT_EQ(needles.find_first_not_of("123"), std::string::npos) << seed;
        if (head[10] == 1) {
            EXPECT_EQ(head[2], 1) << seed;
            continue;
        }
        EXPECT_LT(head[7], head[8]) << seed;
        patternRows += head[7] == 0;
    }
    if (c.options.maxHeight > 0) {
        EXPECT_EQ(patternRows, c.options.maxHeight) << seed;
    }
    // Only with neither tuckFloat nor maxHeight is the stored block expected to equal a plain
    // decomposition of the mirrored picture; otherwise the rows are checked only by the loop
    // above.
    if (!c.options.tuckFloat && c.options.maxHeight == 0) {
        const Bitmap m = Mirrored(c.picture, c.options);
        EXPECT_EQ(s->rows, DecomposePattern(job, m, true, false, c.options.mirrorV).rows) << seed;
    }
    // The file must also pass the general pass-row and picture readers.
    EXPECT_TRUE(ReadMvkPassRows(file.span(), false, false)) << seed;
    EXPECT_TRUE(ReadMvkPicture(file.span(), false)) << seed;
    return true;
}

bool CheckYarnChangeFile(const Case& c, int seed) {
    const TFirstExportJob job = JobOf(c);
    ByteBuffer file;
    test::Ui().reset();
    if (!WriteYarnChangeFile(job, file)) {
        ExpectKnownRefusal(seed);
        return false;
    }
    // The expected stripes come from decomposing the same mirrored picture, with false as the
    // third argument where the jacquard check passes true.
    const TFirstDecomposition d = DecomposePattern(job, Mirrored(c.picture, c.options), false, false, c.options.mirrorV);
    const std::optional<Bitmap> b = ReadMvzData(file.span());
    EXPECT_TRUE(b) << seed;
    if (!b) return false;
    EXPECT_EQ(b->height, d.count()) << seed;
    std::vector<TColor> expected;
    for (int r = 0; r < d.count(); ++r) {
        // The finger mask is the first header byte of each row. Rows with mask 0 add no colour, so
        // colours pack from the top: masks 5, 0, 5 expect the mask-5 colour twice, then colour 0.
        const uint8_t finger = d.rows[size_t(r) * (size_t(d.header.width) + 16)];
        if (finger != 0) expected.push_back(GetPaletteColor(NearestColorNumber(FingerTextColor(FingerMaskLetters(finger)))));
    }
    expected.resize(size_t(d.count()), GetPaletteColor(0));   // rows no run covers stay colour 0
    // Only column 0 is compared; bounding y by d.count() keeps the index inside expected even when
    // the height check failed.
    for (int y = 0; y < b->height && y < d.count(); ++y)
        EXPECT_EQ(b->pixel(0, y), expected[size_t(y)]) << seed << " row " << y;
    return true;
}

TEST(FirstExportRoundTrip, RandomPicturesAndOptions) {
    int jacquard = 0, yarn = 0;
    // 300 fixed seeds, each run through both writers, counting the files actually written and
    // checked.
    for (int seed = 0; seed < 300; ++seed) {
        std::mt19937 rng(static_cast<unsigned>(seed));
        const Case c = RandomCase(rng);
        jacquard += CheckJacquardFile(c, seed);
        yarn += CheckYarnChangeFile(c, seed);
    }
    // Leaves no message from the last case for later tests.
    test::Ui().reset();
    // Most cases give files: the checks above ran on them.
    EXPECT_GT(jacquard, 150);
    EXPECT_GT(yarn, 150);
}

} // namespace
} // namespace tav
