// The thumbnail list's content: which patterns it lists, their sizes and
// names, the thumbnails of their front faces, and what it does with a face
// that is missing or damaged and with a library closed while it fills.
#include "core/app/thumb_list.h"
#include "support/library_fixture.h"
#include "support/thumb_fill_all.h"

#include <algorithm>
#include <filesystem>

namespace tav {
namespace {

using test::LibraryTest;
using test::RawDb;

// A w x h 24-bit face of one colour.
Bitmap Plain(int w, int h, TColor c) {
    // pf24bit with every pixel set to c, so any averaging over it gives c back.
    Bitmap b = Bitmap::create(w, h, PixelFormat::pf24bit);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) b.setPixel(x, y, c);
    return b;
}

// The thumbnail's pixels, row by row.
std::vector<uint32_t> Pixels(const Picture32& p) {
    // Row by row, so two lists are equal only when the pixels are laid out alike.
    std::vector<uint32_t> out;
    for (int y = 0; y < p.height(); ++y)
        for (int x = 0; x < p.width(); ++x) out.push_back(p.raster().at(x, y));
    return out;
}
// For a thumbnail entry's Bitmap, each pixel converted by RasterPixel to the 0xAARRGGBB form used
// in the expected values.
std::vector<uint32_t> Pixels(const Bitmap& b) {
    std::vector<uint32_t> out;
    for (int y = 0; y < b.height; ++y)
        for (int x = 0; x < b.width; ++x) out.push_back(RasterPixel(b.pixel(x, y)));
    return out;
}

TEST(MakeFaceThumbnail, ScalingDownAveragesTheColoursEachPixelCovers) {
    // 4 x 2: left half red and blue rows, right half black and white.
    Bitmap face = Bitmap::create(4, 2, PixelFormat::pf24bit);
    for (int x = 0; x < 4; ++x) {
        face.setPixel(x, 0, x < 2 ? MakeColor(255, 0, 0) : MakeColor(0, 0, 0));
        face.setPixel(x, 1, x < 2 ? MakeColor(0, 0, 255) : MakeColor(255, 255, 255));
    }
    // Box 2 against a 4 x 2 face: the width 4 becomes 2 and the height 2 x 2 / 4 = 1, so each
    // thumbnail pixel covers a 2 x 2 block.
    const Picture32 t = MakeFaceThumbnail(face, 2);
    ASSERT_EQ(t.width(), 2);
    ASSERT_EQ(t.height(), 1);
    // (255+0)/2 rounds to 128; black and white average to 128 grey.
    EXPECT_EQ(Pixels(t), (std::vector<uint32_t>{0xFF800080u, 0xFF808080u}));
}

TEST(MakeFaceThumbnail, EightBitFacesGoThroughTheirColourTable) {
    Bitmap face = Bitmap::create(2, 2, PixelFormat::pf8bit);
    face.colorTable[7] = MakeColor(0x10, 0x20, 0x30);
    face.colorTable[9] = MakeColor(0x30, 0x40, 0x50);
    face.pixels = {7, 9, 9, 7};
    // Box 1 averages all four entries: (0x10+0x30)/2 = 0x20, (0x20+0x40)/2 = 0x30, (0x30+0x50)/2 =
    // 0x40. Box 2 keeps the size, with each pixel taken straight from the table.
    EXPECT_EQ(Pixels(MakeFaceThumbnail(face, 1)), (std::vector<uint32_t>{0xFF203040u}));
    EXPECT_EQ(Pixels(MakeFaceThumbnail(face, 2)), (std::vector<uint32_t>{0xFF102030u, 0xFF304050u, 0xFF304050u,
                                                                         0xFF102030u}));
}

TEST(MakeFaceThumbnail, ScalingUpMakesEachFacePixelABlock) {
    Bitmap face = Bitmap::create(2, 1, PixelFormat::pf24bit);
    face.setPixel(0, 0, MakeColor(255, 0, 0));
    face.setPixel(1, 0, MakeColor(0, 255, 0));
    const uint32_t r = 0xFFFF0000u, g = 0xFF00FF00u;
    // Box 4 doubles the 2 x 1 face to 4 x 2, each face pixel becoming a 2 x 2 block, so both rows
    // read r r g g.
    EXPECT_EQ(Pixels(MakeFaceThumbnail(face, 4)), (std::vector<uint32_t>{r, r, g, g, r, r, g, g}));
}

TEST(MakeFaceThumbnail, TheLongerSideFillsTheBoxAndProportionsStay) {
    struct Case { int w, h, box, tw, th; };
    // The shorter side is scaled and rounded to the nearest, at least 1: 33 x 10 / 100 = 3.3 gives
    // 3, 4000 x 120 / 4080 = 117.6 gives 118, 500 x 1 gives 0.24 but 1, and 1 x 3 in box 6 grows
    // to 2 x 6.
    const Case cases[] = {
        {100, 33, 10, 10, 3}, {33, 100, 10, 3, 10}, {1, 3, 6, 2, 6}, {500, 1, 120, 120, 1},
        {7, 7, 120, 120, 120}, {4080, 4000, 120, 120, 118},
    };
    for (const Case& c : cases) {
        const Picture32 t = MakeFaceThumbnail(Plain(c.w, c.h, MakeColor(1, 2, 3)), c.box);
        EXPECT_EQ(t.width(), c.tw) << c.w << 'x' << c.h;
        EXPECT_EQ(t.height(), c.th) << c.w << 'x' << c.h;
    }
    // A face with no pixels gives an empty thumbnail.
    EXPECT_TRUE(MakeFaceThumbnail(Bitmap{}, 120).empty());
}

class ThumbFillTest : public LibraryTest {
protected:
    int Add(const std::string& name, int w, int h, TColor c, int classId = -1) {
        const Bitmap face = Plain(w, h, c);
        // Saves a plain face under name and returns the id that SavePicture gives.
        return db.SavePicture(classId, -1, false, name, &face);
    }
    // Every entry of the fill, n at a time (test::TakeWholeFill).
    static std::vector<ThumbEntry> All(ThumbFill& fill, size_t n, std::vector<size_t>* leftOut = nullptr,
                                       int threads = WorkThreads()) {
        return test::TakeWholeFill(fill, n, leftOut, threads);
    }
    // The same in list order.
    static std::vector<ThumbEntry> Sorted(std::vector<ThumbEntry> entries) {
        // With several decoders the entries come in any order; sorting by index restores the
        // list's order.
        std::sort(entries.begin(), entries.end(), [](const ThumbEntry& a, const ThumbEntry& b) { return a.index < b.index; });
        return entries;
    }
    // The ids of the entries' patterns.
    static std::vector<int> Ids(const ThumbFill& fill, const std::vector<ThumbEntry>& entries) {
        std::vector<int> ids;
        // index is a place in fill.patterns(), which this maps back to the pattern's id.
        for (const ThumbEntry& e : entries) ids.push_back(fill.patterns()[e.index].id);
        return ids;
    }
};

TEST_F(ThumbFillTest, LiveCopiedAndClassedPatternsAreListedWithSizeNameAndFrontFace) {
    const int cls = addClass(-1, "类");
    const int a = Add("甲", 30, 20, MakeColor(255, 0, 0));
    const int b = Add("  乙 ", 8, 40, MakeColor(0, 0, 255), cls);
    const int gone = Add("丙", 5, 5, MakeColor(0, 255, 0));
    ASSERT_TRUE(db.CopyPicture(cls, a));
    const int copy = db.FindPictureId("甲 副本");
    RawDb raw(path);
    // gone is marked deleted through the raw database, outside db.
    raw.exec("UPDATE picture SET Deleted = 1 WHERE id = " + std::to_string(gone));

    ThumbFill fill(db, 10);
    // The deleted pattern is not counted, while the class that b is in does not keep it out.
    EXPECT_EQ(fill.size(), 3u);
    const std::vector<ThumbEntry> e = Sorted(All(fill, 2));
    ASSERT_EQ(Ids(fill, e), (std::vector<int>{a, b, copy}));
    const auto row = [&](size_t i) -> const LibPicture& { return fill.patterns()[e[i].index]; };
    EXPECT_EQ(row(0).name, "甲");
    EXPECT_EQ(row(0).width, 30);
    EXPECT_EQ(row(0).height, 20);
    // The spaces around the name are trimmed.
    EXPECT_EQ(row(1).name, "乙");
    EXPECT_EQ(row(1).width, 8);
    EXPECT_EQ(row(1).height, 40);
    // A copy has no size until one of its faces is saved; its thumbnail is
    // the original's front face.
    EXPECT_EQ(row(2).name, "甲 副本");
    EXPECT_EQ(row(2).width, 0);
    EXPECT_EQ(row(2).height, 0);

    // Box 10: 30 x 20 gives 10 x 6.7, rounded to 7, so 70 red pixels; 8 x 40 gives 2 x 10, so 20
    // blue pixels.
    EXPECT_EQ(e[0].picture.width, 10);
    EXPECT_EQ(e[0].picture.height, 7);
    EXPECT_EQ(Pixels(e[0].picture), std::vector<uint32_t>(70, 0xFFFF0000u));
    EXPECT_EQ(e[1].picture.width, 2);
    EXPECT_EQ(e[1].picture.height, 10);
    EXPECT_EQ(Pixels(e[1].picture), std::vector<uint32_t>(20, 0xFF0000FFu));
    EXPECT_EQ(Pixels(e[2].picture), Pixels(e[0].picture));
}

TEST_F(ThumbFillTest, PatternsWithAMissingOrDamagedFrontFaceAreLeftOutAndTheRestListed) {
    struct Case {
        const char* what;
        const char* blob; // SQL expression for the stored front face
    };
    const Case cases[] = {
        {"no front face", "NULL"},
        {"empty", "x''"},
        {"length field of 4 GB", "x'FFFFFFFF789C0300'"},
        {"cut in half", "substr(image, 1, length(image) / 2)"},
        {"not compressed", "x'10000000000102030405060708'"},
    };
    std::vector<int> good;
    good.push_back(Add("first", 4, 4, MakeColor(1, 1, 1)));
    std::vector<std::string> damagedIds;
    for (const Case& c : cases) {
        const int id = Add(c.what, 6, 6, MakeColor(9, 9, 9));
        RawDb raw(path);
        // Only the stored front face is replaced by the case's SQL expression.
        raw.exec(std::string("UPDATE picture SET image = ") + c.blob + " WHERE id = " + std::to_string(id));
        damagedIds.push_back(std::to_string(id));
        // A good pattern after each damaged one shows that a failure does not stop the patterns
        // behind it.
        good.push_back(Add(std::string("after ") + c.what, 4, 4, MakeColor(2, 2, 2)));
    }
    test::Ui().reset();
    ThumbFill fill(db, 16);
    // Damaged patterns are still in the list; they are dropped only when their faces are made.
    EXPECT_EQ(fill.size(), good.size() + std::size(cases));
    // One decoder: the faces are made in list order.
    EXPECT_EQ(Ids(fill, All(fill, 3, nullptr, 1)), good);
    // Each one left out says why in the log.
    ASSERT_EQ(test::Ui().logged.size(), std::size(cases));
    // With one decoder the log lines come in list order, each naming the left-out pattern's id
    // followed by a bracket.
    for (size_t i = 0; i < damagedIds.size(); ++i)
        EXPECT_NE(test::Ui().logged[i].find("图形 " + damagedIds[i] + " ["), std::string::npos)
            << test::Ui().logged[i];
}

TEST_F(ThumbFillTest, AThumbnailKeepsTheNearestPaletteColourNumberOfEachPixel) {
    // Two colours off the palette, each in the middle of its cell of 8 x 8
    // x 8 colours, and one on it, side by side.
    const TColor colours[3] = {MakeColor(252, 4, 12), MakeColor(20, 92, 196), PaletteColors[42]};
    // Both off-palette colours are checked to lie outside the palette, so their numbers must come
    // from a nearest match.
    ASSERT_LT(PaletteIndexOf(colours[0]), 0);
    ASSERT_LT(PaletteIndexOf(colours[1]), 0);
    Bitmap face = Bitmap::create(3, 1, PixelFormat::pf24bit);
    for (int x = 0; x < 3; ++x) face.setPixel(x, 0, colours[x]);
    ASSERT_GT(db.SavePicture(-1, -1, false, "三色", &face), 0);
    ThumbFill fill(db, 3);
    const std::vector<ThumbEntry> e = All(fill, 1);
    ASSERT_EQ(e.size(), 1u);
    const Bitmap& t = e[0].picture;
    // The thumbnail is 8-bit with the palette as its colour table, so each pixel is a palette
    // number.
    EXPECT_EQ(t.format, PixelFormat::pf8bit);
    EXPECT_EQ(t.colorTable, PaletteColors);
    ASSERT_EQ(t.width, 3);
    // Box 3 keeps the 3 x 1 face's size, so pixel x of the thumbnail is face pixel x.
    for (int x = 0; x < 3; ++x) EXPECT_EQ(t.row(0)[x], NearestColorNumber(colours[x])) << x;
}

TEST_F(ThumbFillTest, EachPatternLeftOutIsNamedByItsPlaceInTheList) {
    const int a = Add("a", 4, 4, MakeColor(1, 1, 1));
    const int b = Add("b", 4, 4, MakeColor(1, 1, 1));
    const int c = Add("c", 4, 4, MakeColor(1, 1, 1));
    RawDb raw(path);
    raw.exec("UPDATE picture SET image = NULL WHERE id = " + std::to_string(b));
    ThumbFill fill(db, 4);
    ASSERT_EQ(fill.patterns().size(), 3u);
    // The pattern with no face still takes place 1 in the list.
    EXPECT_EQ(fill.patterns()[1].id, b);
    std::vector<size_t> leftOut;
    const std::vector<ThumbEntry> e = Sorted(All(fill, 3, &leftOut));
    // leftOut reports place 1, and the others keep their places 0 and 2 rather than being
    // renumbered.
    EXPECT_EQ(leftOut, std::vector<size_t>{1});
    ASSERT_EQ(Ids(fill, e), (std::vector<int>{a, c}));
    EXPECT_EQ(e[0].index, 0u);
    EXPECT_EQ(e[1].index, 2u);
}

TEST_F(ThumbFillTest, ALibraryClosedOrSwitchedMeanwhileEndsTheFillWithNothingMoreTaken) {
    for (int i = 0; i < 6; ++i) Add("p" + std::to_string(i), 3, 3, MakeColor(0, 0, 0));
    const std::string other = dir.file("other.mvd");
    // Copied after the six patterns are saved, so other.mvd holds them too.
    std::filesystem::copy_file(path, other);
    // Starts the fill with a callback that does nothing and returns it, so Take can follow in one
    // expression.
    const auto started = [](ThumbFill& fill) {
        fill.Start([] {});
        return &fill;
    };

    ThumbFill closed(db, 8);
    db.CloseProject();
    // The library was closed after the fill was made: the first Take gives nothing and leaves the
    // fill done and interrupted.
    EXPECT_TRUE(started(closed)->Take(10).empty());
    EXPECT_TRUE(closed.done());
    EXPECT_TRUE(closed.interrupted());

    ASSERT_TRUE(db.OpenProject(path));
    ThumbFill switched(db, 8);
    // Same patterns in another file: its ids are not the ones listed.
    ASSERT_TRUE(db.OpenProject(other));
    EXPECT_TRUE(started(switched)->Take(10).empty());
    EXPECT_TRUE(switched.done());
    EXPECT_TRUE(switched.interrupted());

    // Reopening the library the fill began on goes on.
    ASSERT_TRUE(db.OpenProject(path));
    ThumbFill reopened(db, 8);
    db.CloseProject();
    ASSERT_TRUE(db.OpenProject(path));
    // Closed and reopened from the same path before the first Take: all six come and the fill is
    // not interrupted.
    EXPECT_EQ(All(reopened, 10).size(), 6u);
    EXPECT_TRUE(reopened.done());
    EXPECT_FALSE(reopened.interrupted());
}

TEST_F(ThumbFillTest, ThePatternsInViewAreMadeFirstThenThoseAfterThemThenThoseBefore) {
    std::vector<int> ids;
    for (int i = 0; i < 8; ++i) ids.push_back(Add("p" + std::to_string(i), 3, 3, MakeColor(0, 0, 0)));
    ThumbFill fill(db, 8);
    // With place 5 in view and one decoder, the order runs from 5 to the end, then wraps to 0 up
    // to 4.
    fill.SetVisible(5);
    std::vector<size_t> order;
    for (const ThumbEntry& e : All(fill, 3, nullptr, 1)) order.push_back(e.index);
    EXPECT_EQ(order, (std::vector<size_t>{5, 6, 7, 0, 1, 2, 3, 4}));
}

TEST_F(ThumbFillTest, FacesLargerThanTheMemoryBudgetAreMadeOneAtATimeAndAllOfThemAre) {
    std::vector<int> ids;
    for (int i = 0; i < 12; ++i) ids.push_back(Add("p" + std::to_string(i), 40, 30, MakeColor(uint8_t(i), 0, 0)));
    // A budget smaller than any face: no two decoders may hold memory at
    // once, and none waits for ever.
    ThumbFill fill(db, 8, 1);
    const std::vector<ThumbEntry> e = Sorted(All(fill, 5, nullptr, 4));
    // After sorting, the ids come in saving order, one entry for each pattern.
    EXPECT_EQ(Ids(fill, e), ids);
}

TEST_F(ThumbFillTest, NothingIsListedWithoutALibrary) {
    Add("p", 3, 3, MakeColor(0, 0, 0));
    db.CloseProject();
    ThumbFill fill(db, 8);
    // Made after the library closed: empty and done at once, and, unlike a fill whose library
    // closed later, not interrupted.
    EXPECT_EQ(fill.size(), 0u);
    EXPECT_TRUE(fill.done());
    fill.Start([] {});
    EXPECT_TRUE(fill.Take(5).empty());
    EXPECT_FALSE(fill.interrupted());
}

} // namespace
} // namespace tav
