// Storing and loading pattern faces.
#include "core/base/errors.h"
#include "core/base/file_io.h"
#include "core/base/parallel_work.h"
#include "core/codec/bmp.h"
#include "core/codec/compress.h"
#include "core/library/tdm.h"
#include "support/library_fixture.h"
#include "support/threads_cannot_start.h"

#include <zlib.h>

namespace tav {
namespace {

using test::LibraryTest;
using test::RawDb;

// A w x h 8-bit picture on the palette whose colour numbers run through
// the rows, different for each seed.
Bitmap Picture(int w, int h, int seed = 0) {
    // Colour number (x + 3y + seed) mod 256, so x = 2, y = 1, seed = 0 gives 5, and a row wider
    // than 256 repeats; a different seed shifts every pixel and gives a different picture.
    Bitmap b = Bitmap::create(w, h, PixelFormat::pf8bit);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) b.row(y)[x] = uint8_t((x + 3 * y + seed) % 256);
    return b;
}

// Reads one blob column of the picture row for id through the raw connection; the column name is
// pasted into the SQL text, so it must be a column of picture, as "image" and "bkImage" are. No
// row, a NULL and an empty blob all give an empty vector, because SQLite returns a null pointer
// for a zero-length blob.
std::vector<uint8_t> Blob(RawDb& raw, const std::string& column, int id) {
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(raw.get(), ("SELECT " + column + " FROM picture WHERE id = ?1").c_str(), -1, &st, nullptr);
    sqlite3_bind_int(st, 1, id);
    std::vector<uint8_t> out;
    if (sqlite3_step(st) == SQLITE_ROW && sqlite3_column_blob(st, 0)) {
        const auto* p = static_cast<const uint8_t*>(sqlite3_column_blob(st, 0));
        // Copied before sqlite3_finalize, which frees the memory the column pointer points into.
        out.assign(p, p + sqlite3_column_bytes(st, 0));
    }
    sqlite3_finalize(st);
    return out;
}

// Overwrites one blob column of row id behind the TDM's back, as another process could.
void SetBlob(RawDb& raw, const std::string& column, int id, const std::vector<uint8_t>& blob) {
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(raw.get(), ("UPDATE picture SET " + column + " = ?1 WHERE id = ?2").c_str(), -1, &st, nullptr);
    // sqlite3_bind_blob with a null data pointer would bind NULL, so the "empty" damage case needs
    // the zero-length blob bound here.
    if (blob.empty())
        sqlite3_bind_zeroblob(st, 1, 0);  // an empty blob, not NULL
    else
        sqlite3_bind_blob(st, 1, blob.data(), int(blob.size()), SQLITE_TRANSIENT);
    sqlite3_bind_int(st, 2, id);
    sqlite3_step(st);
    sqlite3_finalize(st);
}

// Compares size, format and pixel bytes; the colour table is left out.
void ExpectSamePicture(const Bitmap& a, const Bitmap& b) {
    EXPECT_EQ(a.width, b.width);
    EXPECT_EQ(a.height, b.height);
    EXPECT_EQ(a.format, b.format);
    EXPECT_EQ(a.pixels, b.pixels);
}

// Saves with an empty name take the default name, and a name already taken gets the first free
// number appended, so the third save, asked for "新图形", becomes "新图形2".
TEST_F(LibraryTest, ANewPatternRowHoldsClassUniqueNameSizeAndTheFrontAsBackFace) {
    const int cls = addClass(-1, "类");
    const Bitmap pic = Picture(7, 5);
    const int first = db.SavePicture(cls, -1, false, "", &pic);
    const int second = db.SavePicture(cls, -1, false, "", &pic);
    const int third = db.SavePicture(-1, -1, false, "新图形", &pic);
    ASSERT_GT(first, 0);
    EXPECT_EQ(db.GetPictureName(first), "新图形");
    EXPECT_EQ(db.GetPictureName(second), "新图形1");
    EXPECT_EQ(db.GetPictureName(third), "新图形2");
    RawDb raw(path);
    // All four columns are joined into one text so that one comparison checks them, e.g. "5|7|5|0"
    // for class 5.
    EXPECT_EQ(raw.text("SELECT class_id || '|' || width || '|' || height || '|' || Deleted FROM picture WHERE id = " +
                       std::to_string(first)),
              std::to_string(cls) + "|7|5|0");
    // The blob: 4-byte little-endian length of the BMP file, then the zlib
    // stream of it; the back face is the same block.
    const std::vector<uint8_t> front = Blob(raw, "image", first);
    EXPECT_EQ(Blob(raw, "bkImage", first), front);
    const std::vector<uint8_t> bmp = WriteBmp(pic);
    // At least the 4-byte length and the 2-byte zlib header must be there before they are read.
    ASSERT_GE(front.size(), 6u);
    EXPECT_EQ(GetU32LE(front.data()), bmp.size());
    EXPECT_EQ(front[4], 0x78);  // zlib header
    EXPECT_EQ(DecompressBlock(front), bmp);

    Bitmap loaded;
    ASSERT_TRUE(db.LoadFace(first, false, loaded));
    ExpectSamePicture(loaded, pic);
    // The back face loads as the same picture because a new pattern stores the same block in both
    // columns.
    ASSERT_TRUE(db.LoadFace(first, true, loaded));
    ExpectSamePicture(loaded, pic);
}

// Saving with an existing id and the back flag keeps the id and the name, but the row's width and
// height become those of the back face.
TEST_F(LibraryTest, StoringABackFaceLeavesTheFrontAndTakesTheBackSize) {
    const Bitmap front = Picture(6, 4, 1);
    const Bitmap back = Picture(9, 3, 2);
    const int id = db.SavePicture(-1, -1, false, "p", &front);
    ASSERT_EQ(db.SavePicture(-1, id, true, "", &back), id);
    // width * 100 + height packs both sizes into one number while height is below 100: 9 x 3 gives
    // 903.
    EXPECT_EQ(count("SELECT width * 100 + height FROM picture WHERE id = " + std::to_string(id)), 903);
    EXPECT_EQ(db.GetPictureName(id), "p");
    std::optional<Bitmap> f = db.GetFaceBitmap(id, false);
    std::optional<Bitmap> b = db.GetFaceBitmap(id, true);
    ASSERT_TRUE(f && b);
    ExpectSamePicture(*f, front);
    ExpectSamePicture(*b, back);
    // A 24-bit face comes back in 24 bits.
    Bitmap colours = Bitmap::create(2, 1, PixelFormat::pf24bit);
    colours.setPixel(0, 0, MakeColor(1, 2, 3));
    ASSERT_EQ(db.SavePicture(-1, id, false, "", &colours), id);
    f = db.GetFaceBitmap(id, false);
    ASSERT_TRUE(f);
    EXPECT_EQ(f->format, PixelFormat::pf24bit);
    EXPECT_EQ(f->pixel(0, 0), MakeColor(1, 2, 3));
}

// A deleted pattern takes no new face: the save inserts a fresh row with a larger id, the default
// name and class -1.
TEST_F(LibraryTest, SavingAFaceOfADeletedPatternInsertsANewPatternOfNoClass) {
    const Bitmap pic = Picture(3, 3);
    const int cls = addClass(-1, "c");
    const int old = db.SavePicture(cls, -1, false, "旧", &pic);
    // The default name is taken by this row, so the new pattern below becomes "新图形1".
    addRow("新图形");
    ASSERT_TRUE(db.DeletePicture(old));
    const int id = db.SavePicture(-1, old, false, "", &pic);
    EXPECT_GT(id, old);
    EXPECT_EQ(db.FindPicture(id), (LibPicture{id, -1, "新图形1", false, 3, 3}));
    // Into a class that is gone: at the top level, where the tree shows it.
    ASSERT_TRUE(db.DeleteClass(cls));
    const int orphan = db.SavePicture(cls, -1, false, "孤", &pic);
    EXPECT_EQ(db.FindPicture(orphan), (LibPicture{orphan, -1, "孤", false, 3, 3}));
    // A copy into the deleted class also lands at class -1, named with the " 副本" mark after the
    // source's name.
    ASSERT_TRUE(db.CopyPicture(cls, orphan));
    EXPECT_EQ(db.FindPicture(db.FindPictureId("孤 副本"))->classId, -1);
}

TEST_F(LibraryTest, FacesThatAreNotThereLoadAsFalse) {
    const Bitmap pic = Picture(3, 3);
    // Saved with only the back flag, so the front column of this row holds no face.
    const int id = db.SavePicture(-1, -1, true, "only back", &pic);
    Bitmap b;
    EXPECT_FALSE(db.LoadFace(id, false, b));
    EXPECT_TRUE(db.LoadFace(id, true, b));
    // id + 1 has no row at all.
    EXPECT_FALSE(db.LoadFace(id + 1, false, b));
    EXPECT_FALSE(db.GetFaceBitmap(id, false).has_value());
    // Neither face of another pattern, nor a blank back for a pattern
    // without a front face, is there to edit.
    const TDM::OwnConnection second = db.OpenSecondConnection();
    // LoadFaceToEdit reads through its own connection, here a second one opened from the TDM.
    EXPECT_FALSE(LoadFaceToEdit(second.get(), id + 1, false).has_value());
    EXPECT_FALSE(LoadFaceToEdit(second.get(), id + 1, true).has_value());
    EXPECT_FALSE(LoadFaceToEdit(second.get(), id, false).has_value());
    EXPECT_EQ(LoadFaceToEdit(second.get(), id, true)->width, 3);
    EXPECT_FALSE(db.ExportFaceToFile(id, false, dir.file("x.bmp")));
    EXPECT_FALSE(std::filesystem::exists(dir.file("x.bmp")));
    // A null bitmap saves nothing and gives -1, the same value as any failed save.
    EXPECT_EQ(db.SavePicture(-1, -1, false, "none", nullptr), -1);
}

// Every damaged block must make both LoadFace and ExportFaceToFile throw CoreError, and the export
// must leave no file behind.
TEST_F(LibraryTest, DamagedFacesRaiseAnErrorWithoutCrashing) {
    const Bitmap pic = Picture(4, 4);
    const int id = db.SavePicture(-1, -1, false, "p", &pic);
    RawDb raw(path);
    const std::vector<uint8_t> good = Blob(raw, "image", id);

    // A BMP header claiming 60000 x 60000 pixels (3.3 GB) in a small block.
    std::vector<uint8_t> hugeBmp = WriteBmp(pic);
    // Width and height sit at bytes 18 and 22 of a BMP file's header; the pixel data stay those of
    // the 4 x 4 picture.
    PutU32LE(&hugeBmp[18], 60000);
    PutU32LE(&hugeBmp[22], 60000);
    // Packed the same way the library packs faces, so the header is the only wrong thing.
    ByteBuffer huge(hugeBmp);
    CompressStream(huge);

    struct Case {
        const char* what;
        std::vector<uint8_t> blob;
    };
    std::vector<Case> cases = {
        {"empty", {}},
        {"shorter than the length field", {1, 2}},
        {"length field of 4 GB", {0xFF, 0xFF, 0xFF, 0xFF, 0x78, 0x9C, 0x03, 0x00}},
        {"truncated zlib stream", std::vector<uint8_t>(good.begin(), good.begin() + long(good.size() / 2))},
        {"length beyond what the data inflate to", [&] {
             std::vector<uint8_t> b = good;
             // 400 << 20 is 419430400 bytes claimed, far more than the 4 x 4 BMP inflates to.
             PutU32LE(b.data(), 400u << 20);
             return b;
         }()},
        {"not a BMP", [] {
             // 100 bytes of 'x' packed correctly, so only the BMP parse can fail.
             ByteBuffer s(std::vector<uint8_t>(100, 'x'));
             CompressStream(s);
             return s.bytes();
         }()},
        {"BMP header beyond the pixel cap", huge.bytes()},
        {"length far beyond what the BMP header holds", [&] {
             // 64 MiB of zeros behind a 4 x 4 header: refused before the
             // 64 MiB are allocated.
             std::vector<uint8_t> bmp = WriteBmp(pic);
             // 64 << 20 is 67108864 bytes, all zeros after the real header, so the block itself
             // stays small.
             bmp.resize(64u << 20);
             ByteBuffer s(std::move(bmp));
             CompressStream(s);
             return s.bytes();
         }()},
    };
    // Each case overwrites the same row's front face, so one row serves all of them.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetBlob(raw, "image", id, c.blob);
        Bitmap b;
        EXPECT_THROW(db.LoadFace(id, false, b), CoreError);
        EXPECT_THROW(db.ExportFaceToFile(id, false, dir.file("x.bmp")), CoreError);
        EXPECT_FALSE(std::filesystem::exists(dir.file("x.bmp")));
    }
}

