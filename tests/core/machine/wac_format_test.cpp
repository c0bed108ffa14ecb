// The WAC reader on files put together byte by byte here.
#include "core/base/byte_buffer.h"
#include "core/base/errors.h"
#include "core/machine/wac_format.h"
#include "support/scripted_ui.h"
#include "support/test_paths.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <sys/stat.h>
#include <fstream>
#include <gtest/gtest.h>

namespace tav {
namespace {

using Bytes = std::vector<uint8_t>;

struct WacFile {
    int rowBytes = 0, drawRows = 0, decompRows = 0, width = 0;
    Bytes codes;
    Bytes bytes() const {
        Bytes f(1024 + codes.size(), 0);
        f[6] = 'S';
        f[7] = 'C';
        PutU16LE(&f[52], uint16_t(rowBytes));
        PutU16LE(&f[512], uint16_t(decompRows));
        PutU16LE(&f[514], uint16_t(drawRows));
        PutU16LE(&f[520], uint16_t(width));
        std::copy(codes.begin(), codes.end(), f.begin() + 1024);
        return f;
    }
};

// The trailer of "WacDesignerForWindows" with its rows and widths.
void AddTrailer(Bytes& f, int drawRows, int drawWidth, int decompWidth, int decompRows) {
    Bytes t(366, 0);
    std::memcpy(t.data(), "WacDesignerForWindows", 21);
    PutU16LE(&t[366 - 287], uint16_t(drawRows));
    PutU16LE(&t[366 - 285], uint16_t(drawWidth));
    PutU16LE(&t[366 - 281], uint16_t(decompWidth));
    PutU16LE(&t[366 - 279], uint16_t(decompRows));
    f.insert(f.end(), t.begin(), t.end());
}

// The colour numbers of the pixel codes 0..9 (the basic colours).
constexpr uint8_t kBasic[10] = {0, 250, 249, 252, 254, 251, 253, 255, 1, 7};

class Wac : public ::testing::Test {
protected:
    void SetUp() override { test::Ui().reset(); }
    std::vector<std::string> Texts() const {
        std::vector<std::string> t;
        for (const test::ShownMsg& m : test::Ui().shown) t.push_back(m.text);
        return t;
    }
    // Reads and expects a refusal with exactly this message.
    void ExpectRefused(const Bytes& f, int mode, const char* text) {
        test::Ui().reset();
        EXPECT_FALSE(ReadWacData(f, mode, false).has_value()) << text;
        ASSERT_EQ(Texts(), std::vector<std::string>{text});
        EXPECT_EQ(test::Ui().last().caption, "提示");
        EXPECT_EQ(test::Ui().last().flags, 64);
        EXPECT_EQ(test::Ui().busyDepth, 0);
    }
};

TEST_F(Wac, OneLongRunFillsAThousandRowsOfOneByte) {
    WacFile w{1, 1000, 0, 1, {30, 3, 232, 5}};
    const std::optional<Bitmap> b = ReadWacData(w.bytes(), kWacDrawing, false);
    ASSERT_TRUE(b.has_value());
    EXPECT_EQ(b->width, 1);
    EXPECT_EQ(b->height, 1000);
    EXPECT_EQ(b->format, PixelFormat::pf8bit);
    EXPECT_EQ(b->colorTable, PaletteColors);
    EXPECT_EQ(b->pixels, Bytes(1000, 251)); // code 5 is yellow
    EXPECT_TRUE(test::Ui().shown.empty());
}

TEST_F(Wac, EveryRunCodeAndTheTwoViews) {
    // R = 6; two drawing rows then two decomposition rows.
    WacFile w{6, 2, 2, 4, {}};
    w.codes = {0, 1, 2, 27, 3, 3,          // row 0: 0 1 2 3 3 3
               28, 3, 4, 5,                // row 1: 4 5 4 5 4 5
               29, 2, 6, 7, 8,             // row 2: 6 7 8 6 7 8
               31, 1, 9, 10, 200, 9, 1, 2, // row 3: 9 10 200 9 1 2
               99, 99};                    // after the last row: not read
    const Bytes f = w.bytes();
    std::optional<Bitmap> b = ReadWacData(f, kWacDrawing, false);
    ASSERT_TRUE(b.has_value());
    EXPECT_EQ(b->width, 4); // cut to the view's width
    EXPECT_EQ(b->pixels, (Bytes{kBasic[0], kBasic[1], kBasic[2], kBasic[3], kBasic[4], kBasic[5], kBasic[4], kBasic[5]}));
    b = ReadWacData(f, kWacDecomposition, false);
    ASSERT_TRUE(b.has_value());
    EXPECT_EQ(b->pixels, (Bytes{kBasic[6], kBasic[7], kBasic[8], kBasic[6], kBasic[9], 10, 200, kBasic[9]}));
    EXPECT_TRUE(test::Ui().shown.empty());
}

TEST_F(Wac, TheTrailerGivesRowsAndWidths) {
    WacFile w{4, 9, 9, 4, {27, 4, 1, 27, 4, 2, 27, 4, 3}};  // header says 9 and 9; the trailer 1 and 2
    Bytes f = w.bytes();
    AddTrailer(f, 1, 3, 2, 2);
    std::optional<Bitmap> b = ReadWacData(f, kWacDrawing, false);
    ASSERT_TRUE(b.has_value());
    EXPECT_EQ(b->width, 3);
    EXPECT_EQ(b->pixels, Bytes(3, kBasic[1]));
    b = ReadWacData(f, kWacDecomposition, false);
    ASSERT_TRUE(b.has_value());
    EXPECT_EQ(b->width, 2);
    EXPECT_EQ(b->pixels, (Bytes{kBasic[2], kBasic[2], kBasic[3], kBasic[3]}));
}

TEST_F(Wac, ChecksOfTheFormatGiveTheirMessages) {
    Bytes notWac(2000, 0);
    ExpectRefused(notWac, kWacDrawing, "文件格式不正确!不是WAC的数据文件");
    ExpectRefused(Bytes{1, 2, 3}, kWacDrawing, "文件格式不正确!不是WAC的数据文件");
    Bytes shortFile = WacFile{1, 1, 0, 1, {}}.bytes();
    shortFile.resize(1023);
    ExpectRefused(shortFile, kWacDrawing, "文件大小不正确!");
    ExpectRefused(WacFile{1, 1, 0, 0, {5}}.bytes(), kWacDrawing, "WAC文件内容错误!");
    ExpectRefused(WacFile{1, 1, 0, 1, {5}}.bytes(), kWacDecomposition, "花型未发现分解图信息!");
    // A view wider than the rows, or a row of no bytes.
    ExpectRefused(WacFile{2, 1, 0, 3, {5, 5}}.bytes(), kWacDrawing, "WAC文件内容错误!");
    ExpectRefused(WacFile{0, 1, 0, 3, {}}.bytes(), kWacDrawing, "WAC文件内容错误!");
    Bytes zeroView = WacFile{2, 1, 1, 2, {5, 5, 5, 5}}.bytes();
    AddTrailer(zeroView, 1, 2, 0, 1);
    ExpectRefused(zeroView, kWacDecomposition, "WAC文件内容错误!");
}

TEST_F(Wac, DataThatDoNotComeOutExactAreIncomplete) {
    const char* incomplete = "数据不完整!文件可能已经破坏!";
    ExpectRefused(WacFile{1, 3, 0, 1, {5, 5}}.bytes(), kWacDrawing, incomplete);        // too short
    ExpectRefused(WacFile{1, 3, 0, 1, {5, 27, 3, 5}}.bytes(), kWacDrawing, incomplete); // a run past the end
    ExpectRefused(WacFile{1, 3, 0, 1, {5, 12, 5, 5}}.bytes(), kWacDrawing, incomplete); // a code of no meaning
    // A code whose bytes the file cuts off is a read error.
    test::Ui().reset();
    EXPECT_THROW(ReadWacData(WacFile{1, 3, 0, 1, {5, 30, 0}}.bytes(), kWacDrawing, false), StreamReadError);
    EXPECT_EQ(test::Ui().busyDepth, 0);
    // Sizes that could not be a pattern are refused before decoding.
    ExpectRefused(WacFile{65535, 65535, 65535, 100, {}}.bytes(), kWacDrawing, "WAC文件的图形太大!每边最多 16384 点.");
    ExpectRefused(WacFile{20000, 1, 0, 20000, {}}.bytes(), kWacDrawing, "WAC文件的图形太大!每边最多 16384 点.");
}

// Twelve decomposition rows: the yarn codes 2, 3, 4 each in their own row
// of every group of three, 8 and 9 around them.
Bytes Decomposition(int rows) {
    WacFile w{4, 0, rows, 3, {}};
    for (int r = 0; r < rows; ++r) {
        const uint8_t yarn = uint8_t(2 + r % 3);
        // Yarn at column r % 3, and at column 2 in the group's first row.
        for (int x = 0; x < 4; ++x) w.codes.push_back(x == r % 3 || (x == 2 && r % 3 == 0) ? yarn : uint8_t(x == 3 ? 2 : 8));
    }
    return w.bytes();
}

TEST_F(Wac, NoDrawingAsksAndMergesTheDecompositionOnOk) {
    test::Ui().answer(ID_OK);
    std::optional<Bitmap> b = ReadWacData(Decomposition(12), kWacDrawing, false);
    ASSERT_EQ(Texts(), std::vector<std::string>{"花型中未发现绘图数据!是否导入分解图？"});
    EXPECT_EQ(test::Ui().last().flags, 65);
    ASSERT_TRUE(b.has_value());
    ASSERT_EQ(b->height, 4);
    ASSERT_EQ(b->width, 3);
    // Row 0 of a group gives yarn 2 at columns 0 and 2; row 1 yarn 3 at
    // column 1; row 2 yarn 4 at column 2, where row 0 won already.
    for (int y = 0; y < 4; ++y) EXPECT_EQ(Bytes(b->row(y), b->row(y) + 3), (Bytes{kBasic[2], kBasic[3], kBasic[2]})) << y;

    test::Ui().reset();
    test::Ui().answer(ID_CANCEL);
    EXPECT_FALSE(ReadWacData(Decomposition(12), kWacDrawing, false).has_value());
    EXPECT_EQ(test::Ui().shown.size(), 1u);

    test::Ui().reset();
    test::Ui().answer(ID_OK);
    EXPECT_FALSE(ReadWacData(Decomposition(13), kWacDrawing, false).has_value());
    EXPECT_EQ(Texts().back(), "数据不完整!文件可能已经破坏!");

    // Without merging the rows stay as they are.
    test::Ui().reset();
    b = ReadWacData(Decomposition(13), kWacDecomposition, false);
    ASSERT_TRUE(b.has_value());
    EXPECT_EQ(b->height, 13);
}

TEST_F(Wac, FilesOnDisk) {
    test::TempDir dir;
    const std::string path = dir.file("a.wac");
    const Bytes f = WacFile{1, 2, 0, 1, {0, 7}}.bytes();
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(f.data()), std::streamsize(f.size()));
    EXPECT_TRUE(IsWacFile(path));
    const std::optional<Bitmap> b = ReadWacFile(path, kWacDrawing, false);
    ASSERT_TRUE(b.has_value());
    EXPECT_EQ(b->pixels, (Bytes{0, 255}));
    const std::string small = dir.file("small");
    std::ofstream(small) << "123456S";
    EXPECT_FALSE(IsWacFile(small));
    EXPECT_THROW(IsWacFile(dir.file("missing")), FileError);
    EXPECT_THROW(ReadWacFile(dir.file("missing"), kWacDrawing, false), FileError);
}

// The mark is checked first and the size against the 1 GiB a WAC file can
// have before the file is read (sparse files: nothing of them is on the
// disk); what is no regular file is refused before anything is read.
TEST_F(Wac, FilesAreJudgedBeforeTheyAreRead) {
    test::TempDir dir;
    const uint64_t past = (uint64_t(1) << 30) + 1;
    const std::string other = dir.file("other.bin");
    std::ofstream(other, std::ios::binary) << "not a pattern file";
    std::filesystem::resize_file(other, past);
    EXPECT_FALSE(ReadWacFile(other, kWacDrawing, false));
    EXPECT_EQ(Texts(), std::vector<std::string>{kMsgWacNotWac});

    test::Ui().reset();
    const std::string marked = dir.file("marked.wac");
    const Bytes f = WacFile{1, 2, 0, 1, {0, 7}}.bytes();
    std::ofstream(marked, std::ios::binary).write(reinterpret_cast<const char*>(f.data()), std::streamsize(f.size()));
    std::filesystem::resize_file(marked, past);
    EXPECT_FALSE(ReadWacFile(marked, kWacDrawing, false));
    EXPECT_EQ(Texts(), std::vector<std::string>{kMsgWacBadSize});

    // A marked file of 100 MiB whose header has two rows of one byte: far
    // more than its rows can need, refused before it is read; held in
    // memory, a file one byte past its bound is refused too.
    test::Ui().reset();
    std::filesystem::resize_file(marked, uint64_t(100) << 20);
    EXPECT_FALSE(ReadWacFile(marked, kWacDrawing, false));
    EXPECT_EQ(Texts(), std::vector<std::string>{kMsgWacBadSize});
    Bytes padded = f;
    padded.resize(1024 + 3 * 2 + 366 + 64 * 1024);
    test::Ui().reset();
    EXPECT_TRUE(ReadWacData(padded, kWacDrawing, false).has_value());
    EXPECT_TRUE(Texts().empty());
    padded.push_back(0);
    ExpectRefused(padded, kWacDrawing, kMsgWacBadSize);

    test::Ui().reset();
    const std::string fifo = dir.file("pipe.wac");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const std::string zero = dir.file("zero.wac");
    std::filesystem::create_symlink("/dev/zero", zero);
    for (const std::string& path : {fifo, zero}) {
        EXPECT_THROW(IsWacFile(path), FileError) << path;
        EXPECT_THROW(ReadWacFile(path, kWacDrawing, false), FileError) << path;
    }
    EXPECT_TRUE(Texts().empty());
}

// The bytes this process has read from files so far (the kernel's count
// of what read calls handed over).
uint64_t BytesReadSoFar() {
    std::ifstream io("/proc/self/io");
    std::string key;
    uint64_t value = 0;
    while (io >> key >> value)
        if (key == "rchar:") return value;
    return 0;
}

// Headers that claim the most a WAC file can hold, in a sparse file of
// 900 MiB that its rows could need: each refusal the header decides comes
// after the header and the trailer alone were read, also the question of
// a file without a drawing answered with Cancel.
TEST_F(Wac, EveryRefusalTheHeaderDecidesComesBeforeTheFileIsRead) {
    if (!std::filesystem::exists("/proc/self/io")) GTEST_SKIP() << "the system counts no bytes read";
    struct Case {
        const char* what;
        int rowBytes, drawRows, decompRows, width;
        int mode;
        const char* text;
    };
    const std::vector<Case> cases = {
        {"the most of everything", 65535, 65535, 65535, 16384, kWacDrawing, kMsgWacTooLarge},
        {"more rows than a pattern has", 8192, 65535, 0, 8192, kWacDrawing, kMsgWacTooLarge},
        {"more decomposition rows than a pattern has", 8192, 1, 65535, 8192, kWacDecomposition, kMsgWacTooLarge},
        {"no pattern data", 65535, 65535, 65535, 0, kWacDrawing, kMsgWacBadContent},
        {"wider than its rows", 20000, 65535, 65535, 20001, kWacDrawing, kMsgWacBadContent},
        {"no decomposition", 65535, 65535, 0, 16384, kWacDecomposition, kMsgWacNoDecomposition},
        {"no drawing, and Cancel", 65535, 0, 65535, 16384, kWacDrawing, kMsgWacNoDrawing},
    };
    test::TempDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string path = dir.file("claims.wac");
        const Bytes f = WacFile{c.rowBytes, c.drawRows, c.decompRows, c.width, {}}.bytes();
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(f.data()), std::streamsize(f.size()));
        std::filesystem::resize_file(path, uint64_t(900) << 20);
        test::Ui().reset();
        test::Ui().answer(ID_CANCEL);
        const uint64_t before = BytesReadSoFar();
        EXPECT_FALSE(ReadWacFile(path, c.mode, false).has_value());
        EXPECT_LT(BytesReadSoFar() - before, uint64_t(64) << 10);
        EXPECT_EQ(Texts(), std::vector<std::string>{c.text});
        EXPECT_EQ(test::Ui().busyDepth, 0);
    }
}

} // namespace
} // namespace tav
