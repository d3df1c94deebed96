#include "kept_pictures.hpp"

#include "dovo/gk/counters.hpp"

#include <algorithm>
#include <utility>

namespace dovo::gk::detail {

// A pool's pictures, the least recently used first. A picture larger than the whole bound is never kept: it is drawn
// each time it is needed and let go.
class PicturePool {
public:
    explicit PicturePool(std::size_t bound) : bound_(bound) {}
    std::size_t Bytes() const { return bytes_; }
    std::size_t Bound() const { return bound_; }

    bool MakeRoom(std::size_t bytes, uint64_t paint);
    void Hold(KeptPicture& kept);
    void Release(KeptPicture& kept);
    void Touch(KeptPicture& kept) { order_.splice(order_.end(), order_, kept.place_); }

private:
    std::size_t bound_;
    std::size_t bytes_ = 0;
    std::list<KeptPicture*> order_;
};

namespace {

// An item's picture at a page's full size on the screen is some megabytes (a 500 x 560 pixel picture 1.1 MB): the
// pictures of a page or two fit, and a picture of 4096 x 4096 pixels is the largest kept.
constexpr std::size_t kDrawnBytes = std::size_t(64) << 20;
// Logos and photographs of the picture folder, as decoded.
constexpr std::size_t kDecodedBytes = std::size_t(32) << 20;

uint64_t g_paint = 1;
GkPictureCounters g_counts;

// Both pools live as long as the process: items and files let their pictures go as they are deleted, some of them
// only when the kernel's store goes at the very end.
PicturePool& Drawn() {
    static PicturePool* pool = new PicturePool(kDrawnBytes);
    return *pool;
}

PicturePool& Decoded() {
    static PicturePool* pool = new PicturePool(kDecodedBytes);
    return *pool;
}

uint64_t KeptBytes() { return Drawn().Bytes() + Decoded().Bytes(); }

}  // namespace

bool PicturePool::MakeRoom(std::size_t bytes, uint64_t paint) {
    if (bytes > bound_) return false;
    while (bytes_ + bytes > bound_ && !order_.empty() && order_.front()->paint_ != paint) order_.front()->Drop();
    return bytes_ + bytes <= bound_;
}

void PicturePool::Hold(KeptPicture& kept) {
    kept.place_ = order_.insert(order_.end(), &kept);
    kept.held_ = true;
    bytes_ += kept.bytes_;
    g_counts.kept_peak = std::max(g_counts.kept_peak, KeptBytes());
}

void PicturePool::Release(KeptPicture& kept) {
    order_.erase(kept.place_);
    kept.held_ = false;
    bytes_ -= kept.bytes_;
}

KeptPicture::~KeptPicture() { Drop(); }

const QImage* KeptPicture::Use() {
    if (!held_) return nullptr;
    paint_ = g_paint;
    pool_.Touch(*this);
    return &image_;
}

bool KeptPicture::MakeRoom(std::size_t bytes) {
    Drop();
    return pool_.MakeRoom(bytes, g_paint);
}

const QImage* KeptPicture::Keep(QImage& image) {
    const auto bytes = static_cast<std::size_t>(std::max<qsizetype>(0, image.sizeInBytes()));
    if (image.isNull() || !MakeRoom(bytes)) return nullptr;
    image_ = std::move(image);
    bytes_ = bytes;
    paint_ = g_paint;
    pool_.Hold(*this);
    return &image_;
}

void KeptPicture::Drop() {
    if (!held_) return;
    pool_.Release(*this);
    image_ = QImage();
    bytes_ = 0;
}

PicturePool& DrawnPictures() { return Drawn(); }
PicturePool& DecodedPictures() { return Decoded(); }

void StartPaint() { ++g_paint; }

void CountDecode() { ++g_counts.decodes; }
void CountSolids(uint64_t solids) { g_counts.solids += solids; }

}  // namespace dovo::gk::detail

namespace dovo::gk {

GkPictureCounters GkGetPictureCounters() {
    GkPictureCounters c = detail::g_counts;
    c.kept_bytes = detail::KeptBytes();
    c.kept_bound = detail::kDrawnBytes + detail::kDecodedBytes;
    return c;
}

void GkResetPictureCounters() {
    detail::g_counts = {};
    detail::g_counts.kept_peak = detail::KeptBytes();
}

}  // namespace dovo::gk
