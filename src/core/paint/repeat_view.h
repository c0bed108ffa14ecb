#pragma once
// The repeat view: the picture shown with copies of itself beside it (3 x 1),
// above and below it (1 x 3) or all around (3 x 3), the copies darkened, so
// that the designer sees how the pattern joins when it is knitted again and
// again. Only the centre tile is edited. The view is a way of showing the
// one picture: the copies are drawn from the face as it was when the view
// was entered (RepeatCopies): the face itself, where it has not changed
// since, and the parts of it as they were where it has (kept tile by tile
// as they first change), so the view costs no more whatever the face's
// size and the tiling. Also the tiled picture of the preview page.

#include <cstddef> // before bitmap.h, which uses size_t
#include "core/codec/bitmap.h"
#include "core/paint/picture.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace tav {

// The repeat-view state of one editor: all off and 0 when it opens; the tile
// size is the picture's size when the view was entered.
struct RepeatView {
    bool on = false;
    bool across = false; // copies left and right
    bool down = false;   // copies above and below
    int tileWidth = 0;
    int tileHeight = 0;
};

// Darkening of the copies around the centre tile, per colour channel.
constexpr int kRepeatDarken = 50;
static_assert(kRepeatDarken > 0 && kRepeatDarken < 0x80);

// The pixel darkened by kRepeatDarken per colour channel (clamped at 0), the
// top byte kept. Whole rows of copies are darkened as they are painted: the
// channels are worked on side by side in the one 32-bit word (no channel
// borrows from the next), which the compiler also runs on several pixels
// at once.
constexpr uint32_t DarkenedPixel(uint32_t p) {
    constexpr uint32_t darken = uint32_t(kRepeatDarken) * 0x010101u;
    // Bit 7 of each byte: the byte is at least kRepeatDarken (a byte with
    // bit 7 clear reaches it by adding 0x80 - kRepeatDarken, which carries
    // into no other byte).
    const uint32_t atLeast = (((p & 0x7F7F7F7Fu) + uint32_t(0x80 - kRepeatDarken) * 0x01010101u) | p) & 0x80808080u;
    const uint32_t ones = atLeast >> 7;
    const uint32_t keep = ((ones << 8) - ones) | 0xFF000000u;
    return (p & keep) - (darken & keep);
}

// What the darkened copies around the centre tile show: the face as it was
// when the view was entered, darkened. A face of palette colours is kept as
// its colour numbers, one byte a pixel, with the darkened palette (a face
// still held as its 8-bit bitmap is shared, not copied); a face of other
// colours keeps its darkened pixels whole. Copies may also read a face of
// 32-bit pixels itself (Sharing): the view then costs nothing to enter, and
// before a part of the face changes the copies keep the tiles there as
// they are (KeepApart: copy on write), so that a change costs what it
// changes; once the face may change anywhere, or go, they keep all of it
// (Keep).
class RepeatCopies {
public:
    // The tiles kept apart: wide and low, as the edits' undo points keep
    // theirs.
    static constexpr int kTileWidth = 256, kTileHeight = 16;

    RepeatCopies();
    ~RepeatCopies();
    RepeatCopies(RepeatCopies&&) noexcept;
    RepeatCopies& operator=(RepeatCopies&&) noexcept;

    // The copies of a face of 32-bit pixels, kept apart from it at once.
    // Throws std::bad_alloc without memory for them.
    static RepeatCopies Of(const Raster32& face);
    // The copies of a face held as a bitmap: an 8-bit one is shared, another
    // is kept as Of(Raster32) keeps its pixels.
    static RepeatCopies Of(std::shared_ptr<const Bitmap> face);
    // Copies that read the face itself, darkening it as they are read. The
    // caller keeps the face alive, and changes a part of it only after
    // KeepApart of that part, until it has called Keep() or dropped the
    // copies.
    static RepeatCopies Sharing(const Raster32& face);
    // The face is about to change within area (face pixels): copies that
    // share it keep its tiles there as they are, those not kept yet (all
    // of it: Keep). Nothing for copies that do not share their face. Throws
    // std::bad_alloc without memory for a tile; the tiles kept before stay.
    void KeepApart(PixelRect area);
    // Makes copies that share their face kept apart from it whole, so that
    // the face may change anywhere or go (Kept in their place). Nothing for
    // copies already kept. Throws std::bad_alloc without memory for them;
    // they then still share the face.
    void Keep();
    // Copies that share their face, kept apart from it whole: they are only
    // read meanwhile, so another thread may make them while these are
    // painted. Throws std::bad_alloc.
    RepeatCopies Kept() const;
    // Whether the copies still read their face.
    bool SharesItsFace() const { return shared_.bits != nullptr; }

    int width() const { return width_; }
    int height() const { return height_; }
    // The darkened pixel (x, y) of the face.
    uint32_t at(int x, int y) const;
    // The darkened pixels of row y at the columns cols[0 .. n) into out[0
    // .. n): at(cols[i], y) for each i, a row at a time.
    void Sample(int y, const int* cols, int n, uint32_t* out) const;
    // Bytes of pixels held besides a shared bitmap or face.
    size_t memoryBytes() const;

private:
    // A tile of the face as it was: its colour numbers, or its darkened
    // pixels when it holds other colours than the palette's.
    struct Tile {
        int width = 0;
        std::vector<uint8_t> numbers;
        std::vector<uint32_t> pixels;
    };
    // The tile kept at face pixel (x, y); null where the face is read.
    const Tile* KeptTile(int x, int y) const;
    uint32_t TileAt(const Tile& t, int x, int y) const;

    int width_ = 0, height_ = 0;
    Raster32 shared_; // the face itself, until Keep
    std::shared_ptr<const Bitmap> bitmap_;
    std::unique_ptr<uint8_t[]> indices_; // the colour numbers, width x height
    std::vector<uint32_t> pixels_;
    std::array<uint32_t, 256> darkened_{};
    // While the face is shared: the tiles kept apart (null where none is)
    // and how many each row of tiles holds.
    std::vector<std::unique_ptr<Tile>> tiles_;
    std::vector<int> keptInRow_;
};

// Whether picture pixel (x, y) of the view lies in the editable centre tile:
// always while the view is off; else x within [tile width, 2 x tile width)
// when the picture repeats across and y within [tile height, 2 x tile
// height) when it repeats down (a direction that does not repeat does not
// limit).
bool InEditableTile(const RepeatView& v, int x, int y);

// The centre tile within the view's picture (the whole tile-sized face at
// (tile width, 0), (0, tile height) or (tile width, tile height) by the
// directions), the face that leaving the view keeps.
PixelRect CentreTile(const RepeatView& v);

// A 1-based column (row) of the view as a 1-based column (row) within the
// tile: x itself while the view is off or does not repeat across; else x mod
// tile width, a remainder of 0 given as the tile width.
int TileX(const RepeatView& v, int x);
int TileY(const RepeatView& v, int y);

// The picture the view shows, as one picture (to export, preview or print
// it): 3 tiles across, down or 3 x 3 by the view's directions, the centre
// one the face as it is now, every other the darkened copies. Refused when
// the tiled picture would pass the pattern limits.
PictureResult RepeatPicture(const Raster32& face, const RepeatCopies& copies, const RepeatView& v);

// The preview page's picture: src repeated across and down from the
// top-left corner to width x height; a source wider than width is squeezed
// into it (nearest column), a source taller than height keeps its top rows.
// Refused when the size lies outside the pattern limits.
PictureResult TilePreview(const Raster32& src, int width, int height);

} // namespace tav
