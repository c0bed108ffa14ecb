#include "core/app/thumb_list.h"

#include "core/base/parallel_work.h"
#include "core/base/ui.h"
#include "core/library/face_blob.h"

#include <condition_variable>
#include <mutex>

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

struct ThumbFill::Shared {
    const std::vector<LibPicture>& rows;
    const int box;
    const size_t budget;
    TDM::OwnConnection db;
    std::mutex dbLock;                  // one read at a time on db

    std::mutex lock;                    // guards what follows
    std::condition_variable room;       // memory was given back, or the fill stops
    std::vector<bool> handed;           // given to a decoder
    size_t handedCount = 0;
    size_t cursor = 0;                  // where the next decoder looks first
    size_t inUse = 0;                   // the memory the decoders hold
    int holding = 0;                    // decoders holding some
    bool stop = false;
    std::vector<ThumbEntry> made;       // waiting for Take
    std::vector<std::pair<size_t, std::string>> failures;
    bool waiting = false;               // ready was called since the last Take that emptied them
    std::function<void()> ready;

    Shared(const std::vector<LibPicture>& r, int b, size_t m, TDM::OwnConnection c)
        : rows(r), box(b), budget(m), db(std::move(c)), handed(r.size()) {}

    // The next pattern to decode, from the cursor on and round again; none
    // when every one was handed out or the fill stops.
    std::optional<size_t> Pick() {
        const std::lock_guard<std::mutex> l(lock);
        if (stop || handedCount == rows.size()) return std::nullopt;
        while (handed[cursor]) cursor = (cursor + 1) % rows.size();
        const size_t i = cursor;
        handed[i] = true;
        ++handedCount;
        return i;
    }
    // Waits until cost fits into the budget (or no decoder holds any);
    // false when the fill stops meanwhile.
    bool Reserve(size_t cost) {
        std::unique_lock<std::mutex> l(lock);
        room.wait(l, [&] { return stop || holding == 0 || inUse + cost <= budget; });
        if (stop) return false;
        inUse += cost;
        ++holding;
        return true;
    }
    void Release(size_t cost) {
        {
            const std::lock_guard<std::mutex> l(lock);
            inUse -= cost;
            --holding;
        }
        room.notify_all();
    }
    void Done(size_t i, Bitmap picture, std::string failure) {
        bool tell = false;
        {
            const std::lock_guard<std::mutex> l(lock);
            if (failure.empty()) made.push_back({std::move(picture), i});
            else failures.emplace_back(i, std::move(failure));
            tell = !waiting;
            waiting = true;
        }
        if (tell && ready) ready();
    }
    // One face: read, decoded and fitted into the box, within the budget.
    void Decode(size_t i) {
        const LibPicture& row = rows[i];
        // Before the face is read its cost is guessed from the stored size
        // (a block, a BMP file and a bitmap of one byte a pixel).
        size_t cost = 3 * size_t(std::max(row.width, 1)) * size_t(std::max(row.height, 1));
        if (!Reserve(cost)) return;
        Bitmap picture;
        std::string failure;
        try {
            std::optional<std::vector<uint8_t>> blob;
            {
                const std::lock_guard<std::mutex> l(dbLock);
                blob = ReadFaceBlobOn(db.get(), row.id, false);
            }
            if (!blob) {
                failure = "没有正面图形";
            } else {
                const size_t real = blob->size() + 2 * FaceBlobFileSize(*blob);
                if (real > cost) {
                    Release(cost);
                    cost = 0;
                    if (!Reserve(real)) return;
                    cost = real;
                }
                picture = OnPalette(MakeFaceThumbnail(DecodeFaceBlob(*blob), box));
            }
        } catch (const std::exception& e) {
            // Each face on its own: one damaged face leaves the others listed.
            failure = e.what();
        }
        Release(cost);
        Done(i, std::move(picture), std::move(failure));
    }
};

ThumbFill::ThumbFill(TDM& dm, int box, size_t budget) : dm_(dm) {
    if (!dm.IsProjectOpen()) return;
    library_ = dm.ProjectFile();
    rows_ = dm.ListAllPictures();
    if (rows_.empty()) return;
    shared_ = std::make_unique<Shared>(rows_, box, budget, dm.OpenSecondConnection());
}

ThumbFill::~ThumbFill() { Stop(); }

void ThumbFill::Stop() {
    if (!shared_) return;
    {
        const std::lock_guard<std::mutex> l(shared_->lock);
        shared_->stop = true;
    }
    shared_->room.notify_all();
}

void ThumbFill::Start(std::function<void()> ready, int threads) {
    if (!shared_ || work_) return;
    shared_->ready = std::move(ready);
    Shared* s = shared_.get();
    const int n = std::max(1, std::min(threads, int(std::min<size_t>(rows_.size(), 64))));
    work_ = std::make_unique<ParallelWork>(n, [s](int) {
        while (const std::optional<size_t> i = s->Pick()) s->Decode(*i);
    }, n);
    if (work_->failed()) {
        failed_ = true;
        work_->wait();
    }
}

void ThumbFill::SetVisible(size_t first) {
    if (!shared_ || first >= rows_.size()) return;
    const std::lock_guard<std::mutex> l(shared_->lock);
    shared_->cursor = first;
}

bool ThumbFill::done() const { return taken_ >= rows_.size() || interrupted_ || failed_; }

std::vector<ThumbEntry> ThumbFill::Take(size_t max, std::vector<size_t>* leftOut) {
    if (done()) return {};
    if (!dm_.IsProjectOpen() || dm_.ProjectFile() != library_) {
        interrupted_ = true;
        Stop();
        return {};
    }
    if (work_ && work_->failed()) {
        failed_ = true;
        Stop();
        work_->wait();
    }
    std::vector<ThumbEntry> out;
    std::vector<std::pair<size_t, std::string>> failures;
    {
        const std::lock_guard<std::mutex> l(shared_->lock);
        std::vector<ThumbEntry>& made = shared_->made;
        const size_t n = std::min(max, made.size());
        out.assign(std::make_move_iterator(made.begin()), std::make_move_iterator(made.begin() + std::ptrdiff_t(n)));
        made.erase(made.begin(), made.begin() + std::ptrdiff_t(n));
        failures.swap(shared_->failures);
        shared_->waiting = !made.empty();
    }
    for (const auto& [i, why] : failures) {
        const LibPicture& row = rows_[i];
        LogLine("图形列表: 图形 " + std::to_string(row.id) + " [" + ShortValue(row.name) + "] 的正面无法读取: " + why);
        if (leftOut) leftOut->push_back(i);
    }
    taken_ += out.size() + failures.size();
    return out;
}

} // namespace tav
