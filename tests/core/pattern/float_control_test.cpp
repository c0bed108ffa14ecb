#include "core/pattern/float_control.h"
#include "core/pattern/pattern_stream.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace tav {
namespace {

// A pass row from a string of needle codes ("2223" = miss miss miss knit).
std::vector<uint8_t> Row(const std::string& codes) {
    std::vector<uint8_t> row(kRowHeaderSize + codes.size(), 0);
    for (size_t i = 0; i < codes.size(); ++i) row[kRowHeaderSize + i] = uint8_t(codes[i] - '0');
    return row;
}

std::string Codes(const uint8_t* row, int w) {
    std::string s;
    for (int i = 0; i < w; ++i) s += char('0' + row[kRowHeaderSize + i]);
    return s;
}

// Several rows of the same codes, one after the other.
std::vector<uint8_t> Rows(const std::string& codes, int count) {
    std::vector<uint8_t> all;
    for (int r = 0; r < count; ++r) {
        const std::vector<uint8_t> row = Row(codes);
        all.insert(all.end(), row.begin(), row.end());
    }
    return all;
}

std::string RowCodes(const std::vector<uint8_t>& all, int w, int r) {
    return Codes(all.data() + size_t(r) * (w + kRowHeaderSize), w);
}

TEST(FloatControl, RunAndFreeCounts) {
    const auto row = Row("3222132");
    const int w = 7;
    EXPECT_EQ(FloatRunLength(row.data(), w, 2), 3);
    EXPECT_EQ(FloatRunLength(row.data(), w, 0), 0);
    EXPECT_EQ(FloatRunLength(row.data(), w, -1), 0);
    EXPECT_EQ(FreeLeft(row.data(), w, 5), 2);   // 1, 3 then a miss
    EXPECT_EQ(FreeRight(row.data(), w, 4), 2);
    EXPECT_EQ(FreeLeft(row.data(), w, 2), 0);
    EXPECT_EQ(FreeLeft(row.data(), w, 7), 0);
    const auto none = Row("31313");
    EXPECT_EQ(FreeLeft(none.data(), 5, 3), 4);
    EXPECT_EQ(FreeRight(none.data(), 5, 1), 4);
}

TEST(FloatControl, TwelveMissesLimitThreeBreakAtZeroFourEight) {
    for (int mode : {fbKnit, fbTuck}) {
        auto rows = Rows("222222222222", 1);
        ASSERT_TRUE(BreakLongFloats(mode, rows, 1, 12, 1, false, 3));
        EXPECT_EQ(RowCodes(rows, 12, 0), mode == fbKnit ? "322232223222" : "122212221222");
    }
}

TEST(FloatControl, StaggerZeroMovesTheBreaksRightRowByRow) {
    auto rows = Rows("222222222222", 5);
    ASSERT_TRUE(BreakLongFloats(fbKnit, rows, 0, 12, 5, false, 3));
    EXPECT_EQ(RowCodes(rows, 12, 0), "322232223222");
    EXPECT_EQ(RowCodes(rows, 12, 1), "232223222322");
    EXPECT_EQ(RowCodes(rows, 12, 2), "223222322232");
    EXPECT_EQ(RowCodes(rows, 12, 3), "222322232223");
    EXPECT_EQ(RowCodes(rows, 12, 4), "322232223222");
}

TEST(FloatControl, StaggerTwoMovesTheBreaksLeft) {
    auto rows = Rows("222222222222", 2);
    ASSERT_TRUE(BreakLongFloats(fbKnit, rows, 2, 12, 2, false, 3));
    EXPECT_EQ(RowCodes(rows, 12, 1), "222322232223");
}

TEST(FloatControl, OnlyRunsLongerThanTheLimitBreak) {
    struct Case { std::string in; int limit; std::string out; };
    const Case cases[] = {
        {"322223", 4, "322223"},      // exactly the limit: kept
        {"3222223", 4, "3222233"},    // one more: broken at the candidate 5
        {"2222", 4, "2223"},          // a float across the whole row meets itself
        {"2233322", 3, "2233323"},    // edge floats 2 + 2 meet: the right one breaks
        {"2223332", 3, "3223332"},    // 3 + 1: the longer left one (B < A) breaks at 0
    };
    for (const Case& c : cases) {
        auto rows = Rows(c.in, 1);
        ASSERT_TRUE(BreakLongFloats(fbKnit, rows, 1, int(c.in.size()), 1, false, c.limit));
        EXPECT_EQ(RowCodes(rows, int(c.in.size()), 0), c.out) << c.in << " limit " << c.limit;
    }
}

TEST(FloatControl, HangingLineRowIsUntouchedAndKeepsThePhase) {
    auto rows = Rows("222222222222", 3);
    rows[size_t(1) * 28 + kHangLineByte] = 1;
    ASSERT_TRUE(BreakLongFloats(fbKnit, rows, 0, 12, 3, false, 3));
    EXPECT_EQ(RowCodes(rows, 12, 0), "322232223222");
    EXPECT_EQ(RowCodes(rows, 12, 1), "222222222222");
    EXPECT_EQ(RowCodes(rows, 12, 2), "232223222322");
}

TEST(FloatControl, ShiftMovesACandidateBelowAPreviousTuckLeft) {
    auto rows = Rows("222222222222", 2);
    ASSERT_TRUE(BreakLongFloats(fbTuck, rows, 1, 12, 2, true, 3));
    EXPECT_EQ(RowCodes(rows, 12, 0), "122212221222");
    // Needle 0 would move outside the row: nothing; 4 and 8 move to 3 and
    // 7; the meeting edge floats (3 + 4) break at the right edge.
    EXPECT_EQ(RowCodes(rows, 12, 1), "222122212221");
}

TEST(FloatControl, ShiftInKnitModeOnlyActsWhenTheLeftNeighbourFloats) {
    std::vector<uint8_t> rows;
    for (const char* codes : {"33331333", "33322222", "33331333", "33332222"}) {
        const auto row = Row(codes);
        rows.insert(rows.end(), row.begin(), row.end());
    }
    ASSERT_TRUE(BreakLongFloats(fbKnit, rows, 1, 8, 4, true, 3));
    // Candidate 4 lies below a tuck and moves to needle 3: it floats in row
    // 1 and knits; in row 3 it knits already, so the move does nothing. The
    // edge floats (0 + 4) break at the right edge in both rows.
    EXPECT_EQ(RowCodes(rows, 8, 1), "33332223");
    EXPECT_EQ(RowCodes(rows, 8, 3), "33332223");
    auto plain = Rows("33332222", 1);
    ASSERT_TRUE(BreakLongFloats(fbKnit, plain, 1, 8, 1, false, 3));
    EXPECT_EQ(RowCodes(plain, 8, 0), "33333222");
}

TEST(FloatControl, BreakFloatWithShiftAvoidsNeighbouringTucks) {
    struct Case { std::string in; int pos; int limit; std::string out; };
    const Case cases[] = {
        {"22222", 2, 3, "22122"},       // a float needle becomes a tuck
        {"21222", 2, 3, "21122"},       // tuck at pos - 1: the new one stands beside it
        {"21212", 2, 3, "21212"},       // both neighbours tuck: nothing
        {"22322", 2, 3, "22322"},       // a knit needle is never changed
        // Right-side twin: q + 1 tucks and the float beyond is long: q + 1
        // misses, q + 2 and q tuck, and the left side's tuck stays.
        {"2121222233", 1, 2, "1112122233"},
    };
    for (const Case& c : cases) {
        auto row = Row(c.in);
        BreakFloat(row.data(), int(c.in.size()), c.pos, true, c.limit);
        EXPECT_EQ(Codes(row.data(), int(c.in.size())), c.out) << c.in << " at " << c.pos;
    }
    auto plain = Row("33133");
    BreakFloat(plain.data(), 5, 2, false, 3);
    EXPECT_EQ(Codes(plain.data(), 5), "33133");
}

TEST(FloatControl, LimitZeroBreaksEveryFloatNeedle) {
    struct Case { int mode; bool shift; int stagger; std::string out; };
    const Case cases[] = {
        {fbKnit, false, 0, "3333133"},
        {fbKnit, true, 2, "3333133"},
        {fbTuck, false, 1, "1311111"},
    };
    for (const Case& c : cases) {
        auto rows = Rows("2322122", 2);
        ASSERT_TRUE(BreakLongFloats(c.mode, rows, c.stagger, 7, 2, c.shift, 0));
        EXPECT_EQ(RowCodes(rows, 7, 0), c.out) << c.mode << c.shift;
        EXPECT_EQ(RowCodes(rows, 7, 1), c.out) << c.mode << c.shift;
    }
}

TEST(FloatControl, NegativeLimitsAreRefusedAndChangeNothing) {
    auto rows = Rows("2222", 1);
    const auto before = rows;
    EXPECT_FALSE(BreakLongFloats(fbKnit, rows, 1, 4, 1, false, -1));
    EXPECT_FALSE(BreakLongFloats(fbTuck, rows, 1, 4, 1, true, -3));
    EXPECT_FALSE(BreakLongFloats(fbKnit, rows, 1, 4, 2, false, 3));   // rows beyond the buffer
    EXPECT_EQ(rows, before);
}

TEST(FloatControl, NothingIsWrittenOutsideTheRow) {
    std::mt19937 rng(7);
    for (int trial = 0; trial < 2000; ++trial) {
        const int w = 1 + int(rng() % 12);
        std::string codes;
        for (int i = 0; i < w; ++i) codes += char('0' + 1 + rng() % 3);
        std::vector<uint8_t> guarded(64, 0xEE);
        const auto row = Row(codes);
        guarded.insert(guarded.begin() + 32, row.begin(), row.end());
        uint8_t* r = guarded.data() + 32;
        const int limit = int(rng() % 5);
        BreakFloat(r, w, int(rng() % (w + 4)) - 2, rng() % 2, limit);
        BreakLongFloats(int(rng() % 2), {r, row.size()}, int(rng() % 3), w, 1, rng() % 2, limit);
        for (int i = 0; i < 32; ++i) ASSERT_EQ(guarded[size_t(i)], 0xEE) << codes;
        for (size_t i = 32 + row.size(); i < guarded.size(); ++i) ASSERT_EQ(guarded[i], 0xEE) << codes;
    }
}

TEST(FloatControl, InsertedRows) {
    struct Case { int type, phase; std::string needles; };
    const Case cases[] = {
        {irKnit, 0, "33333"}, {irKnit1x1, 0, "32323"}, {irKnit1x1, 1, "23232"},
        {irTuck, 1, "11111"}, {irTuck1x1, 0, "12121"}, {7, 0, "00000"},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> buf(kMaxRowBytes, 0xAB);
        MakeInsertedRow(buf, c.phase, 5, c.type);
        EXPECT_EQ(Codes(buf.data(), 5), c.needles) << c.type;
        const std::vector<uint8_t> header(buf.begin(), buf.begin() + 16);
        EXPECT_EQ(header, (std::vector<uint8_t>{0, 9, 10, 3, 0, 0, 0, 0, 1, 2, 0, 0, 0, 0, 0, 0}));
        EXPECT_EQ(buf[kRowHeaderSize + 5], 0);   // the rest of the buffer is cleared
    }
}

} // namespace
} // namespace tav
