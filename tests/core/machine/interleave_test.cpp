#include "core/machine/interleave.h"

#include "core/pattern/pattern_stream.h"

#include <gtest/gtest.h>

namespace tav {
namespace {

TInterleaveSide Side(int rows, std::vector<bool> lastPass = {}) {
    TInterleaveSide s;
    s.rows = rows;
    s.lastPass = lastPass.empty() ? std::vector<bool>(size_t(rows), true) : lastPass;
    return s;
}

// The plan as text: "F0 B0 I1 ...".
std::string Plan(const TInterleaveSide& f, const TInterleaveSide& b, const TExportOptions& o) {
    std::vector<TInterleaveStep> plan;
    const std::string refusal = PlanInterleave(f, b, o, plan);
    if (!refusal.empty()) return "refused: " + refusal;
    std::string s;
    for (const TInterleaveStep& step : plan) {
        if (!s.empty()) s += ' ';
        s += "FBI"[step.kind];
        s += std::to_string(step.index);
    }
    return s;
}

TExportOptions Mode(int mode, int order, int fr = 2, int bk = 2) {
    TExportOptions o;
    o.doubleFaced = true;
    o.doubleMode = mode;
    o.doubleOrder = order;
    o.frCount = fr;
    o.bkCount = bk;
    return o;
}

TEST(Interleave, TurnOrders) {
    struct Case { TExportOptions o; int back; std::string plan; };
    const Case cases[] = {
        {Mode(2, 0), 3, "F0 B0 F1 B1 F2 B2 F3 B0"},
        {Mode(2, 1), 3, "B0 F0 B1 F1 B2 F2 B0 F3"},
        {Mode(3, 0, 2, 1), 3, "F0 F1 B0 F2 F3 B1 B2 B0"},
        {Mode(3, 0, 2, 0), 3, "F0 F1 F2 F3"},
        {Mode(3, 0, 0, 2), 3, "B0 B1 B2 B0"},
        {Mode(2, 1), 0, "F0 F1 F2 F3"},   // no back rows: the front alone
    };
    for (const Case& c : cases) EXPECT_EQ(Plan(Side(4), Side(c.back), c.o), c.plan);
}

TEST(Interleave, ModeOneAlternatesByPatternRows) {
    // Front rows of two passes each, back rows of one pass.
    const TInterleaveSide front = Side(4, {false, true, false, true});
    EXPECT_EQ(Plan(front, Side(2), Mode(1, 0)), "F0 F1 B0 F2 F3 B1 B0 B1");
    // A back that never ends a pattern row would keep its turn for ever.
    EXPECT_EQ(Plan(front, Side(2, {false, false}), Mode(1, 0)).rfind("refused: ", 0), 0u);
    // A front that never ends one keeps its turn only until it is used up.
    EXPECT_EQ(Plan(Side(2, {false, false}), Side(1), Mode(1, 0)), "F0 F1 B0 B0");
    // Once the front is used up, a back that never ends a pattern row goes
    // on until it took as many rows as the front: the section ends.
    EXPECT_EQ(Plan(Side(3, {false, false, false}), Side(1, {false}), Mode(1, 0)), "F0 F1 F2 B0 B0 B0");
    // Beginning with the back, such a back would keep the turn for ever.
    EXPECT_EQ(Plan(Side(3, {false, false, false}), Side(1, {false}), Mode(1, 1)).rfind("refused: ", 0), 0u);
    // A back whose second row ends a pattern row hands the turn over there.
    EXPECT_EQ(Plan(Side(2), Side(3, {false, true, false}), Mode(1, 1)), "B0 B1 F0 B2 B0 B1 F1");
}

TEST(Interleave, NegativeModeThreeCountsAlternateByPatternRows) {
    const TInterleaveSide front = Side(4, {false, true, false, true});
    // A negative count runs its side's turn to the end of a pattern row, as
    // 模式1 does, and the other side keeps its count.
    EXPECT_EQ(Plan(front, Side(3), Mode(3, 0, -1, 1)), "F0 F1 B0 F2 F3 B1 B2 B0");
    EXPECT_EQ(Plan(front, Side(3), Mode(3, 0, 1, -2)), "F0 B0 F1 B1 F2 B2 F3 B0");
    EXPECT_EQ(Plan(front, Side(2), Mode(3, 0, -1, -1)), Plan(front, Side(2), Mode(1, 0)));
    // 正面 0 with a negative back count leaves the front out.
    EXPECT_EQ(Plan(front, Side(3), Mode(3, 0, 0, -1)), "B0 B1 B2 B0");
}

TEST(Interleave, FixedRowsBeforeTheFirstRowAndAfterEveryInterval) {
    TExportOptions o = Mode(2, 0);
    o.insertRows = true;
    o.insertOffset = 0;
    o.insertSpace = 4;
    EXPECT_EQ(Plan(Side(4), Side(3), o), "I0 F0 B0 F1 B1 I1 F2 B2 F3 B0");
    o.insertOffset = 2;
    EXPECT_EQ(Plan(Side(4), Side(3), o), "F0 B0 I0 F1 B1 F2 B2 I1 F3 B0");
    // A start below 0 starts at once.
    o.insertOffset = -3;
    EXPECT_EQ(Plan(Side(4), Side(3), o), "I0 F0 B0 F1 B1 I1 F2 B2 F3 B0");
    // An interval of 0 (or below) means no fixed rows.
    for (int space : {0, -1}) {
        o.insertSpace = space;
        EXPECT_EQ(Plan(Side(4), Side(3), o), "F0 B0 F1 B1 F2 B2 F3 B0") << space;
    }
}

TEST(Interleave, MoreThan65535RowsAreRefused) {
    const std::string plan = Plan(Side(40000), Side(3), Mode(2, 0));
    EXPECT_EQ(plan.rfind("refused: ", 0), 0u);
}

TEST(Interleave, BackRowsAreRepeatedOrCutToTheFrontWidth) {
    const int bw = 12;
    std::vector<uint8_t> back(size_t(2) * (bw + kRowHeaderSize));
    for (int r = 0; r < 2; ++r)
        for (int i = 0; i < bw; ++i) back[size_t(r) * (bw + 16) + 16 + size_t(i)] = uint8_t(r * 100 + i);
    back[3] = 0x08 | 0x02;   // flags of row 0
    std::vector<uint8_t> out(30 + kRowHeaderSize);
    LoadBackRow(back, bw, 2, 30, false, out);   // row 2 of 2: row 0 again
    for (int i = 0; i < 30; ++i) EXPECT_EQ(out[16 + size_t(i)], i < 24 ? i % 12 : i - 24);
    EXPECT_EQ(GetU16LE(out.data() + 3), 0x08 | 0x01);
    LoadBackRow(back, bw, 1, 5, true, out);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(out[16 + size_t(i)], 100 + i);
    EXPECT_EQ(GetU16LE(out.data() + 3), 0x03);
}

} // namespace
} // namespace tav
