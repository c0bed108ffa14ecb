#include "core/machine/mvz_format.h"

#include "core/base/errors.h"
#include "core/base/file_io.h"
#include "support/test_paths.h"

#include <filesystem>
#include <fstream>
#include <sys/stat.h>
#include <gtest/gtest.h>

namespace tav {
namespace {

// The file of twelve decomposed rows with the one record (3, "3AB"),
// written out byte by byte.
const std::vector<uint8_t> kExample = {0x55, 0x00, 0x01, 0x00, 0x00, 0x00, 0x0C, 0x00, 0x01, 0x00, 0x00, 0x18,
                                       0xB6, 0x00, 0x03, 0xB6, 0x03, 0x33, 0x41, 0x42, 0xFF, 0xFF, 0x55, 0xAA};

// The stripe colours of a picture read back, top down, one per row.
std::vector<TColor> RowColors(const Bitmap& b) {
    std::vector<TColor> out;
    for (int y = 0; y < b.height; ++y) {
        for (int x = 1; x < b.width; ++x) EXPECT_EQ(b.pixel(x, y), b.pixel(0, y)) << "row " << y;
        out.push_back(b.pixel(0, y));
    }
    return out;
}

constexpr TColor kBlack = 0x000000, kB = MakeColor(0x80, 0, 0), kC = MakeColor(0, 0x80, 0);

TEST(MvzFormat, FingerTextsOfMasks) {
    const std::pair<int, const char*> cases[] = {{0, ""}, {1, "A"}, {2, "B"}, {5, "/AC/"}, {128, "H"}, {255, "/ABCDEFGH/"}};
    for (auto [mask, text] : cases) EXPECT_EQ(FingerMaskToText(uint8_t(mask)), text) << mask;
}

TEST(MvzFormat, ByteSumIsTheSumModulo256) {
    EXPECT_EQ(ByteSum("abc"), 38);
    EXPECT_EQ(ByteSum(""), 0);
    EXPECT_EQ(ByteSum("3AB"), 0xB6);
}

TEST(MvzFormat, ParseYarnRunSplitsCountAndLetters) {
    struct Case { const char* text; int count; const char* letters; bool complete; size_t next; } cases[] = {
        {"3A", 3, "A", true, 2},      {"B3A", 1, "B", true, 1},   {"2/AC/B", 2, "AC", true, 5},
        {"0C", 1, "C", true, 2},      {"/AB", 1, "AB", false, 3}, {"12", 12, "", false, 2},
        {"99999999999A", 65536, "A", true, 12},
    };
    for (const Case& c : cases) {
        const TYarnRunText r = ParseYarnRun(c.text);
        EXPECT_EQ(r.count, c.count) << c.text;
        EXPECT_EQ(r.letters, c.letters) << c.text;
        EXPECT_EQ(r.complete, c.complete) << c.text;
        EXPECT_EQ(r.next, c.next) << c.text;
    }
}

TEST(MvzFormat, FingerTextColorIsTheXorOfPaletteColors) {
    EXPECT_EQ(FingerTextColor("A"), kBlack);
    EXPECT_EQ(FingerTextColor("B"), kB);
    EXPECT_EQ(FingerTextColor("BC"), MakeColor(0x80, 0x80, 0));
    EXPECT_EQ(FingerTextColor("H"), MakeColor(0xC0, 0xC0, 0xC0));
    EXPECT_EQ(FingerTextColor("B?"), kB);   // other characters change nothing
}

TEST(MvzFormat, RunsOfFingerBytes) {
    const std::vector<uint8_t> a = {1, 1, 1, 2};
    const auto runs = BuildYarnRuns(a);
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_EQ(runs[0].runText(), "3A");
    EXPECT_EQ(runs[1].runText(), "B");
    EXPECT_EQ(BuildYarnRuns(std::vector<uint8_t>{5, 5})[0].runText(), "2/AC/");
    // A row without fingers separates two runs of A and is in none.
    const auto split = BuildYarnRuns(std::vector<uint8_t>{1, 0, 1});
    ASSERT_EQ(split.size(), 2u);
    EXPECT_EQ(split[0].runText(), "A");
    EXPECT_EQ(split[1].runText(), "A");
    EXPECT_TRUE(BuildYarnRuns(std::vector<uint8_t>{0, 0}).empty());
}

std::vector<TZyjEntry> Runs(std::initializer_list<std::pair<int, const char*>> list) {
    std::vector<TZyjEntry> out;
    for (auto [count, text] : list) out.push_back({count, text});
    return out;
}

TEST(MvzFormat, RepeatsCompressGreedilyWithTheShortestPatternAmongEquals) {
    const auto records = CompressYarnRuns(Runs({{3, "A"}, {1, "B"}, {3, "A"}, {1, "B"}, {3, "A"}, {1, "B"}, {1, "C"}}), 8);
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].repeat, 3);
    EXPECT_EQ(records[0].text, "3AB");
    EXPECT_EQ(records[1].repeat, 1);
    EXPECT_EQ(records[1].text, "C");
    // The two-run pattern repeats twice, the one-run one once.
    const auto same = CompressYarnRuns(Runs({{1, "A"}, {2, "B"}, {1, "A"}, {2, "B"}}), 8);
    ASSERT_EQ(same.size(), 1u);
    EXPECT_EQ(same[0].repeat, 2);
    EXPECT_EQ(same[0].text, "A2B");
    // A threshold of 1 only repeats single runs.
    const auto one = CompressYarnRuns(Runs({{1, "A"}, {2, "B"}, {1, "A"}, {2, "B"}}), 1);
    ASSERT_EQ(one.size(), 4u);
    EXPECT_EQ(one[3].text, "2B");
}

