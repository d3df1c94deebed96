// Pictures kept for later paints of report pages, in a fixed amount of memory whatever the pages hold.
#pragma once

#include <QImage>

#include <cstddef>
#include <cstdint>
#include <list>

namespace dovo::gk::detail {

class PicturePool;

// One place a picture may be kept in: an item's picture at its device size, or a decoded picture file. Its pool counts
// its bytes and lets it go when another needs the room, unless the paint going on has used it.
class KeptPicture {
public:
    explicit KeptPicture(PicturePool& pool) : pool_(pool) {}
    ~KeptPicture();
    KeptPicture(const KeptPicture&) = delete;
    KeptPicture& operator=(const KeptPicture&) = delete;

    // The picture kept here, marked as used by the paint going on; null when none is kept.
    const QImage* Use();
    // Lets this place's own picture go and makes room in the pool for one of the bytes; false (nothing kept) when the
    // pool cannot hold it without a picture the paint going on has used.
    bool MakeRoom(std::size_t bytes);
    // Takes the picture over when there is room for it (MakeRoom): the picture kept, or null and image left as it was.
    const QImage* Keep(QImage& image);
    void Drop();

private:
    friend class PicturePool;
    PicturePool& pool_;
    QImage image_;
    std::size_t bytes_ = 0;
    uint64_t paint_ = 0;                         // the paint that used it last
    std::list<KeptPicture*>::iterator place_{};  // in the pool's order while it holds a picture
    bool held_ = false;
};

// The items' pictures as drawn for the screen, and the picture files as decoded: each its own bound, so a page of
// many large pictures never drives out the decoded logo every one of its items is drawn from.
PicturePool& DrawnPictures();
PicturePool& DecodedPictures();

// A page's paint begins: what earlier paints kept may be let go for it, what it uses itself stays until it ends.
void StartPaint();

void CountDecode();
void CountSolids(uint64_t solids);

}  // namespace dovo::gk::detail