// A front face of 100 x 40 whose back column is set to NULL below.
TEST_F(LibraryTest, ABackFaceNeverStoredIsEditedAsAWhitePictureOfTheFrontSize) {
    const Bitmap pic = Picture(100, 40);
    const int id = db.SavePicture(-1, -1, false, "p", &pic);
    // A new pattern starts with a back face equal to its front: this one
    // has none.
    RawDb(path).exec("UPDATE picture SET bkImage = NULL WHERE id = " + std::to_string(id));
    const TDM::OwnConnection second = db.OpenSecondConnection();
    const std::optional<Bitmap> front = LoadFaceToEdit(second.get(), id, false);
    ASSERT_TRUE(front.has_value());
    EXPECT_EQ(front->pixels, pic.pixels);
    const std::optional<Bitmap> loaded = LoadFaceToEdit(second.get(), id, true);
    ASSERT_TRUE(loaded.has_value());
    const Bitmap& blank = *loaded;
    EXPECT_EQ(blank.width, 100);
    EXPECT_EQ(blank.height, 40);
    EXPECT_EQ(blank.format, PixelFormat::pf8bit);
    // All 4000 pixels must be white; ASSERT stops at the first that is not.
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 100; ++x) ASSERT_EQ(blank.pixel(x, y), MakeColor(255, 255, 255));
}

