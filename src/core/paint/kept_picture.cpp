#include "core/paint/kept_picture.h"

#include "core/base/parallel_work.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <vector>

namespace tav {

namespace {

// Bands of about a million pixels: small enough that Hold waits little for
// the bands begun, large enough that each is packed in one go.
constexpr int64_t kBandPixels = int64_t(1) << 20;

} // namespace

// Members in this order: the packing ends (it waits for its bands) before
// what it reads and writes goes.
struct KeptPicture::State {
    uint64_t layer = 0;
    int width = 0, height = 0;
    int bandRows = 1;
    Picture32 taken;
    std::optional<ColorTally> tally;
    std::vector<PictureSnapshot> bands;
    // Bands not packed yet; the one that packs the last frees the picture
    // as taken and then sets packed (release), after which the bands are
    // only read.
    std::atomic<int> left{0};
    std::atomic<bool> packed{false};
    std::unique_ptr<ParallelWork> work;

    int BandCount() const { return (height + bandRows - 1) / bandRows; }
    PixelRect Band(int b) const { return {0, b * bandRows, width, std::min(height, (b + 1) * bandRows)}; }
    void PackBand(int b) {
        bands[size_t(b)] = PictureSnapshot::capture(taken.raster().within(Band(b)), layer);
        if (left.fetch_sub(1, std::memory_order_acq_rel) == 1) {
            taken = Picture32();
            packed.store(true, std::memory_order_release);
        }
    }
};

KeptPicture::KeptPicture() = default;
KeptPicture::KeptPicture(uint64_t layer) : state_(std::make_unique<State>()) { state_->layer = layer; }
KeptPicture::~KeptPicture() = default;
KeptPicture::KeptPicture(KeptPicture&&) noexcept = default;
KeptPicture& KeptPicture::operator=(KeptPicture&&) noexcept = default;

uint64_t KeptPicture::layer() const { return state_ ? state_->layer : 0; }
int KeptPicture::width() const { return state_ ? state_->width : 0; }
int KeptPicture::height() const { return state_ ? state_->height : 0; }

void KeptPicture::Take(Picture32 picture, std::optional<ColorTally> tally) noexcept {
    State& s = *state_;
    s.width = picture.width();
    s.height = picture.height();
    s.bandRows = int(std::clamp<int64_t>(kBandPixels / std::max(1, s.width), 1, std::max(1, s.height)));
    s.taken = std::move(picture);
    s.tally = std::move(tally);
}

void KeptPicture::Pack() const noexcept {
    if (!state_) return;
    State& s = *state_;
    if (s.work || s.packed.load(std::memory_order_acquire) || s.taken.empty()) return;
    try {
        s.bands.resize(size_t(s.BandCount()));
        s.left = s.BandCount();
        // A quarter of the pool's threads: what the designer does next (the
        // colours of the new picture counted, a repaint, the next step)
        // finds the others free.
        s.work = std::make_unique<ParallelWork>(s.BandCount(), [&s](int b) { s.PackBand(b); }, std::max(1, WorkThreads() / 4));
    } catch (const std::exception&) {
        // Kept as taken.
        s.bands.clear();
    }
}

void KeptPicture::Finish() const noexcept {
    if (!state_) return;
    State& s = *state_;
    if (s.work) {
        try {
            s.work->wait();
        } catch (const std::exception&) {
            // A band failed or a thread could not start: the rest is done
            // below.
        }
    }
    Hold();
    if (s.packed.load(std::memory_order_acquire) || s.taken.empty()) return;
    try {
        s.bands.resize(size_t(s.BandCount()));
        s.left = s.BandCount();
        for (int b = 0; b < s.BandCount(); ++b) s.PackBand(b);
    } catch (const std::exception&) {
        s.bands.clear();
    }
}

void KeptPicture::Hold() const noexcept {
    if (!state_) return;
    State& s = *state_;
    s.work.reset();
    // Bands packed before the stop are dropped; the picture as taken stays.
    if (!s.packed.load(std::memory_order_acquire)) s.bands.clear();
}

bool KeptPicture::AsTaken() const { return state_ && !state_->packed.load(std::memory_order_acquire); }

Picture32 KeptPicture::Release() noexcept {
    Picture32 p = std::move(state_->taken);
    state_.reset();
    return p;
}

Picture32 KeptPicture::Copy() const {
    Hold();
    const State& s = *state_;
    if (AsTaken()) return Picture32::copyOf(s.taken.raster());
    Picture32 p = Picture32::allocate(s.width, s.height);
    const Raster32 out = p.raster();
    RunParallel(s.BandCount(), [&](int b) { s.bands[size_t(b)].restore(out.within(s.Band(b))); });
    return p;
}

void KeptPicture::RestoreArea(const Raster32& out, PixelRect area) const {
    Hold();
    const State& s = *state_;
    if (out.width != s.width || out.height != s.height) return;
    area = Intersect(area, {0, 0, s.width, s.height});
    if (area.empty()) return;
    if (AsTaken()) {
        Blit(out.within(area), 0, 0, s.taken.raster().within(area));
        return;
    }
    for (int b = area.top / s.bandRows; b <= (area.bottom - 1) / s.bandRows; ++b) {
        const PixelRect band = s.Band(b);
        const PixelRect a = Intersect(area, band);
        RestoreSnapshotArea(s.bands[size_t(b)], out.within(band), {a.left, a.top - band.top, a.right, a.bottom - band.top});
    }
}

std::optional<ColorTally> KeptPicture::TakeTally() noexcept {
    if (!state_) return std::nullopt;
    std::optional<ColorTally> t = std::move(state_->tally);
    state_->tally.reset();
    return t;
}

int64_t KeptPicture::PixelsToPack() const {
    return AsTaken() ? int64_t(state_->width) * state_->height : 0;
}

size_t KeptPicture::memoryBytes() const {
    if (!state_) return 0;
    const State& s = *state_;
    size_t n = sizeof(State);
    if (!s.packed.load(std::memory_order_acquire)) return n + size_t(s.width) * size_t(s.height) * sizeof(uint32_t);
    for (const PictureSnapshot& b : s.bands) n += b.memoryBytes();
    return n;
}

} // namespace tav
