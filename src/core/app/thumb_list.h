#pragma once
// The thumbnail list's content: every pattern of the open library that is
// not in the recycle bin, with its stored size, its name and a small
// picture of its front face.
//
// Use: a ThumbFill lists the patterns when it is made (one query; nothing
// stays open afterwards; patterns() gives them, so that a window can show
// every pattern's name and size at once), then Next(n) makes the
// thumbnails of the next n patterns, decoding their faces on several cores,
// and returns when they are done. The list window calls Next between
// events, so the program stays responsive while a large library fills, and
// it may close the library, the window or the fill itself between two
// calls.
//
// A thumbnail keeps one byte a pixel, a quarter of its 32-bit picture: the
// colour number of each pixel of MakeFaceThumbnail's picture, or for a
// colour off the palette that of the palette colour nearest to the middle
// of its cell of 8 x 8 x 8 colours.

#include "core/library/tdm.h"
#include "core/paint/picture.h"

#include <string>
#include <vector>

namespace tav {

// One thumbnail of the list.
struct ThumbEntry {
    // The front face fitted into the thumbnail box: 8 bits, PaletteColors
    // as its colour table.
    Bitmap picture;
    size_t index = 0;   // the pattern's place in patterns()
};

// The face fitted into a box of box x box pixels, its proportions kept
// (each side at least 1 pixel): scaled down, each pixel is the average
// colour of the face pixels it covers; scaled up, each face pixel becomes a
// block. Pixels are 0xFFRRGGBB. An empty picture for an empty face.
Picture32 MakeFaceThumbnail(const Bitmap& face, int box);

class ThumbFill {
public:
    // Lists the live patterns of the library open in dm, in the order they
    // were made; none when no library is open. dm must outlive the fill.
    ThumbFill(TDM& dm, int box);

    // The patterns listed, in list order: id, name (trimmed) and the
    // stored size (0 x 0 for a copy whose faces were never saved).
    const std::vector<LibPicture>& patterns() const { return rows_; }
    // Patterns listed, and patterns not yet handed out by Next.
    size_t size() const { return rows_.size(); }
    size_t remaining() const { return rows_.size() - next_; }
    bool done() const { return next_ >= rows_.size(); }
    // The fill ended because the library it listed was closed or replaced.
    bool interrupted() const { return interrupted_; }

    // The thumbnails of the next n patterns, in list order. A pattern whose
    // front face is missing, damaged or cannot be read gets none (its
    // reason is written to the log, its place in patterns() to leftOut
    // when given; the list keeps its card) and the rest go on. When the library the patterns were
    // listed from is no longer the open one, nothing is read: the fill is
    // done, interrupted, and gives nothing.
    std::vector<ThumbEntry> Next(size_t n, std::vector<size_t>* leftOut = nullptr);

private:
    TDM& dm_;
    std::string library_;
    int box_;
    std::vector<LibPicture> rows_;
    size_t next_ = 0;
    bool interrupted_ = false;
};

} // namespace tav
