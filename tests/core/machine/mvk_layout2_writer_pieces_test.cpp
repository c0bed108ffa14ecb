// Machine-size sections: pass rows compressed in pieces on several threads
// while the next rows are made, and what happens when that cannot start.
#include "core/machine/mvk_layout2_writer.h"

#include "core/base/byte_buffer.h"
#include "core/base/file_io.h"
#include "core/base/parallel_work.h"
#include "core/codec/crc16.h"
#include "machine_fixture.h"
#include "support/export_jobs.h"
#include "support/scripted_ui.h"
#include "support/test_paths.h"
#include "support/threads_cannot_start.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <zlib.h>

namespace tav {
namespace {

// A face of w x h pixels in four yarn colours with knit, tuck and float
// stitches scattered through it: each pattern row gives four pass rows.
Bitmap Face(int w, int h, int seed) {
    Bitmap b = Bitmap::create(w, h, PixelFormat::pf8bit);
    const int yarns[4] = {2, 5, 12, 20};
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            int c = yarns[(x / (7 + seed) + y / 3 + (x * y) % 5 / 4) % 4];
            if ((x + seed * y) % 43 == 0) c = 9;
            if ((3 * x + y) % 71 == 0) c = 1;
            b.row(y)[x] = uint8_t(c);
        }
    // Every yarn colour in every row, so each row has its four passes.
    for (int y = 0; y < h; ++y)
        for (int k = 0; k < 4; ++k) b.row(y)[k] = uint8_t(yarns[k]);
    return b;
}

class JacquardWriterPieces : public testing::Test {
protected:
    void SetUp() override { test::Ui().reset(); }
    TExportSource source = MakeExportSource("pieces", Face(1000, 300, 0), Face(800, 300, 3));

    TExportJob job(const TExportOptions& o) const { return test::MakeDefaultExportJob(source, o); }
};

TEST_F(JacquardWriterPieces, SectionsOverAMegabyteReadBackWithTheirRowsAndCrc) {
    struct Case {
        const char* name;
        bool doubleFaced;
        bool separate;
    };
    for (const Case c : {Case{"single", false, false}, Case{"interleaved", true, false}, Case{"separate", true, true}}) {
        SCOPED_TRACE(c.name);
        TExportOptions o;
        o.doubleFaced = c.doubleFaced;
        o.doubleDiv = c.separate;
        o.doubleMode = 1;
        TExportJob j = job(o);
        std::vector<int> progress;
        j.progress = [&](int position, int) { progress.push_back(position); };
        ByteBuffer out;
        ASSERT_TRUE(WriteJacquardFile(j, out)) << (test::Ui().shown.empty() ? "" : test::Ui().last().text);
        const std::vector<uint8_t> file = out.bytes();
        const TMvkHeader h = TMvkHeader::readFrom(file.data());
        const auto section = ReadMvkSection(file, MvkSide::Front);
        ASSERT_TRUE(section);
        ASSERT_GE(section->rows.size(), size_t(1) << 20);
        EXPECT_EQ(section->entry.crc, Crc16Update(section->rows.data(), long(section->rows.size()), 0));
        EXPECT_EQ(h.crc, section->entry.crc);
        // The front's rows are the decomposition's, whatever the packing.
        std::vector<uint8_t> rows;
        TMvkHeader dh;
        DecomposePattern(source.frontStream, MvkSide::Front, j.settings, o, rows, dh);
        EXPECT_EQ(dh.rows, 1200);
        if (!c.doubleFaced || c.separate) {
            EXPECT_TRUE(section->rows == rows);
        }
        if (c.separate) {
            std::vector<uint8_t> backRows;
            DecomposePattern(source.backStream, MvkSide::Back, j.settings, o, backRows, dh);
            const auto b = ReadMvkSection(file, MvkSide::Back);
            ASSERT_TRUE(b);
            EXPECT_TRUE(b->rows == backRows);
        }
        // The pattern rows were reported in order while the rows were
        // compressed, front then back.
        ASSERT_FALSE(progress.empty());
        EXPECT_EQ(progress.front(), 0);
        EXPECT_EQ(std::count(progress.begin(), progress.end(), 299), c.doubleFaced ? 2 : 1);
        // One zlib stream, in pieces when the machine has several cores.
        const std::vector<uint8_t> stream(file.begin() + h.dataOffset + 4, file.begin() + h.dataOffset + h.storedSize);
        std::vector<uint8_t> plain(section->rows.size());
        uLongf len = uLongf(plain.size());
        ASSERT_EQ(uncompress(plain.data(), &len, stream.data(), uLong(stream.size())), Z_OK);
        EXPECT_TRUE(plain == section->rows);
        if (WorkThreads() > 1) {
            uLongf oneLen = compressBound(uLong(plain.size()));
            std::vector<uint8_t> oneRun(oneLen);
            compress2(oneRun.data(), &oneLen, plain.data(), uLong(plain.size()), Z_DEFAULT_COMPRESSION);
            oneRun.resize(oneLen);
            EXPECT_NE(stream, oneRun);
        }
        EXPECT_TRUE(test::Ui().shown.empty());
    }
}

TEST_F(JacquardWriterPieces, AThreadThatCannotStartStopsTheSaveWithAMessageAndNoFile) {
    test::TempDir dir;
    const std::string path = dir.file("big.mvk");
    {
        test::ThreadsCannotStart limit;
        if (!limit.active() || WorkThreads() < 2) GTEST_SKIP() << "thread creation cannot be made to fail here";
        EXPECT_FALSE(SaveJacquardFile(job({}), path));
    }
    ASSERT_EQ(test::Ui().shown.size(), 1u);
    EXPECT_EQ(test::Ui().last().caption, "警告");
    EXPECT_NE(test::Ui().last().text.find("无法启动工作线程"), std::string::npos) << test::Ui().last().text;
    EXPECT_EQ(test::Ui().busyDepth, 0);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 0);
    // With threads back, the same job saves.
    test::Ui().reset();
    EXPECT_TRUE(SaveJacquardFile(job({}), path));
    EXPECT_TRUE(ReadMvkSection(ReadFileBytes(path), MvkSide::Front));
}

} // namespace
} // namespace tav
