#include "core/machine/yarn_analysis.h"

#include "mvk_test_files.h"
#include "support/scripted_ui.h"

#include <gtest/gtest.h>

namespace tav {
namespace {

using Lines = std::vector<std::string>;

struct Row {
    uint8_t finger;
    uint8_t group = 10;
};

// A layout-1 file of pass rows two needles wide with the given finger
// bytes and group bytes; header byte 12 = colorCount.
std::vector<uint8_t> File(const std::vector<Row>& rows, uint8_t colorCount = 0, bool compressed = true) {
    std::vector<uint8_t> data;
    for (const Row& r : rows) {
        std::vector<uint8_t> row(18, 0);
        row[0] = r.finger;
        row[1] = 20;
        row[2] = r.group;
        row[16] = row[17] = 3;
        data.insert(data.end(), row.begin(), row.end());
    }
    const std::vector<uint8_t> block = compressed ? test::Compressed(data) : data;
    TMvkHeader h;
    h.width = 2;
    h.rows = uint16_t(rows.size());
    h.colorCount = colorCount;
    h.compressed = compressed ? 1 : 0;
    h.crc = test::Crc(data);
    h.dataOffset = 64;
    h.storedSize = uint32_t(block.size());
    std::vector<uint8_t> file(64);
    h.writeTo(file.data());
    file.insert(file.end(), block.begin(), block.end());
    return file;
}

Lines Report(const Lines& feeders) {
    Lines l = {"最优排纱列表:",
               "使用模数: " + std::to_string(feeders.size()),
               "",
               "",
               "手指<->纱线对应表: ",
               "+------------+",
               "纱钱分配表",
               "--------+---------------------------------------------+",
               "手指编号|  使用颜色列表                               |",
               "--------+---------------------------------------------+",
               "",
               "--------+-[A]---[B]---[C]---[D]---[E]---[F]---[G]---[H]"};
    l.insert(l.end(), feeders.begin(), feeders.end());
    l.push_back("--------+---------------------------------+");
    return l;
}

class YarnAnalysis : public ::testing::Test {
protected:
    void SetUp() override { test::Ui().reset(); }
};

TEST_F(YarnAnalysis, MostFeedersWithinTheFingers) {
    // Pairs (0, 1) and (2, 3): only rows 0 and 2 are looked at.
    const std::vector<uint8_t> f = File({{1}, {64}, {2}, {128}});
    // Three feeders would each meet both codes; two meet one each.
    EXPECT_EQ(AnalyseYarnArrangement(f, 3, 1), Report({"[No. 1] |  1     ", "[No. 2] |  2     "}));
    EXPECT_EQ(AnalyseYarnArrangement(f, 3, 2),
              Report({"[No. 1] |  1     2     ", "[No. 2] |  1     2     ", "[No. 3] |  1     2     "}));
    EXPECT_TRUE(test::Ui().shown.empty());
}

TEST_F(YarnAnalysis, CodesAreListedAscendingWithTheirFingerNumbers) {
    const std::vector<uint8_t> f = File({{128}, {0}, {16}, {0}, {4}, {0}, {3}, {0}});
    // Code 3 (fingers A and B) has no number: a blank.
    EXPECT_EQ(AnalyseYarnArrangement(f, 1, 4), Report({"[No. 1] |   " "     " "3     5     8     "}));
}

TEST_F(YarnAnalysis, HangingLineFeedersNameTheirUnnamedCodes) {
    EXPECT_EQ(AnalyseYarnArrangement(File({{0, 1}, {0}}), 1, 1), Report({"[No. 1] |  吊线     "}));
    EXPECT_EQ(AnalyseYarnArrangement(File({{0, 10}, {0}}), 1, 1), Report({"[No. 1] |   " "     "}));
    EXPECT_EQ(AnalyseYarnArrangement(File({{5, 1}, {0}}), 1, 1), Report({"[No. 1] |  吊线     "}));
}

TEST_F(YarnAnalysis, NoAnswerWhenNoFeederCountServes) {
    const Lines none = {"此花型无法排!"};
    const std::vector<uint8_t> f = File({{1}, {0}, {2}, {0}});
    EXPECT_EQ(AnalyseYarnArrangement(f, 3, 0), none);   // no finger: no answer
    EXPECT_EQ(AnalyseYarnArrangement(File({{1}, {0}}, 3), 3, 4), none);   // F not above byte 12
    EXPECT_EQ(AnalyseYarnArrangement(File({{1}, {0}}, 3), 4, 4), Report({"[No. 1] |  1     ", "[No. 2] |  1     ",
                                                                        "[No. 3] |  1     ", "[No. 4] |  1     "}));
    // Without pass rows (stored uncompressed: an empty compressed block does
    // not inflate) every feeder count serves, even without fingers.
    EXPECT_EQ(AnalyseYarnArrangement(File({}, 0, false), 2, 0), Report({"[No. 1] |  ", "[No. 2] |  "}));
}

TEST_F(YarnAnalysis, OddRowCountLeavesTheLastRowOut) {
    // R = 5: pairs (0, 1), (2, 3); row 4 belongs to no pair.
    EXPECT_EQ(AnalyseYarnArrangement(File({{1}, {0}, {1}, {0}, {2}}), 1, 1), Report({"[No. 1] |  1     "}));
}

TEST_F(YarnAnalysis, FeedersSeeEveryRowOfTheirResidueClass) {
    // P = 6 pairs, M = 4 feeders: feeder k meets pairs k, k + 4, ... mod 6,
    // that is pairs 0, 2, 4 (feeders 1 and 3) or 1, 3, 5 (feeders 2 and 4).
    std::vector<Row> rows;
    const uint8_t codes[6] = {1, 2, 4, 8, 16, 32};
    for (uint8_t c : codes) rows.insert(rows.end(), {{c}, {0}});
    EXPECT_EQ(AnalyseYarnArrangement(File(rows), 4, 3),
              Report({"[No. 1] |  1     3     5     ", "[No. 2] |  2     4     6     ",
                      "[No. 3] |  1     3     5     ", "[No. 4] |  2     4     6     "}));
    // R = 13 (odd), P = 6, M = 13: L = 13, so each feeder meets one pair.
    rows.push_back({0});
    Lines feeders;
    for (int k = 0; k < 13; ++k) {
        char no[8];
        std::snprintf(no, sizeof no, "%2d", k + 1);
        feeders.push_back(std::string("[No.") + no + "] |  " + std::to_string(k % 6 + 1) + "     ");
    }
    EXPECT_EQ(AnalyseYarnArrangement(File(rows), 13, 1), Report(feeders));
}

TEST_F(YarnAnalysis, FeederAndFingerCountsOutsideTheirRangeAreRefused) {
    const std::vector<uint8_t> f = File({{1}, {0}});
    EXPECT_FALSE(AnalyseYarnArrangement(f, 0, 4));
    ASSERT_EQ(test::Ui().shown.size(), 1u);
    EXPECT_EQ(test::Ui().last().text, "请输入正确的路数!");
    EXPECT_EQ(test::Ui().last().caption, "提示");
    EXPECT_EQ(test::Ui().last().flags, 32);
    for (auto [feeders, fingers] : {std::pair{258, 4}, {-1, 4}, {72, 17}, {72, -1}}) {
        test::Ui().reset();
        EXPECT_FALSE(AnalyseYarnArrangement(f, feeders, fingers)) << feeders << " " << fingers;
        EXPECT_EQ(test::Ui().shown.size(), 1u);
    }
    EXPECT_TRUE(AnalyseYarnArrangement(f, 257, 16));
}

TEST_F(YarnAnalysis, DamagedRowsStopSilently) {
    std::vector<uint8_t> f = File({{1}, {0}, {2}, {0}});
    f[15] ^= 1;   // the CRC
    EXPECT_FALSE(AnalyseYarnArrangement(f, 4, 4));
    std::vector<uint8_t> cut = File({{1}, {0}, {2}, {0}});
    cut.resize(cut.size() - 3);
    EXPECT_FALSE(AnalyseYarnArrangement(cut, 4, 4));
    std::vector<uint8_t> plain = File({{1}, {0}, {2}, {0}}, 0, false);
    EXPECT_TRUE(AnalyseYarnArrangement(plain, 4, 4));
    plain.pop_back();
    EXPECT_FALSE(AnalyseYarnArrangement(plain, 4, 4));
    // Fewer rows than the header says.
    std::vector<uint8_t> few = File({{1}, {0}});
    few[8] = 9;
    EXPECT_FALSE(AnalyseYarnArrangement(few, 4, 4));
    EXPECT_FALSE(AnalyseYarnArrangement(std::vector<uint8_t>(10, 0), 4, 4));
    EXPECT_TRUE(test::Ui().shown.empty());
}

TEST_F(YarnAnalysis, LayoutTwoFilesAreReadThroughTheSameHeaderFields) {
    test::FileSpec spec;   // every row finger A, colour count 4
    const std::vector<uint8_t> f = test::MakeFile(spec);
    EXPECT_EQ(AnalyseYarnArrangement(f, 4, 1), (Lines{"此花型无法排!"}));
    const std::optional<Lines> five = AnalyseYarnArrangement(f, 5, 1);
    ASSERT_TRUE(five);
    EXPECT_EQ((*five)[1], "使用模数: 5");
}

} // namespace
} // namespace tav
