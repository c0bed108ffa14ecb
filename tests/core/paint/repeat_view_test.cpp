#include "core/paint/repeat_view.h"
#include "paint_test_util.h"

#include <gtest/gtest.h>

namespace tav {
namespace {

using test::RasterRows;
using test::Rows;
using test::TestPicture;

TEST(RepeatView, TileXAndTileYCountWithinTheTile) {
    const RepeatView across{true, true, false, 10, 8};
    const RepeatView both{true, true, true, 10, 8};
    const RepeatView off{false, true, true, 10, 8};
    struct Case { RepeatView v; int x, y, tx, ty; };
    for (const auto& c : std::vector<Case>{
             {across, 16, 5, 6, 5},  // column 16 of a 30-wide view is column 6
             {across, 20, 20, 10, 20}, // a remainder of 0 is the tile width; rows unchanged
             {across, 1, 1, 1, 1},
             {across, 30, 8, 10, 8},
             {both, 11, 9, 1, 1},
             {both, 24, 16, 4, 8},
             {off, 16, 20, 16, 20}}) {
        EXPECT_EQ(TileX(c.v, c.x), c.tx) << c.x;
        EXPECT_EQ(TileY(c.v, c.y), c.ty) << c.y;
    }
}

TEST(RepeatView, OnlyTheCentreTileIsEditable) {
    const RepeatView across{true, true, false, 10, 8};
    const RepeatView down{true, false, true, 10, 8};
    const RepeatView both{true, true, true, 10, 8};
    struct Case { RepeatView v; int x, y; bool editable; };
    for (const auto& c : std::vector<Case>{
             {RepeatView{}, -5, 100, true},
             {across, 10, 0, true}, {across, 19, 7, true}, {across, 9, 3, false}, {across, 20, 3, false},
             {across, 15, -2, true},  // rows do not repeat: a press above the picture still draws what falls inside
             {down, 3, 8, true}, {down, 3, 16, false}, {down, 3, 7, false},
             {both, 10, 8, true}, {both, 19, 15, true}, {both, 15, 3, false}, {both, 3, 12, false}}) {
        EXPECT_EQ(InEditableTile(c.v, c.x, c.y), c.editable) << c.x << "," << c.y;
    }
}

// The tiled picture of a face entered and shown as it is.
PictureResult Tiled(const Raster32& face, bool across, bool down) {
    return RepeatPicture(face, RepeatCopies::Of(face), {true, across, down, face.width, face.height});
}

TEST(RepeatView, CopiesAroundTheCentreAreDarkenedBy50) {
    const uint32_t a = 0x12000000u | 100u << 16 | 30u << 8 | 200u;   // top byte kept
    const uint32_t b = 0xFF000000u | 60u << 16 | 255u << 8 | 49u;
    const uint32_t da = 0x12000000u | 50u << 16 | 0u << 8 | 150u;     // 30 - 50 clamps at 0
    const uint32_t db = 0xFF000000u | 10u << 16 | 205u << 8 | 0u;
    TestPicture p(2, 1);
    p.px = {a, b};
    struct Case { bool across, down; int w, h; std::vector<uint32_t> px; };
    for (const auto& c : std::vector<Case>{
             {true, false, 6, 1, {da, db, a, b, da, db}},
             {false, true, 2, 3, {da, db, a, b, da, db}},
             {true, true, 6, 3, {da, db, da, db, da, db, da, db, a, b, da, db, da, db, da, db, da, db}},
             {false, false, 2, 1, {a, b}}}) {
        PictureResult r = Tiled(p.raster(), c.across, c.down);
        ASSERT_TRUE(r.ok());
        const Raster32 o = r.picture.raster();
        ASSERT_EQ(o.width, c.w);
        ASSERT_EQ(o.height, c.h);
        for (int y = 0; y < c.h; ++y)
            for (int x = 0; x < c.w; ++x)
                EXPECT_EQ(o.at(x, y), c.px[size_t(y) * c.w + x]) << c.across << c.down << " " << x << "," << y;
    }
}

// The copies show the face as it was on entering; the centre shows it as
// it is. An 8-bit face is shared by its copies, not copied.
TEST(RepeatView, TheCopiesKeepTheFaceAsItWasOnEntering) {
    TestPicture face(Rows{"abc", "def"});
    const RepeatCopies copies = RepeatCopies::Of(face.raster());
    face.px[0] = 'X';
    PictureResult r = RepeatPicture(face.raster(), copies, {true, true, false, 3, 2});
    ASSERT_TRUE(r.ok());
    const char a = char('a' - kRepeatDarken), d = char('d' - kRepeatDarken);
    EXPECT_EQ(RasterRows(r.picture.raster())[0], std::string{a} + char('b' - kRepeatDarken) + char('c' - kRepeatDarken) + "Xbc" +
                                                     a + char('b' - kRepeatDarken) + char('c' - kRepeatDarken));
    EXPECT_EQ(copies.at(0, 1), DarkenedPixel('d'));
    EXPECT_EQ(RasterRows(r.picture.raster())[1].substr(0, 1), std::string{d});

    auto bitmap = std::make_shared<Bitmap>(Bitmap::create(1000, 1000, PixelFormat::pf8bit));
    bitmap->colorTable[0] = MakeColor(100, 120, 140);
    const RepeatCopies shared = RepeatCopies::Of(bitmap);
    EXPECT_EQ(shared.memoryBytes(), 0u);
    EXPECT_EQ(shared.at(999, 999), DarkenedPixel(RasterPixel(MakeColor(100, 120, 140))));
}

// A face of more than 256 colours keeps its darkened pixels whole.
TEST(RepeatView, CopiesOfManyColours) {
    TestPicture many(30, 10);
    for (size_t i = 0; i < many.px.size(); ++i) many.px[i] = 0xFF000000u | uint32_t(i * 97);
    const RepeatCopies c = RepeatCopies::Of(many.raster());
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 30; ++x) EXPECT_EQ(c.at(x, y), DarkenedPixel(many.at(x, y)));
}

// A face held as a 24-bit bitmap: its copies are its colours darkened, kept
// as colour numbers when every colour is a palette colour.
TEST(RepeatView, CopiesOfATwentyFourBitFace) {
    for (const bool palette : {true, false}) {
        Bitmap b = Bitmap::create(23, 17, PixelFormat::pf24bit);
        for (int y = 0; y < b.height; ++y)
            for (int x = 0; x < b.width; ++x)
                b.setPixel(x, y, palette ? GetPaletteColor((x / 3 + y * 5) % 256) : MakeColor(uint8_t(x * 11), uint8_t(y * 13), 7));
        const RepeatCopies c = RepeatCopies::Of(std::make_shared<const Bitmap>(b));
        ASSERT_EQ(c.width(), 23);
        ASSERT_EQ(c.height(), 17);
        if (palette) EXPECT_EQ(c.memoryBytes(), size_t(23 * 17));
        else EXPECT_GE(c.memoryBytes(), size_t(23 * 17) * sizeof(uint32_t));
        for (int y = 0; y < b.height; ++y)
            for (int x = 0; x < b.width; ++x)
                ASSERT_EQ(c.at(x, y), DarkenedPixel(RasterPixel(b.pixel(x, y)))) << palette << " " << x << "," << y;
    }
}

// Each colour channel on its own loses 50, clamped at 0; the top byte is
// kept: every channel value in every channel, beside the others' extremes.
TEST(RepeatView, DarkeningTakesFiftyFromEachChannelAlone) {
    const auto expect = [](uint32_t top, int r, int g, int b) {
        return top << 24 | uint32_t(std::max(r - 50, 0)) << 16 | uint32_t(std::max(g - 50, 0)) << 8 | uint32_t(std::max(b - 50, 0));
    };
    for (const uint32_t top : {0x00u, 0x12u, 0x80u, 0xFFu})
        for (int v = 0; v < 256; ++v)
            for (const int other : {0, 49, 50, 51, 127, 128, 177, 178, 255}) {
                const auto px = [&](int r, int g, int b) { return top << 24 | uint32_t(r) << 16 | uint32_t(g) << 8 | uint32_t(b); };
                ASSERT_EQ(DarkenedPixel(px(v, other, other)), expect(top, v, other, other)) << v << " " << other;
                ASSERT_EQ(DarkenedPixel(px(other, v, other)), expect(top, other, v, other)) << v << " " << other;
                ASSERT_EQ(DarkenedPixel(px(other, other, v)), expect(top, other, other, v)) << v << " " << other;
            }
}

// Copies that share their face read it as it is until they are kept; kept
// (at once, or tiles of it kept apart first, before they changed), they
// hold the face as it was, at a byte a pixel when it is of palette colours.
TEST(RepeatView, SharedCopiesKeepTheFaceAsItWasOnceKept) {
    const uint32_t a = RasterPixel(GetPaletteColor(20)), b = RasterPixel(GetPaletteColor(77));
    const uint32_t off = 0xFF000000u | 3u << 16 | 200u << 8 | 101u; // no palette colour
    struct Case { bool palette, apartFirst; };
    for (const Case c : std::vector<Case>{{true, false}, {true, true}, {false, false}, {false, true}}) {
        SCOPED_TRACE(testing::Message() << c.palette << c.apartFirst);
        TestPicture face(37, 300);
        for (int y = 0; y < face.height; ++y)
            for (int x = 0; x < face.width; ++x) face.px[size_t(y) * face.width + x] = (x + y) % 3 ? a : c.palette ? b : off;
        const TestPicture was = face;
        RepeatCopies copies = RepeatCopies::Sharing(face.raster());
        EXPECT_EQ(copies.memoryBytes(), 0u);
        face.px[0] = b;
        EXPECT_EQ(copies.at(0, 0), DarkenedPixel(b)) << "read from the face itself";
        face.px[0] = was.px[0];
        if (c.apartFirst) {
            // Rows 0 to 31 (two rows of tiles) kept apart, then changed.
            copies.KeepApart({5, 3, 6, 20});
            for (size_t i = 0; i < size_t(37 * 32); ++i) face.px[i] = kWhitePixel;
            EXPECT_EQ(copies.at(30, 31), DarkenedPixel(was.at(30, 31)));
        }
        copies.Keep();
        for (uint32_t& p : face.px) p = kWhitePixel;
        for (int y = 0; y < face.height; ++y)
            for (int x = 0; x < face.width; ++x) ASSERT_EQ(copies.at(x, y), DarkenedPixel(was.at(x, y))) << x << "," << y;
        if (c.palette) EXPECT_EQ(copies.memoryBytes(), size_t(37 * 300));
        else EXPECT_GE(copies.memoryBytes(), size_t(37 * 300) * sizeof(uint32_t));
    }
}

// Copies that share their face keep the tiles of it that are about to
// change, each once, and read the face elsewhere: a change costs what it
// changes. Asked for all of it, they keep the face whole.
TEST(RepeatView, SharedCopiesKeepApartOnlyTheTilesAboutToChange) {
    constexpr int kTile = RepeatCopies::kTileWidth * RepeatCopies::kTileHeight;
    TestPicture face(600, 100);
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 600; ++x) face.px[size_t(y) * 600 + x] = RasterPixel(GetPaletteColor((x / 7 + y) % 200));
    const TestPicture was = face;
    RepeatCopies copies = RepeatCopies::Sharing(face.raster());
    copies.KeepApart({300, 20, 310, 21});
    EXPECT_EQ(copies.memoryBytes(), size_t(kTile));
    copies.KeepApart({301, 17, 500, 31}); // the same tile
    EXPECT_EQ(copies.memoryBytes(), size_t(kTile));
    for (int x = 256; x < 512; ++x) face.px[size_t(20) * 600 + x] = kWhitePixel;
    face.px[0] = kWhitePixel; // not kept apart: read as it is now
    EXPECT_EQ(copies.at(300, 20), DarkenedPixel(was.at(300, 20)));
    EXPECT_EQ(copies.at(0, 0), DarkenedPixel(kWhitePixel));
    // Tiles at the right edge are cut to the face.
    copies.KeepApart({590, 99, 600, 100});
    EXPECT_EQ(copies.memoryBytes(), size_t(kTile + (600 - 512) * (100 - 96)));
    face.px[0] = was.px[0];
    copies.KeepApart({0, 0, 600, 100});
    EXPECT_FALSE(copies.SharesItsFace());
    EXPECT_EQ(copies.memoryBytes(), size_t(600 * 100));
    for (uint32_t& p : face.px) p = kWhitePixel;
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 600; ++x) ASSERT_EQ(copies.at(x, y), DarkenedPixel(was.at(x, y))) << x << "," << y;
}