// BlankFace gives an 8-bit picture on the palette; 0 x 0 gives no pixels and a negative width
// throws ImageFormatError.
TEST(BlankFace, IsWhiteInEightBitsOnThePalette) {
    const Bitmap blank = BlankFace(7, 3);
    EXPECT_EQ(blank.width, 7);
    EXPECT_EQ(blank.height, 3);
    EXPECT_EQ(blank.format, PixelFormat::pf8bit);
    EXPECT_EQ(blank.colorTable, PaletteColors);
    // The colour number of white as the library stores it, in every pixel.
    const TColor white = MakeColor(255, 255, 255);
    // Checks that the palette holds white at the looked-up index, so the pixel comparison below
    // means white.
    ASSERT_EQ(PaletteColors[size_t(PaletteIndexOf(white))], white);
    EXPECT_EQ(blank.pixels, std::vector<uint8_t>(7 * 3, uint8_t(PaletteIndexOf(white))));
    EXPECT_TRUE(BlankFace(0, 0).pixels.empty());
    EXPECT_THROW(BlankFace(-1, 1), ImageFormatError);
}

// The 10000-byte file written first is longer than the BMP, so equal bytes afterwards show the
// file was replaced, not written over in place.
TEST_F(LibraryTest, ExportWritesTheFaceAsABmpFileReplacingAnOldOne) {
    const Bitmap pic = Picture(5, 3, 9);
    const int id = db.SavePicture(-1, -1, false, "p", &pic);
    const std::string file = dir.file("face.bmp");
    WriteFileAtomic(file, std::vector<uint8_t>(10000, 1));
    ASSERT_TRUE(db.ExportFaceToFile(id, false, file));
    EXPECT_EQ(ReadFileBytes(file), WriteBmp(pic));
    const Bitmap back = ReadBmp(ReadFileBytes(file));
    EXPECT_EQ(back.format, PixelFormat::pf8bit);
    ExpectSamePicture(back, pic);
    // A folder that does not exist: the error reaches the caller.
    EXPECT_THROW(db.ExportFaceToFile(id, false, dir.file("no/face.bmp")), FileError);
}

