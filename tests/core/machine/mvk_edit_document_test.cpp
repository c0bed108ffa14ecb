/*
 * Tests the editing document of a machine file: files built by MakeFile are loaded, their back
 * section opened, needles changed and the document saved, then the saved bytes are read back
 * through the header, section and picture readers. Each test writes into its own temporary
 * directory, and the scripted UI is reset before each one, so a test can assert exactly which
 * messages were shown. Sections store the bottom row first: picture row y of an n-row section is
 * stored row n-1-y, and each stored row is a 16-byte header followed by its needles.
 */
#include "core/machine/mvk_edit_document.h"

#include "core/base/errors.h"
#include "core/base/file_io.h"
#include "core/codec/bmp.h"
#include "core/codec/compress.h"
#include "core/codec/crc16.h"
#include "core/pattern/pattern_stream.h"
#include "support/scripted_ui.h"
#include "support/test_paths.h"
#include "core/machine/mvk_test_files.h"

#include <cstring>
#include <filesystem>
#include <gtest/gtest.h>

namespace tav {
namespace {

using test::Crc;
using test::FileSpec;
using test::MakeFile;

class MvkEditDocumentTest : public ::testing::Test {
protected:
    void SetUp() override { test::Ui().reset(); }
    // Writes the bytes whole under the temporary directory and returns the path. The default name
    // makes repeated calls in one test replace the same file.
    std::string write(const std::vector<uint8_t>& bytes, const char* name = "a.mvk") {
        const std::string p = dir.file(name);
        WriteFileAtomic(p, bytes);
        return p;
    }
    test::TempDir dir;
};

// The back starts Stored and only becomes Editable through OpenMvkBackSection, which must come
// before SetStitch on doc.back. On the 12-needle, 5-row front, x 12 or y 5 is outside, and
// SetStitch returns false.
TEST_F(MvkEditDocumentTest, EditedFileReadsBackWithFreshCrcAndKeptHeaderMarks) {
    FileSpec spec;
    spec.back = true;
    const std::string path = write(MakeFile(spec));
    MvkEditDocument doc;
    ASSERT_TRUE(LoadMvkEditDocument(path, doc));
    ASSERT_EQ(doc.backState, MvkBackState::Stored);
    ASSERT_TRUE(OpenMvkBackSection(doc));
    ASSERT_EQ(doc.backState, MvkBackState::Editable);
    EXPECT_TRUE(SetStitch(doc.front, stTuck, 0, 0));
    EXPECT_TRUE(SetStitch(doc.back, stKnit, 7, 2));
    EXPECT_FALSE(SetStitch(doc.front, stKnit, 12, 0));
    EXPECT_FALSE(SetStitch(doc.front, stKnit, 0, 5));
    SaveMvkEditDocument(path, doc);

    const auto bytes = ReadFileBytes(path);
    const TMvkHeader h = TMvkHeader::readFrom(bytes.data());
    // The save keeps the header's colour count and yarn-change mark and places the front entry at
    // 64 and the data at 96.
    EXPECT_EQ(h.colorCount, 4);
    EXPECT_EQ(h.yarnChange, 1);
    EXPECT_EQ(h.frontEntryOffset, 64u);
    EXPECT_EQ(h.dataOffset, 96u);
    auto front = ReadMvkSection(bytes, MvkSide::Front);
    auto back = ReadMvkSection(bytes, MvkSide::Back);
    ASSERT_TRUE(front && back);
    EXPECT_EQ(front->rows, doc.front.rows);
    EXPECT_EQ(back->rows, doc.back.rows);
    // The header CRC is recomputed over the edited front rows.
    EXPECT_EQ(h.crc, Crc(front->rows));
    // Top picture row of 5 is stored row 4; needle 0 at byte 16.
    EXPECT_EQ(front->rows[size_t(4) * 28 + 16], ncTuck);
    // The back has 8 needles and 3 rows: stride 24, and picture row 2 is stored row 3-1-2 = 0.
    EXPECT_EQ(back->rows[size_t(0) * 24 + 16 + 7], ncKnit);
    EXPECT_TRUE(test::Ui().shown.empty());
}

TEST_F(MvkEditDocumentTest, LargeSectionsInPiecesOrInOneRunAreEditedAndSaved) {
    // Sections over a megabyte: packed in pieces side by side, or in one
    // zlib run as files written before pieces existed.
    for (const test::Packing packing : {test::Packing::InPieces, test::Packing::OneRun}) {
        // Names the packing in any failure from this pass of the loop.
        SCOPED_TRACE(int(packing));
        FileSpec spec;
        // 1100 rows of 1016 bytes pass a megabyte. The back's different sizes would show any
        // mix-up of the two sections.
        spec.width = 1000;
        spec.rows = 1100;
        spec.back = true;
        spec.backWidth = 990;
        spec.backRows = 1070;
        spec.packing = packing;
        const std::string path = write(MakeFile(spec));
        MvkEditDocument doc;
        ASSERT_TRUE(LoadMvkEditDocument(path, doc));
        ASSERT_TRUE(OpenMvkBackSection(doc));
        std::vector<uint8_t> front = test::MakeRows(1000, 1100), back = test::MakeRows(990, 1070);
        EXPECT_EQ(doc.front.rows, front);
        EXPECT_EQ(doc.back.rows, back);
        EXPECT_TRUE(SetStitch(doc.front, stTuck, 999, 0));
        EXPECT_TRUE(SetStitch(doc.back, stMiss, 3, 1069));
        SaveMvkEditDocument(path, doc);

        // Top picture row y is stored row n-1-y.
        front[size_t(1099) * 1016 + 16 + 999] = ncTuck;
        back[size_t(0) * 1006 + 16 + 3] = ncMiss;
        const auto bytes = ReadFileBytes(path);
        const auto readFront = ReadMvkSection(bytes, MvkSide::Front);
        const auto readBack = ReadMvkSection(bytes, MvkSide::Back);
        ASSERT_TRUE(readFront && readBack);
        EXPECT_TRUE(readFront->rows == front);
        EXPECT_TRUE(readBack->rows == back);
        EXPECT_EQ(readFront->entry.crc, Crc(front));
        EXPECT_EQ(readBack->entry.crc, Crc(back));
        // Prints the shown text if a message appeared.
        EXPECT_TRUE(test::Ui().shown.empty()) << test::Ui().last().text;
    }
}

// Loading does not check the back, so it stays Stored with no message; opening it fails the CRC,
// shows kMsgBadCrc once and marks it Damaged. The save must still write the stored block
// unchanged, with its old CRC and size.
TEST_F(MvkEditDocumentTest, DamagedBackIsWrittenBackByteForByteWithItsOldCrc) {
    FileSpec spec;
    spec.back = true;
    spec.corruptBackCrc = true;
    std::vector<uint8_t> backBlock;
    const auto original = MakeFile(spec, &backBlock);
    const std::string path = write(original);
    const TMvkHeader oh = TMvkHeader::readFrom(original.data());
    const TMvkSectionEntry oldEntry = TMvkSectionEntry::readFrom(original.data() + oh.backEntryOffset);

    MvkEditDocument doc;
    ASSERT_TRUE(LoadMvkEditDocument(path, doc));
    EXPECT_EQ(doc.backState, MvkBackState::Stored);
    EXPECT_TRUE(test::Ui().shown.empty());
    EXPECT_FALSE(OpenMvkBackSection(doc));
    EXPECT_EQ(doc.backState, MvkBackState::Damaged);
    ASSERT_EQ(test::Ui().shown.size(), 1u);
    EXPECT_EQ(test::Ui().shown[0].text, kMsgBadCrc);
    SetStitch(doc.front, stMiss, 3, 3);
    SaveMvkEditDocument(path, doc);

    const auto bytes = ReadFileBytes(path);
    const TMvkHeader h = TMvkHeader::readFrom(bytes.data());
    ASSERT_NE(h.backEntryOffset, 0u);
    const TMvkSectionEntry e = TMvkSectionEntry::readFrom(bytes.data() + h.backEntryOffset);
    EXPECT_EQ(e.crc, oldEntry.crc);
    EXPECT_EQ(e.storedSize, oldEntry.storedSize);
    // The block is placed right after its 32-byte entry.
    EXPECT_EQ(e.dataOffset, h.backEntryOffset + 32);
    EXPECT_TRUE(std::equal(backBlock.begin(), backBlock.end(), bytes.begin() + e.dataOffset));
    // Clears the earlier messages before reading the back again.
    test::Ui().reset();
    EXPECT_FALSE(ReadMvkSection(bytes, MvkSide::Back)); // still refused, as before
}

// A back that was never opened is copied byte for byte and still reads as MakeRows(8, 3).
TEST_F(MvkEditDocumentTest, BackNeverOpenedIsWrittenBackAsStored) {
    FileSpec spec;
    spec.back = true;
    std::vector<uint8_t> backBlock;
    const std::string path = write(MakeFile(spec, &backBlock));
    MvkEditDocument doc;
    ASSERT_TRUE(LoadMvkEditDocument(path, doc));
    SetStitch(doc.front, stKnit, 1, 1);
    SaveMvkEditDocument(path, doc);
    const auto bytes = ReadFileBytes(path);
    const TMvkHeader h = TMvkHeader::readFrom(bytes.data());
    const TMvkSectionEntry e = TMvkSectionEntry::readFrom(bytes.data() + h.backEntryOffset);
    EXPECT_EQ(e.dataOffset, h.backEntryOffset + 32);
    EXPECT_TRUE(std::equal(backBlock.begin(), backBlock.end(), bytes.begin() + e.dataOffset));
    auto back = ReadMvkSection(bytes, MvkSide::Back);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->rows, test::MakeRows(8, 3));
}

// A row count that disagrees with the stored rows makes the load fail with a shown message.
TEST_F(MvkEditDocumentTest, FrontWhoseRowsDoNotMatchItsSizeIsRefused) {
    FileSpec spec;
    spec.frontRowsClaimed = 4; // five rows stored
    MvkEditDocument doc;
    EXPECT_FALSE(LoadMvkEditDocument(write(MakeFile(spec)), doc));
    EXPECT_FALSE(test::Ui().shown.empty());
}

TEST_F(MvkEditDocumentTest, LayoutOneWithoutPictureSavesAsLayoutTwoWithTheThumbnailTwice) {
    FileSpec spec;
    spec.layout1 = true;
    spec.picture = false;
    const std::string path = write(MakeFile(spec));
    MvkEditDocument doc;
    ASSERT_TRUE(LoadMvkEditDocument(path, doc));
    // Setting a reserved byte checks that the entry's own bytes are written as loaded.
    doc.front.entry.reserved[0] = 7; // the entry's own bytes travel with it
    SaveMvkEditDocument(path, doc);
    const auto bytes = ReadFileBytes(path);
    const TMvkHeader h = TMvkHeader::readFrom(bytes.data());
    EXPECT_EQ(TMvkSectionEntry::readFrom(bytes.data() + 64).reserved[0], 7);
    EXPECT_EQ(h.frontEntryOffset, 64u);
    EXPECT_EQ(h.dataOffset, 96u);
    EXPECT_EQ(h.backEntryOffset, 0u);
    EXPECT_EQ(h.picWidth, 40);
    EXPECT_EQ(h.picHeight, 25);
    auto thumb = ReadMvkPicture(bytes, false);
    auto pic = ReadMvkPicture(bytes, true);
    ASSERT_TRUE(thumb && pic);
    // With no picture in the file, the thumbnail and the full picture read back with equal pixels.
    EXPECT_EQ(thumb->pixels, pic->pixels);
}

TEST_F(MvkEditDocumentTest, RowColorAndShownColors) {
    FileSpec spec;
    MvkEditDocument doc;
    ASSERT_TRUE(LoadMvkEditDocument(write(MakeFile(spec)), doc));
    // Stored row s knits in palette colour 20 + s: picture row 0 is stored row 4 (colour 24) and
    // picture row 4 is stored row 0 (colour 20). Row 5 is past the section and gives grey C0.
    EXPECT_EQ(GetRowColor(doc.front, 0), GetPaletteColor(24)); // top row = stored row 4
    EXPECT_EQ(GetRowColor(doc.front, 4), GetPaletteColor(20));
    EXPECT_EQ(GetRowColor(doc.front, 5), MakeColor(0xC0, 0xC0, 0xC0));
    // Tuck, miss, unpainted and the five knit colours.
    EXPECT_EQ(CountShownColors(doc.front), 8);
}

TEST_F(MvkEditDocumentTest, PictureShowsEachNeedleInItsStitchColourTopRowLast) {
    FileSpec spec;
    MvkEditDocument doc;
    ASSERT_TRUE(LoadMvkEditDocument(write(MakeFile(spec)), doc));
    const Picture32 p = RenderPassRows(doc.front);
    ASSERT_EQ(p.width(), 12);
    ASSERT_EQ(p.height(), 5);
    for (int y = 0; y < 5; ++y) {
        // MakeFile's needle codes are (x + stored) % 4. For example, x 1 at y 0 is stored row 4
        // and code 1, shown in palette colour 1; code 0 shows grey 80, code 2 shows colour 7, and
        // code 3 shows the row's knit colour.
        const int stored = 4 - y; // the file stores the bottom row first
        for (int x = 0; x < 12; ++x) {
            const int code = (x + stored) % 4;
            const TColor want = code == 0   ? MakeColor(0x80, 0x80, 0x80)
                                : code == 1 ? GetPaletteColor(1)
                                : code == 2 ? GetPaletteColor(7)
                                            : GetPaletteColor(20 + stored);
            EXPECT_EQ(p.raster().at(x, y), RasterPixel(want)) << x << "," << y;
        }
    }
}

TEST_F(MvkEditDocumentTest, ChangedNeedlesMarkTheDocumentUntilItIsSaved) {
    FileSpec spec;
    const std::string path = write(MakeFile(spec));
    MvkEditDocument doc;
    ASSERT_TRUE(LoadMvkEditDocument(path, doc));
    EXPECT_FALSE(doc.modified);
    TColor shown = 0;
    // An edit outside the section returns false and leaves modified unset.
    EXPECT_FALSE(EditStitch(doc, false, stKnit, 12, 0, shown)); // outside: nothing
    EXPECT_FALSE(doc.modified);
    struct Case { int tool, x, y; TColor shown; uint8_t code; };
    // Each edit reports the colour it now shows and writes its code: a knit at (0,0) lands on
    // stored row 4, shows colour 24 and writes 3.
    for (const Case& c : {Case{stKnit, 0, 0, GetPaletteColor(24), 3}, Case{stTuck, 1, 4, GetPaletteColor(1), 1},
                          Case{stMiss, 2, 2, GetPaletteColor(7), 2}}) {
        ASSERT_TRUE(EditStitch(doc, false, c.tool, c.x, c.y, shown));
        EXPECT_EQ(shown, c.shown);
        EXPECT_EQ(doc.front.rows[size_t(4 - c.y) * 28 + 16 + size_t(c.x)], c.code);
    }
    EXPECT_TRUE(doc.modified);
    SaveMvkEditDocument(path, doc);
    EXPECT_FALSE(doc.modified);
    // A save that fails leaves the changes marked.
    EditStitch(doc, false, stTuck, 0, 0, shown);
    // The missing folder makes the save throw FileError before modified is cleared.
    EXPECT_THROW(SaveMvkEditDocument(dir.file("no/such/folder/a.mvk"), doc), FileError);
    EXPECT_TRUE(doc.modified);
    // Reloading replaces the document and clears the mark.
    ASSERT_TRUE(LoadMvkEditDocument(path, doc));
    EXPECT_FALSE(doc.modified);
}

// Offsets in the file are 32-bit: a file past 4 GB is refused by its size
// before anything of it is read (the file here is sparse, so nothing of it
// is on the disk either).
TEST_F(MvkEditDocumentTest, FileLargerThanTheFormatAddressesIsRefusedBeforeReading) {
    // Growing the file to one byte past the limit leaves a sparse tail. Both loaders must throw
    // LimitError, with the size in its text, and show no message.
    const std::string path = write(MakeFile({}));
    std::filesystem::resize_file(path, kMaxMvkFileBytes + 1);
    MvkEditDocument doc;
    try {
        LoadMvkEditDocument(path, doc);
        ADD_FAILURE() << "a 4 GB file was taken";
    } catch (const LimitError& e) {
        EXPECT_NE(std::string(e.what()).find(std::to_string(kMaxMvkFileBytes + 1)), std::string::npos) << e.what();
    }
    EXPECT_THROW(LoadMvkFile(path, false, false), LimitError);
    EXPECT_TRUE(test::Ui().shown.empty());
    // At the limit the file is read (and then judged by its content).
    std::filesystem::resize_file(path, 4096);
    // Shrinking the file to 4096 bytes makes it loadable, so the refusal above came from the size
    // alone.
    EXPECT_TRUE(LoadMvkEditDocument(path, doc));
}

// A front section of pass rows without needles (width 0) has nothing to
// show or edit: refused with a message, like a damaged one.
TEST_F(MvkEditDocumentTest, FrontWithoutNeedlesIsRefused) {
    FileSpec spec;
    spec.width = 0;
    MvkEditDocument doc;
    // Read from bytes directly, a width-0 front fails with a single kMsgNoNeedles shown under the
    // warning caption.
    EXPECT_FALSE(ReadMvkEditDocument(MakeFile(spec), doc));
    ASSERT_EQ(test::Ui().shown.size(), 1u);
    EXPECT_EQ(test::Ui().last().text, kMsgNoNeedles);
    EXPECT_EQ(test::Ui().last().caption, kCaptionWarning);
}

} // namespace
} // namespace tav
