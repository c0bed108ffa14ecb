// Saving a face through a connection of its own, as the editor does on a
// thread of the pool: what is stored, and a library that refuses writes.
#include "core/app/face_save.h"
#include "core/paint/raster.h"
#include "support/library_fixture.h"

#include <thread>

namespace tav {
namespace {

using test::LibraryTest;

class FaceSaveTest : public LibraryTest {
protected:
    // A w x h face of palette numbers (x + 2y) % 200 + 10.
    static Bitmap Numbers(int w, int h) {
        Bitmap b = Bitmap::create(w, h, PixelFormat::pf8bit);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) b.row(y)[x] = uint8_t((x + 2 * y) % 200 + 10);
        return b;
    }
};

TEST_F(FaceSaveTest, TheFaceWithItsLayersIsStoredFromAnotherThread) {
    const int w = 30, h = 20;
    const Bitmap face = Numbers(w, h);
    const int id = db.SavePicture(-1, -1, false, "p", &face);
    ASSERT_GT(id, 0);
    PatternDocument doc;
    doc.SetBitmap(std::make_shared<const Bitmap>(face));
    // A 4 x 3 picture of palette colour 5 pasted at (7, 11).
    doc.AddLayer({Picture32::filled(4, 3, RasterPixel(GetPaletteColor(5))), 7, 11, {}});

    const TDM::OwnConnection library = db.OpenSecondConnection();
    int stored = -1;
    std::thread saver([&] { stored = SaveFace(doc, library.get(), id, true); });
    saver.join();
    EXPECT_EQ(stored, id);

    Bitmap back;
    ASSERT_TRUE(db.LoadFace(id, true, back));
    ASSERT_EQ(back.width, w);
    ASSERT_EQ(back.height, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const bool pasted = x >= 7 && x < 11 && y >= 11 && y < 14;
            EXPECT_EQ(back.colorTable[back.row(y)[x]], pasted ? GetPaletteColor(5) : face.colorTable[face.row(y)[x]])
                << x << ", " << y;
        }
    // The front face and the name stay.
    Bitmap front;
    ASSERT_TRUE(db.LoadFace(id, false, front));
    EXPECT_TRUE(front.pixels == face.pixels);
    EXPECT_EQ(db.GetPictureName(id), "p");
}

TEST_F(FaceSaveTest, AConnectionOpenedWhileTheLibraryRefusesWritesRefusesThemToo) {
    const Bitmap face = Numbers(6, 4);
    const int id = db.SavePicture(-1, -1, false, "p", &face);
    ASSERT_TRUE(ExecSqlOn(db.Connection(), "PRAGMA query_only = 1"));
    PatternDocument doc;
    doc.SetBitmap(std::make_shared<const Bitmap>(Numbers(6, 4)));
    doc.EditStep([](const Raster32& r) { r.at(0, 0) = RasterPixel(GetPaletteColor(3)); });
    const TDM::OwnConnection library = db.OpenSecondConnection();
    try {
        SaveFace(doc, library.get(), id, false);
        ADD_FAILURE() << "the save went through";
    } catch (const CoreError& e) {
        EXPECT_NE(std::string(e.what()).find("只读"), std::string::npos) << e.what();
    }
    Bitmap stored;
    ASSERT_TRUE(db.LoadFace(id, false, stored));
    EXPECT_TRUE(stored.pixels == face.pixels);
}

TEST_F(FaceSaveTest, NoSecondConnectionWithoutALibrary) {
    db.CloseProject();
    EXPECT_THROW(db.OpenSecondConnection(), DatabaseError);
}

} // namespace
} // namespace tav