// Two triggers make every UPDATE and INSERT on picture abort; both a face saved into an existing
// pattern and a new pattern must then return -1 and leave the row's blob and the row count as they
// were.
TEST_F(LibraryTest, AFailedSaveLeavesTheLibraryAsItWas) {
    const Bitmap pic = Picture(3, 3);
    const int id = db.SavePicture(-1, -1, false, "p", &pic);
    RawDb raw(path);
    const std::vector<uint8_t> before = Blob(raw, "image", id);
    raw.exec("CREATE TRIGGER refuse BEFORE UPDATE ON picture BEGIN SELECT RAISE(ABORT, 'refused'); END");
    raw.exec("CREATE TRIGGER refuse_new BEFORE INSERT ON picture BEGIN SELECT RAISE(ABORT, 'refused'); END");
    const Bitmap other = Picture(8, 8, 5);
    EXPECT_EQ(db.SavePicture(-1, id, false, "", &other), -1);
    EXPECT_EQ(db.SavePicture(-1, -1, false, "q", &other), -1);
    EXPECT_EQ(Blob(raw, "image", id), before);
    EXPECT_EQ(count("SELECT count(*) FROM picture"), 1);
}

// 1200 x 1000 bytes of pixels alone is 1200000 bytes.
TEST_F(LibraryTest, LargeFacesInPiecesAndFacesStoredInOneRunLoad) {
    // 1200 x 1000 at 8 bits: a BMP file of over a megabyte, packed in pieces
    // on several cores.
    const Bitmap pic = Picture(1200, 1000, 5);
    const int id = db.SavePicture(-1, -1, false, "big", &pic);
    Bitmap loaded;
    ASSERT_TRUE(db.LoadFace(id, false, loaded));
    ExpectSamePicture(loaded, pic);
    ASSERT_TRUE(db.LoadFace(id, true, loaded));
    ExpectSamePicture(loaded, pic);

    // The blob is one zlib stream of the BMP file, as any reader expects.
    RawDb raw(path);
    const std::vector<uint8_t> blob = Blob(raw, "image", id);
    const std::vector<uint8_t> bmp = WriteBmp(pic);
    ASSERT_EQ(GetU32LE(blob.data()), bmp.size());
    std::vector<uint8_t> plain(bmp.size());
    uLongf len = uLongf(plain.size());
    // Plain zlib uncompress of everything after the 4-byte length must give the BMP back, so the
    // pieces form one valid stream.
    ASSERT_EQ(uncompress(plain.data(), &len, blob.data() + 4, uLong(blob.size() - 4)), Z_OK);
    EXPECT_TRUE(plain == bmp);
    // Only with more than one work thread is the face packed in pieces, and then its bytes differ
    // from one compress2 run of the same BMP; with one thread they could match, so the check is
    // skipped.
    if (WorkThreads() > 1) {
        uLongf oneLen = compressBound(uLong(bmp.size()));
        std::vector<uint8_t> oneRun(oneLen);
        compress2(oneRun.data(), &oneLen, bmp.data(), uLong(bmp.size()), Z_DEFAULT_COMPRESSION);
        EXPECT_NE(std::vector<uint8_t>(blob.begin() + 4, blob.end()), std::vector<uint8_t>(oneRun.begin(), oneRun.begin() + long(oneLen)));
    }

    // A face stored before pieces existed: one zlib run of its BMP file.
    const Bitmap old = Picture(1100, 1000, 77);
    const std::vector<uint8_t> oldBmp = WriteBmp(old);
    uLongf oldLen = compressBound(uLong(oldBmp.size()));
    std::vector<uint8_t> oldBlob(4 + oldLen);
    PutU32LE(oldBlob.data(), uint32_t(oldBmp.size()));
    ASSERT_EQ(compress2(oldBlob.data() + 4, &oldLen, oldBmp.data(), uLong(oldBmp.size()), Z_DEFAULT_COMPRESSION), Z_OK);
    oldBlob.resize(4 + oldLen);
    // Put in the back column only, so the front face saved above stays as it is.
    SetBlob(raw, "bkImage", id, oldBlob);
    ASSERT_TRUE(db.LoadFace(id, true, loaded));
    ExpectSamePicture(loaded, old);
}

