/*
 * Makes, fills and copies pictures of 32-bit pixels, and checks pattern sizes. A picture either
 * holds memory allocated here or borrows outside bits, keeping their owner alive in its deleter.
 * Blit and Fill split their rows into bands through ForRowBands.
 */
#include "core/paint/picture.h"

#include "core/base/row_bands.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <sys/mman.h>

namespace tav {

Picture32 Picture32::allocate(int width, int height) {
    Picture32 p;
    const size_t bytes = size_t(width) * size_t(height) * sizeof(uint32_t);
    // A whole picture is tens of megabytes: asked for in huge pages where the
    // system offers them, its first touch costs a fraction of the page faults.
    constexpr size_t kHuge = size_t(2) << 20;
    void* mem = nullptr;
    if (bytes >= kHuge) {
        // aligned_alloc wants a size that is a multiple of the alignment, so 5 MiB is rounded up
        // to 6 MiB.
        const size_t rounded = (bytes + kHuge - 1) / kHuge * kHuge;
        mem = std::aligned_alloc(kHuge, rounded);
        if (mem) madvise(mem, rounded, MADV_HUGEPAGE);
    } else {
        // An empty picture still gets one pixel's worth, so the null check below only fails when
        // memory runs out.
        mem = std::malloc(std::max<size_t>(bytes, sizeof(uint32_t)));
    }
    if (!mem) throw std::bad_alloc();
    p.bits_.reset(static_cast<uint32_t*>(mem));
    p.width_ = width;
    p.height_ = height;
    return p;
}

Picture32 Picture32::filled(int width, int height, uint32_t value) {
    Picture32 p = allocate(width, height);
    Fill(p.raster(), value);
    return p;
}

Picture32 Picture32::copyOf(const Raster32& r) {
    Picture32 p = allocate(r.width, r.height);
    Blit(p.raster(), 0, 0, r);
    return p;
}

Picture32 Picture32::borrow(uint32_t* bits, int width, int height, std::shared_ptr<const void> owner) {
    Picture32 p;
    p.bits_ = std::unique_ptr<uint32_t[], Free>(bits, Free{std::move(owner)});
    p.width_ = width;
    p.height_ = height;
    return p;
}

std::string CheckPatternSize(int64_t width, int64_t height) {
    if (ValidPatternSize(width, height)) return "";
    return "图形的宽度和高度必须在 1 到 " + std::to_string(kMaxPatternSide) + " 之间!";
}

PictureResult CopyRect(const Raster32& r, PixelRect area) {
    // The area is clipped to the raster first; nothing left means no selection, reported as a
    // message rather than thrown.
    const PixelRect a = Intersect(area, {0, 0, r.width, r.height});
    if (a.empty()) return {{}, "请先选择一个区域!"};
    PictureResult out{Picture32::allocate(a.width(), a.height()), ""};
    Blit(out.picture.raster(), 0, 0, r.within(a));
    return out;
}

void Blit(const Raster32& dst, int x, int y, const Raster32& src) {
    // The area is clipped in destination terms, and source pixels are found by undoing the offset:
    // with x = -3, a.left is 0 and copying starts at source column 3.
    const PixelRect a = Intersect({x, y, x + src.width, y + src.height}, {0, 0, dst.width, dst.height});
    if (a.empty()) return;
    ForRowBands(a.height(), size_t(a.width()) * size_t(a.height()), [&](int from, int to) {
        for (int row = from; row < to; ++row)
            std::memcpy(dst.row(a.top + row) + a.left, src.row(a.top + row - y) + (a.left - x),
                        size_t(a.width()) * sizeof(uint32_t));
    });
}

void Fill(const Raster32& r, uint32_t value) {
    ForRowBands(r.height, size_t(r.width) * size_t(r.height), [&](int from, int to) {
        for (int y = from; y < to; ++y) std::fill(r.row(y), r.row(y) + r.width, value);
    });
}

} // namespace tav
