#pragma once
// Picture32: an owned picture of 32-bit pixels, rows packed one after the
// other. The editor's commands that make a picture of a new size (insert
// with enlarging, delete from the canvas, rotate, resize, crop, the repeat
// view) return one; the caller takes its undo point of the old picture and
// puts the new one in its place.
//
// Sizes are checked (CheckPatternSize) before a pattern picture is
// allocated: a command whose result would lie outside the pattern limits is
// refused with a message the caller shows, and nothing is allocated. Views
// of machine files (one line per pass row) may be taller than a pattern.

#include "core/paint/raster.h"

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

namespace tav {

class Picture32 {
public:
    Picture32() = default;
    // A picture whose pixels are not set. Throws std::bad_alloc without
    // memory. Precondition: width and height are at least 0 and their
    // product fits the memory (a pattern's size is checked first with
    // CheckPatternSize).
    static Picture32 allocate(int width, int height);
    // A picture of one value.
    static Picture32 filled(int width, int height, uint32_t value);
    // A picture of the raster's pixels.
    static Picture32 copyOf(const Raster32& r);
    // A picture over pixels (rows packed) that `owner` keeps alive for as
    // long as the picture lives, without a copy: an image that a window
    // only shows. Writing through it writes into the owner's pixels.
    static Picture32 borrow(uint32_t* bits, int width, int height, std::shared_ptr<const void> owner);

    int width() const { return width_; }
    int height() const { return height_; }
    bool empty() const { return width_ == 0; }
    // The view of the pixels; writing through it changes the picture.
    Raster32 raster() const { return Raster32{bits_.get(), width_, height_, width_}; }

private:
    struct Free {
        std::shared_ptr<const void> owner; // set for borrowed pixels, which are not freed here
        void operator()(uint32_t* p) const {
            if (!owner) std::free(p);
        }
    };
    std::unique_ptr<uint32_t[], Free> bits_;
    int width_ = 0, height_ = 0;
};

// The outcome of a command that makes a new picture: the picture, or the
// message that refuses the command (caption "提示"); the old picture is
// untouched either way.
struct PictureResult {
    Picture32 picture;
    std::string refusal;
    bool ok() const { return refusal.empty(); }
};

// "" when a picture of width x height lies within the pattern limits (1 to
// kMaxPatternSide on each side), else the message that refuses it. Callers
// work sizes out in 64 bits, so that no sum or product wraps before it is
// checked.
std::string CheckPatternSize(int64_t width, int64_t height);

// A new picture of the pixels of `area`, clipped to the raster. A refusal
// when nothing of `area` lies inside the raster.
PictureResult CopyRect(const Raster32& r, PixelRect area);

// Copies src into dst with its top-left corner at (x, y); what falls outside
// dst is left out.
void Blit(const Raster32& dst, int x, int y, const Raster32& src);

// Sets every pixel of the raster to value.
void Fill(const Raster32& r, uint32_t value);

} // namespace tav
