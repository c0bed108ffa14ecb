#pragma once
// KeptPicture: a whole picture an undo point keeps. A step that puts a new
// picture in place of a layer (a turn, a new size, rows inserted) or
// changes every pixel of it hands the picture before it over as it is,
// moved, not copied: the step costs what its operation costs. Once the step
// is made (Pack), the picture is packed compactly (PictureSnapshot, band by
// band of rows) on the worker pool while the designer goes on, and the
// picture as taken is freed as soon as its last band is packed. An undo
// gets the picture back as it was taken while it is not packed yet (Hold
// stops the packing: the bands begun are finished, the others never
// begin), else unpacked on several threads.
//
// One thread at a time uses a kept picture, besides the pool's packing of
// it: every reading or taking of its pixels holds it first. Packing and
// holding change how the picture is kept, never the picture: they are
// const.

#include "core/paint/color_count.h"
#include "core/paint/picture.h"
#include "core/paint/picture_snapshot.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>

namespace tav {

class KeptPicture {
public:
    // Holds nothing.
    KeptPicture();
    // Room for a picture of the layer (the document's layer id), none held
    // yet: what may fail is done before a step changes anything. Throws
    // std::bad_alloc.
    explicit KeptPicture(uint64_t layer);
    // Stops the packing (the bands begun are finished).
    ~KeptPicture();
    KeptPicture(KeptPicture&&) noexcept;
    KeptPicture& operator=(KeptPicture&&) noexcept;

    // Holds picture as it is (no copy), with the tally of its colours when
    // it is known. Precondition: made for a layer and holding nothing yet.
    void Take(Picture32 picture, std::optional<ColorTally> tally) noexcept;
    // Starts packing the picture on the pool. Nothing when it is packed or
    // being packed already; when no thread can take it, it stays as taken.
    void Pack() const noexcept;
    // Waits until the picture is packed, packing what no pool thread has
    // begun on the calling thread; without memory for that it stays as
    // taken.
    void Finish() const noexcept;
    // Stops the packing: afterwards the picture is either as taken or
    // packed whole, and no other thread touches it until the next Pack.
    void Hold() const noexcept;

    bool empty() const { return !state_; }
    uint64_t layer() const;
    int width() const;
    int height() const;
    // After Hold: whether the picture is held as it was taken.
    bool AsTaken() const;
    // After Hold, when AsTaken(): the picture as taken, moved out; nothing
    // is held afterwards.
    Picture32 Release() noexcept;
    // A new picture of the pixels, unpacked (or copied) on several threads;
    // holds it first. Throws std::bad_alloc; nothing changes then.
    Picture32 Copy() const;
    // Writes the pixels within area into out, which must be of the
    // picture's size (nothing otherwise); holds it first.
    void RestoreArea(const Raster32& out, PixelRect area) const;
    // The tally given with the picture, taken out of it.
    std::optional<ColorTally> TakeTally() noexcept;
    // Bytes held: the picture as taken until it is packed whole, then the
    // packed bands. May be asked at any time.
    size_t memoryBytes() const;
    // The pixels still to be packed: the picture's until it is packed
    // whole. May be asked at any time.
    int64_t PixelsToPack() const;

private:
    struct State;
    std::unique_ptr<State> state_;
};

} // namespace tav