// A row of copies sampled at any columns (repeated, out of order) gives
// the pixels one by one: from a shared 8-bit bitmap, colour numbers,
// whole darkened pixels and a face read as it is.
TEST(RepeatView, SampledRowsAreThePixelsOneByOne) {
    TestPicture palette(23, 17), many(23, 17);
    for (int y = 0; y < 17; ++y)
        for (int x = 0; x < 23; ++x) {
            palette.px[size_t(y) * 23 + x] = RasterPixel(GetPaletteColor((x / 3 + y * 5) % 256));
            many.px[size_t(y) * 23 + x] = 0xFF000000u | uint32_t((x * 131 + y * 7919) * 2654435761u) >> 8;
        }
    struct Case { const char* name; RepeatCopies copies; };
    std::vector<Case> cases;
    cases.push_back({"bitmap", RepeatCopies::Of(test::BlockBitmap(PixelFormat::pf8bit))});
    cases.push_back({"numbers", RepeatCopies::Of(palette.raster())});
    cases.push_back({"pixels", RepeatCopies::Of(many.raster())});
    cases.push_back({"shared", RepeatCopies::Sharing(many.raster())});
    // Read from the face or, where it changed since, from tiles kept apart
    // (the top row of tiles), of colour numbers and of other colours.
    TestPicture changed = palette, changedMany = many;
    for (TestPicture* face : {&changed, &changedMany}) {
        cases.push_back({"tiles kept apart", RepeatCopies::Sharing(face->raster())});
        cases.back().copies.KeepApart({3, 2, 9, 5});
        for (int y = 0; y < 16; ++y) face->px[size_t(y) * 23 + 4] = kWhitePixel;
    }
    const std::vector<int> cols{22, 0, 5, 5, 6, 7, 21, 1, 1, 0};
    for (const Case& c : cases) {
        for (int y = 0; y < 17; ++y) {
            std::vector<uint32_t> out(cols.size() + 1, 0xDEADBEEFu);
            c.copies.Sample(y, cols.data(), int(cols.size()), out.data());
            for (size_t i = 0; i < cols.size(); ++i) ASSERT_EQ(out[i], c.copies.at(cols[i], y)) << c.name << " " << i << "," << y;
            EXPECT_EQ(out.back(), 0xDEADBEEFu) << "nothing beyond the run";
        }
    }
    EXPECT_EQ(cases[1].copies.at(4, 2), DarkenedPixel(palette.at(4, 2)));
    EXPECT_EQ(cases[3].copies.at(4, 2), DarkenedPixel(many.at(4, 2)));
    EXPECT_EQ(cases[4].copies.at(4, 2), DarkenedPixel(palette.at(4, 2)));
    EXPECT_EQ(cases[5].copies.at(4, 15), DarkenedPixel(many.at(4, 15)));
}

