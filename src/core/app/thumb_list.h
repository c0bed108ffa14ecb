#pragma once
// The thumbnail list's content: every pattern of the open library that is
// not in the recycle bin, with its stored size, its name and a small
// picture of its front face.
//
// Use: a ThumbFill lists the patterns when it is made (one query on DM's
// connection; patterns() gives them, so that a window shows every
// pattern's name and size at once). Start() then makes the thumbnails on
// threads of the pool, away from the window's thread: each decoder reads
// a face through the fill's own connection to the library, decodes it and
// fits it into the box. The patterns the window shows (SetVisible) go
// first, then those after them, then those before: the fill follows the
// scroll. Take() hands the window the thumbnails made so far.
//
// Memory stays bounded whatever the number of processors: a decoder
// starts on a face only while the faces being decoded, with what decoding
// them takes (the stored block, the BMP file it unpacks to, the bitmap),
// stay within the fill's memory budget; a face larger than the budget is
// decoded alone.
//
// A thumbnail keeps one byte a pixel, a quarter of its 32-bit picture: the
// colour number of each pixel of MakeFaceThumbnail's picture, or for a
// colour off the palette that of the palette colour nearest to the middle
// of its cell of 8 x 8 x 8 colours.

#include "core/base/parallel_work.h"
#include "core/library/tdm.h"
#include "core/paint/picture.h"

#include <functional>
#include <memory>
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

// The memory the faces being decoded at once may take.
inline constexpr size_t kThumbDecodeBudget = size_t(512) << 20;

class ThumbFill {
public:
    // Lists the live patterns of the library open in dm, in the order they
    // were made; none when no library is open. dm must outlive the fill.
    // Throws DatabaseError when the fill's own connection cannot be opened.
    ThumbFill(TDM& dm, int box, size_t budget = kThumbDecodeBudget);
    // Stops the fill: no decoder begins another face; waits for the faces
    // being decoded.
    ~ThumbFill();
    ThumbFill(const ThumbFill&) = delete;
    ThumbFill& operator=(const ThumbFill&) = delete;

    // The patterns listed, in list order: id, name (trimmed) and the
    // stored size (0 x 0 for a copy whose faces were never saved).
    const std::vector<LibPicture>& patterns() const { return rows_; }
    size_t size() const { return rows_.size(); }

    // Starts up to `threads` decoders on the pool (call once). ready is
    // called on a decoder's thread when a thumbnail waits to be taken and
    // none waited since the last Take: the window asks for a Take then. A
    // decoder may still be inside ready once done() holds; the fill's
    // destructor waits for it.
    // Throws a CoreError when no thread could start; the fill is then done.
    void Start(std::function<void()> ready, int threads = WorkThreads());
    // The patterns from first on are in view: they are decoded before the
    // others, then those after them, then those before.
    void SetVisible(size_t first);

    // Up to max thumbnails made since the last call, in the order they were
    // made. A pattern whose front face is missing, damaged or cannot be read
    // gets none (its reason is written to the log, its place in patterns()
    // to leftOut when given; the list keeps its card) and the rest go on. When the
    // library the patterns were listed from is no longer dm's open one, the
    // decoders stop: the fill is then done, interrupted, and gives nothing.
    // Throws what stopped the decoders (a CoreError when no thread could
    // start); the fill is then done.
    std::vector<ThumbEntry> Take(size_t max, std::vector<size_t>* leftOut = nullptr);
    // Every pattern was handed out by Take (or the fill stopped).
    bool done() const;
    // The fill ended because the library it listed was closed or replaced.
    bool interrupted() const { return interrupted_; }

private:
    struct Shared;
    // No decoder begins another face.
    void Stop();

    TDM& dm_;
    std::string library_;
    std::vector<LibPicture> rows_;
    std::unique_ptr<Shared> shared_;
    std::unique_ptr<ParallelWork> work_;
    size_t taken_ = 0;
    bool interrupted_ = false;
    bool failed_ = false;
};

} // namespace tav