TEST(MvzFormat, TextForm) {
    const std::vector<TYarnRecord> records = {{3, "3AB"}, {1, "C"}};
    const std::vector<std::string> expected = {"3{3AB}", "C", "总模数: 13", "总行数: 2"};
    EXPECT_EQ(YarnChangeText(records, 13), expected);
    const std::vector<std::string> none = {"总模数: 4", "总行数: 0"};
    EXPECT_EQ(YarnChangeText({}, 4), none);
}

TEST(MvzFormat, BinaryFileOfTheWorkedExample) {
    EXPECT_EQ(WriteMvzData({{3, "3AB"}}, 12, true), kExample);
}

TEST(MvzFormat, FileWithoutRecordsIsHeaderAndTrailer) {
    const std::vector<uint8_t> expected = {0x55, 0, 1, 0, 0, 0, 5, 0, 0, 0, 0, 17, 0, 0xFF, 0xFF, 0x55, 0xAA};
    EXPECT_EQ(WriteMvzData({}, 5, true), expected);
}

TEST(MvzFormat, ReadsTheWorkedExampleAsStripes) {
    const std::optional<Bitmap> b = ReadMvzData(kExample);
    ASSERT_TRUE(b);
    EXPECT_EQ(b->width, 10);
    EXPECT_EQ(b->height, 12);
    std::vector<TColor> expected;
    for (int k = 0; k < 3; ++k) expected.insert(expected.end(), {kBlack, kBlack, kBlack, kB});
    EXPECT_EQ(RowColors(*b), expected);
}

TEST(MvzFormat, LittleEndianFileReadsTheSame) {
    const std::vector<uint8_t> le = WriteMvzData({{3, "3AB"}}, 12, false);
    const std::vector<uint8_t> expected = {0x55, 0x00, 0x00, 0x0C, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x18, 0x00,
                                           0xB6, 0x03, 0x00, 0xB6, 0x03, 0x33, 0x41, 0x42, 0xFF, 0xFF, 0x55, 0xAA};
    EXPECT_EQ(le, expected);
    const std::optional<Bitmap> a = ReadMvzData(le), b = ReadMvzData(kExample);
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->pixels, b->pixels);
}

TEST(MvzFormat, ReaderRefusesDamagedFiles) {
    const auto with = [](size_t at, uint8_t v) {
        std::vector<uint8_t> f = kExample;
        f[at] = v;
        return f;
    };
    std::vector<uint8_t> longer = kExample;
    longer.push_back(0);
    const std::vector<std::vector<uint8_t>> bad = {
        with(0, 0x56),                                  // not a yarn-change file
        with(18, 0x43),                                 // a text byte changed: its checksum fails
        with(12, 0xB7),                                 // the checksum sum
        longer,                                         // size differs from the length field
        with(6, 0x00),                                  // no rows
        with(4, 0x01),                                  // 65548 rows: more than a decomposition has
        with(16, 0x09),                                 // the text runs past the end of the file
        with(8, 0x02),                                  // a second record past the end
        std::vector<uint8_t>(kExample.begin(), kExample.begin() + 12),
    };
    for (size_t i = 0; i < bad.size(); ++i) EXPECT_FALSE(ReadMvzData(bad[i])) << i;
}