TEST(RepeatView, ATiledPictureBeyondTheLimitsIsRefused) {
    std::vector<uint32_t> row(size_t(kMaxPatternSide), 'x');
    const Raster32 wide{row.data(), kMaxPatternSide / 3 + 1, 1, 0};
    EXPECT_FALSE(Tiled(wide, true, false).ok());
    EXPECT_TRUE(Tiled(wide, false, true).ok());
    const Raster32 fits{row.data(), kMaxPatternSide / 3, 1, 0};
    EXPECT_TRUE(Tiled(fits, true, false).ok());
    const Raster32 tall{row.data(), 2, kMaxPatternSide / 3 + 1, 0};
    PictureResult r = Tiled(tall, false, true);
    EXPECT_FALSE(r.ok());
    EXPECT_NE(r.refusal.find("16384"), std::string::npos);
}

TEST(RepeatView, PreviewTilesSqueezesWiderAndCutsTaller) {
    struct Case { Rows src; int w, h; Rows expect; };
    for (const auto& c : std::vector<Case>{
             {{"ab", "cd"}, 5, 3, {"ababa", "cdcdc", "ababa"}},
             {{"abcd", "efgh", "ijkl"}, 2, 2, {"ac", "eg"}},  // 4 columns into 2, the top 2 rows
             {{"abc"}, 3, 2, {"abc", "abc"}}}) {
        TestPicture p(c.src);
        PictureResult r = TilePreview(p.raster(), c.w, c.h);
        ASSERT_TRUE(r.ok());
        EXPECT_EQ(RasterRows(r.picture.raster()), c.expect) << c.src[0];
    }
    TestPicture p(Rows{"ab"});
    EXPECT_FALSE(TilePreview(p.raster(), 0, 3).ok());
    EXPECT_FALSE(TilePreview(p.raster(), 3, -1).ok());
}

} // namespace
} // namespace tav