TEST_F(LibraryTest, AFaceThatCannotBePackedLeavesTheLibraryAsItWas) {
    const Bitmap pic = Picture(3, 3);
    const int id = db.SavePicture(-1, -1, false, "p", &pic);
    RawDb raw(path);
    const std::vector<uint8_t> before = Blob(raw, "image", id);
    const Bitmap big = Picture(1200, 1000, 5);
    {
        // Thread creation fails only while limit is in scope; the test is skipped where that
        // cannot be arranged or where packing uses one thread.
        test::ThreadsCannotStart limit;
        if (!limit.active() || WorkThreads() < 2) GTEST_SKIP() << "thread creation cannot be made to fail here";
        EXPECT_EQ(db.SavePicture(-1, id, false, "", &big), -1);
        EXPECT_EQ(db.SavePicture(-1, -1, false, "q", &big), -1);
    }
    EXPECT_EQ(Blob(raw, "image", id), before);
    EXPECT_EQ(count("SELECT count(*) FROM picture"), 1);
    // With threads allowed again the same save succeeds, so the failed ones left nothing behind
    // that blocks it.
    EXPECT_NE(db.SavePicture(-1, id, false, "", &big), -1);
}

// A TDM never opened gives the failure value of each face call instead of throwing.
TEST(TDMClosed, FaceOperationsGiveTheirFailureValues) {
    TDM dm;
    Bitmap b = Bitmap::create(2, 2, PixelFormat::pf8bit);
    EXPECT_EQ(dm.SavePicture(-1, -1, false, "a", &b), -1);
    EXPECT_FALSE(dm.LoadFace(1, false, b));
    EXPECT_FALSE(dm.GetFaceBitmap(1, false).has_value());
}

} // namespace
} // namespace tav