TEST(MvzFormat, StripesPastTheLastRowAreNotDrawn) {
    // Four rows, but the record says 100 repeats of 70 rows of B then A.
    const std::vector<uint8_t> f = WriteMvzData({{100, "70BA"}, {65535, "/BC/"}}, 4, true);
    const std::optional<Bitmap> b = ReadMvzData(f);
    ASSERT_TRUE(b);
    EXPECT_EQ(RowColors(*b), std::vector<TColor>(4, kB));
}

TEST(MvzFormat, UnfinishedLastRunIsNotDrawn) {
    const std::vector<uint8_t> f = WriteMvzData({{1, "2C3"}, {1, "B/AB"}}, 5, true);
    const std::optional<Bitmap> b = ReadMvzData(f);
    ASSERT_TRUE(b);
    // 2C, then B; the run "3" without letters and the open "/AB" draw
    // nothing, so the last two rows stay as made (colour 0, black).
    EXPECT_EQ(RowColors(*b), (std::vector<TColor>{kC, kC, kB, kBlack, kBlack}));
}

TEST(MvzFormat, WriterRefusesWhatTheLengthFieldsCannotHold) {
    EXPECT_THROW(WriteMvzData({{1, std::string(256, 'A')}}, 1, true), LimitError);
    EXPECT_NO_THROW(WriteMvzData({{1, std::string(255, 'A')}}, 1, true));
    EXPECT_THROW(WriteMvzData({{65536, "A"}}, 1, true), LimitError);
    // 263 records of 250 bytes: the file would pass 65535 bytes.
    std::vector<TYarnRecord> many(263, TYarnRecord{1, std::string(246, 'A')});
    EXPECT_THROW(WriteMvzData(many, 1, true), LimitError);
    many.resize(262);
    EXPECT_EQ(WriteMvzData(many, 1, true).size(), 262u * 250 + 17);
    EXPECT_THROW(CompressYarnRuns(Runs({{1, "A"}}), 0), LimitError);
    EXPECT_THROW(CompressYarnRuns(Runs({{1, "A"}}), -1), LimitError);
}

TEST(MvzFormat, CompressionRefusesARecordOver255Bytes) {
    std::vector<TZyjEntry> runs;
    for (int i = 0; i < 40; ++i) runs.push_back({1, "/ABCDEFGH/"}); // equal runs: one pattern of one run
    EXPECT_EQ(CompressYarnRuns(runs, 8).size(), 1u);
    runs.clear();
    // 30 different runs of 10 letters each, no repeats: the best pattern of
    // the first index is the one-run pattern, so nothing is long.
    for (int i = 0; i < 30; ++i) runs.push_back({2 + i, "/ABCDEFGH/"});
    EXPECT_EQ(CompressYarnRuns(runs, 30).size(), 30u);
    // Twice the same group of 26 runs of 12 bytes: one record of 312 bytes.
    runs.clear();
    for (int k = 0; k < 2; ++k)
        for (int i = 0; i < 26; ++i) runs.push_back({10 + i, "/ABCDEFGH/"});
    EXPECT_THROW(CompressYarnRuns(runs, 26), LimitError);
}

TEST(MvzFormat, ReadMvzFileReadsFromDiskAndSkipsHugeFiles) {
    test::TempDir dir;
    const std::string path = dir.file("a.mvz");
    WriteFileAtomic(path, kExample);
    ASSERT_TRUE(ReadMvzFile(path));
    {
        std::ofstream out(dir.file("big.mvz"), std::ios::binary);
        out.write(reinterpret_cast<const char*>(kExample.data()), std::streamsize(kExample.size()));
        out << std::string(70000, 'x');
    }
    EXPECT_FALSE(ReadMvzFile(dir.file("big.mvz")));
    EXPECT_THROW(ReadMvzFile(dir.file("missing.mvz")), FileError);
}

// A name that leads to no regular file (a link to /dev/zero, a FIFO
// nothing writes to) is refused before anything is read: no endless read,
// no wait.
TEST(MvzFormat, ReadMvzFileRefusesWhatIsNoRegularFile) {
    test::TempDir dir;
    const std::string zero = dir.file("zero.mvz");
    std::filesystem::create_symlink("/dev/zero", zero);
    const std::string fifo = dir.file("pipe.mvz");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    for (const std::string& path : {zero, fifo}) EXPECT_THROW(ReadMvzFile(path), FileError) << path;
}

} // namespace
} // namespace tav
