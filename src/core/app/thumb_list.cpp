#include "core/app/thumb_list.h"

#include "core/base/parallel_work.h"
#include "core/base/ui.h"
#include "core/library/face_blob.h"

#include <algorithm>
#include <optional>
#include <vector>

namespace tav {

namespace {

// Where each pixel of a side of n thumbnail pixels takes its face pixels
// from, on a face side of m: [first[i], first[i + 1]), at least one.
struct Spans {
    std::vector<int> from, to;
    Spans(int m, int n) : from(size_t(n)), to(size_t(n)) {
        for (int i = 0; i < n; ++i) {
            from[size_t(i)] = int(int64_t(i) * m / n);
            to[size_t(i)] = std::max(int(int64_t(i + 1) * m / n), from[size_t(i)] + 1);
        }
    }
};

// The side of the thumbnail along the shorter side of the face.
int ShortSide(int shorter, int longer, int box) {
    return std::max(1, int((int64_t(shorter) * box + longer / 2) / longer));
}

// The colour number a thumbnail keeps for a pixel: a palette colour its own
// number; any other colour the number of the palette colour nearest to the
// middle of its cell of 8 x 8 x 8 colours. Averaging makes colours of its
// own by the thousand in each thumbnail: a table of the 32768 cells, made
// once, serves them all.
uint8_t ThumbnailNumber(TColor c) {
    static const std::vector<uint8_t> cells = [] {
        std::vector<uint8_t> t(size_t(1) << 15);
        const auto middle = [](uint32_t cell) { return uint8_t(cell << 3 | 4); };
        for (uint32_t i = 0; i < t.size(); ++i)
            t[i] = uint8_t(NearestColorNumber(MakeColor(middle(i >> 10), middle((i >> 5) & 31), middle(i & 31))));
        return t;
    }();
    const int exact = PaletteIndexOf(c);
    if (exact >= 0) return uint8_t(exact);
    return cells[size_t(ColorR(c) >> 3) << 10 | size_t(ColorG(c) >> 3) << 5 | size_t(ColorB(c) >> 3)];
}

// The thumbnail at one byte a pixel (ThumbnailNumber).
Bitmap OnPalette(const Picture32& p) {
    Bitmap b = Bitmap::create(p.width(), p.height(), PixelFormat::pf8bit);
    const Raster32 r = p.raster();
    for (int y = 0; y < b.height; ++y)
        for (int x = 0; x < b.width; ++x) b.row(y)[x] = ThumbnailNumber(RasterColor(r.at(x, y)));
    return b;
}

} // namespace

Picture32 MakeFaceThumbnail(const Bitmap& face, int box) {
    if (face.width < 1 || face.height < 1 || box < 1) return {};
    const int tw = face.width >= face.height ? box : ShortSide(face.width, face.height, box);
    const int th = face.height >= face.width ? box : ShortSide(face.height, face.width, box);
    const Spans cols(face.width, tw), rows(face.height, th);
    Picture32 out = Picture32::allocate(tw, th);
    const Raster32 r = out.raster();
    const bool indexed = face.format == PixelFormat::pf8bit;
    const size_t columns = size_t(tw);
    std::vector<uint64_t> red(columns), green(columns), blue(columns);
    for (int y = 0; y < th; ++y) {
        std::fill(red.begin(), red.end(), 0);
        std::fill(green.begin(), green.end(), 0);
        std::fill(blue.begin(), blue.end(), 0);
        for (int sy = rows.from[size_t(y)]; sy < rows.to[size_t(y)]; ++sy) {
            const uint8_t* src = face.row(sy);
            for (int x = 0; x < tw; ++x) {
                uint64_t rs = 0, gs = 0, bs = 0;
                for (int sx = cols.from[size_t(x)]; sx < cols.to[size_t(x)]; ++sx) {
                    if (indexed) {
                        const TColor c = face.colorTable[src[sx]];
                        rs += ColorR(c);
                        gs += ColorG(c);
                        bs += ColorB(c);
                    } else {
                        const uint8_t* p = src + size_t(sx) * 3;
                        bs += p[0];
                        gs += p[1];
                        rs += p[2];
                    }
                }
                red[size_t(x)] += rs;
                green[size_t(x)] += gs;
                blue[size_t(x)] += bs;
            }
        }
        const uint64_t spanRows = uint64_t(rows.to[size_t(y)] - rows.from[size_t(y)]);
        for (int x = 0; x < tw; ++x) {
            const uint64_t n = spanRows * uint64_t(cols.to[size_t(x)] - cols.from[size_t(x)]);
            const auto mean = [n](uint64_t sum) { return uint32_t((sum + n / 2) / n); };
            r.at(x, y) = 0xFF000000u | mean(red[size_t(x)]) << 16 | mean(green[size_t(x)]) << 8 | mean(blue[size_t(x)]);
        }
    }
    return out;
}

ThumbFill::ThumbFill(TDM& dm, int box) : dm_(dm), box_(box) {
    if (!dm.IsProjectOpen()) return;
    library_ = dm.ProjectFile();
    rows_ = dm.ListAllPictures();
}

std::vector<ThumbEntry> ThumbFill::Next(size_t n, std::vector<size_t>* leftOut) {
    if (done()) return {};
    if (!dm_.IsProjectOpen() || dm_.ProjectFile() != library_) {
        next_ = rows_.size();
        interrupted_ = true;
        return {};
    }
    struct Job {
        std::optional<std::vector<uint8_t>> blob;
        Bitmap picture;
        std::string failure;
    };
    const size_t count = std::min(n, remaining());
    const size_t first = next_;
    next_ += count;
    // The library is read here, on the caller's thread; only the decoding
    // runs on the others.
    std::vector<Job> jobs(count);
    for (size_t i = 0; i < count; ++i) {
        Job& job = jobs[i];
        try {
            job.blob = dm_.ReadFaceBlob(rows_[first + i].id, false);
            if (!job.blob) job.failure = "没有正面图形";
        } catch (const std::exception& e) {
            job.failure = e.what();
        }
    }
    RunParallel(int(count), [&](int i) {
        Job& job = jobs[size_t(i)];
        if (!job.blob) return;
        // Each face on its own: one damaged face leaves the others listed.
        try {
            job.picture = OnPalette(MakeFaceThumbnail(DecodeFaceBlob(*job.blob), box_));
        } catch (const std::exception& e) {
            job.failure = e.what();
        }
        job.blob.reset();
    }, std::max(1, std::min(WorkThreads(), int(count))));

    std::vector<ThumbEntry> out;
    out.reserve(count);
    for (size_t i = 0; i < count; ++i) {
        const LibPicture& row = rows_[first + i];
        if (!jobs[i].failure.empty()) {
            LogLine("图形列表: 图形 " + std::to_string(row.id) + " [" + ShortValue(row.name) + "] 的正面无法读取: " +
                    jobs[i].failure);
            if (leftOut) leftOut->push_back(first + i);
            continue;
        }
        out.push_back({std::move(jobs[i].picture), first + i});
    }
    return out;
}

} // namespace tav
