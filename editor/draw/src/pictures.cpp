// The two off-screen pictures (painter's order, one sprite a box kind), the direct drawing of printing and nested
// loads, resizing and the sprite caches, and the preview of one inner type.
#include <algorithm>
#include <cmath>

#include "dovo/editor_draw/load_drawing.hpp"
#include "dovo/editor_draw/paint.hpp"

namespace dovo::editor {
namespace {

// Cache slots of CInnerType::sprites.
constexpr std::size_t kLayerSprites = 0, kLayerMasks = 1, k3DSprites = 2, k3DMasks = 3;
// A picture or sprite beyond this many pixels is not made (the picture then stays as it was).
constexpr int64_t kMaxImagePixels = int64_t(1) << 27;

int32_t Width(const PixelRect& r) { return int32_t(std::clamp<int64_t>(int64_t(r.right) - r.left, 0, INT32_MAX)); }
int32_t Height(const PixelRect& r) { return int32_t(std::clamp<int64_t>(int64_t(r.bottom) - r.top, 0, INT32_MAX)); }

// An image of w x h picture pixels holding ratio x ratio device pixels each.
QImage MakeImage(int64_t w, int64_t h, QImage::Format format, double ratio) {
    if (!(ratio > 0 && ratio <= 8)) ratio = 1;
    const int64_t dw = int64_t(std::ceil(double(w) * ratio)), dh = int64_t(std::ceil(double(h) * ratio));
    if (w <= 0 || h <= 0 || dw * dh > kMaxImagePixels) return {};
    QImage image(int(dw), int(dh), format);
    image.setDevicePixelRatio(ratio);
    return image;
}

QImage* ImageOf(const std::unique_ptr<Sprite>& sprite) {
    auto* image = dynamic_cast<SpriteImage*>(sprite.get());
    return image != nullptr && !image->image.isNull() ? &image->image : nullptr;
}

// Sets a block's view extents to one box for a while.
class OneBox {
public:
    OneBox(CBoxBlock& b, int32_t x0, int32_t y0, int32_t z0, int32_t fx, int32_t fy, int32_t fz) : b_(b), saved_(b) {
        b.x0 = x0;
        b.y0 = y0;
        b.z0 = z0;
        b.x1 = int32_t(int64_t(x0) + fx);
        b.y1 = int32_t(int64_t(y0) + fy);
        b.z1 = int32_t(int64_t(z0) + fz);
    }
    ~OneBox() { b_ = saved_; }
    OneBox(const OneBox&) = delete;
    OneBox& operator=(const OneBox&) = delete;

private:
    CBoxBlock& b_;
    CBoxBlock saved_;
};

void ReleaseSlots(InnerTypeList& types, std::size_t sprites, std::size_t masks) {
    for (auto& t : types) {
        t->sprites.Release(sprites);
        t->sprites.Release(masks);
    }
}

// The sprite of a block's inner type in its orientation for a picture: made on first use (the box on a transparent
// ground; the transparency stands for the mask).
const QImage* SpriteFor(CLoadModel& m, CBoxBlock& b, std::size_t slot, bool layer0, const PixelRect& bounds,
                        double ratio) {
    CInnerType* t = b.inner_type;
    if (t == nullptr || b.orientation < 1 || b.orientation > 24) return nullptr;
    std::unique_ptr<Sprite>& cached = t->sprites[slot][std::size_t(b.orientation - 1)];
    if (const QImage* image = ImageOf(cached)) return image;
    const PixelRect size = CLoadModel::GetSpriteRect(bounds);
    QImage image = MakeImage(Width(size), Height(size), QImage::Format_ARGB32_Premultiplied, ratio);
    if (image.isNull()) return nullptr;
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        PrepareEditorPainter(painter);
        LoadDrawing d(m, painter);
        if (layer0 && m.header.outer_has_size) {
            d.DrawPlainBlock(b, bounds);
        } else {
            d.DrawBlock(b, bounds, m.switches.white_drawing, m.switches.marked_faces);
            if (m.switches.captions) d.DrawCaptions(b, bounds);
            if (m.switches.marked_faces) d.DrawFaceMarker(b, bounds);
        }
    }
    cached = std::make_unique<SpriteImage>(std::move(image));
    return ImageOf(cached);
}

// Decorations before the boxes.
void DrawBehind(CLoadModel& m, LoadDrawing& d) {
    d.DrawOuter();
    if (m.AreCornerPostsShown()) d.DrawCornerPosts();
    if (m.IsTopFrameShown()) d.DrawTopFrameBack();
}

// Decorations after the boxes.
void DrawInFront(CLoadModel& m, LoadDrawing& d, bool marks) {
    if (m.AreCornerPostsShown()) d.DrawCornerPostsFront();
    if (m.IsTopFrameShown()) d.DrawTopFrameFront();
    if (!marks) return;
    if (d.IsCogMarkerShown()) d.DrawCenterOfGravity();
    if (d.IsCogToleranceShown()) d.DrawCogTolerance();
    d.DrawDimensionTexts();
}

// Builds one picture: the layers up to the current one, each block blitted box by box from its sprite.
void BuildPicture(CLoadModel& m, int picture, const QColor& background) {
    std::unique_ptr<Sprite>& holder = picture == kPictureLayer ? m.pictures.layer_picture : m.pictures.picture_3d;
    QImage* target = ImageOf(holder);
    if (target == nullptr) return;
    // The picture fills its view: the scene leaves room for the dimension lines above and below it.
    m.view.text_margin = LoadDrawing::DimensionLineHeight(*target);
    m.Recompute(picture, 1);
    QPainter painter(target);
    PrepareEditorPainter(painter);
    painter.fillRect(target->rect(), background);
    LoadDrawing d(m, painter);
    DrawBehind(m, d);
    const bool is_3d = picture == kPicture3D;
    const std::size_t slot = is_3d ? k3DSprites : kLayerSprites;
    const int last = std::min<int>(m.current_layer, int(m.layers.size()) - 1);
    for (int li = 0; li <= last; ++li) {
        CLoadLayer& layer = *m.layers[std::size_t(li)];
        if (layer.pad) d.DrawLayerPad(layer);
        if (m.header.load_type == kLoadTypeLayers && li == m.current_layer) d.DrawLayerPlane(layer.base);
        for (auto& bp : layer.blocks) {
            CBoxBlock& b = *bp;
            int32_t nx, ny, nz, fx, fy, fz;
            if (is_3d) {
                const CLoadModel::OrientedDims dims = m.OrientationDims(b, b.orientation, m.view.corner);
                nx = dims.count_x, ny = dims.count_y, nz = dims.count_z;
                fx = dims.extent_x, fy = dims.extent_y, fz = dims.extent_z;
            } else {
                nx = b.nx, ny = b.ny, nz = b.nz;
                fx = nx > 0 ? int32_t((int64_t(b.x1) - b.x0) / nx) : 0;
                fy = ny > 0 ? int32_t((int64_t(b.y1) - b.y0) / ny) : 0;
                fz = nz > 0 ? int32_t((int64_t(b.z1) - b.z0) / nz) : 0;
            }
            if (nx < 1 || ny < 1 || nz < 1) continue;
            const int32_t z_base = int32_t(int64_t(b.z0) + layer.base);
            PixelRect bounds;
            const QImage* sprite;
            {
                const OneBox one(b, b.x0, b.y0, z_base, fx, fy, fz);
                bounds = m.ProjectBox(b.x0, b.x1, b.y0, b.y1, b.z0, b.z1);
                sprite = SpriteFor(m, b, slot, li == 0, bounds, target->devicePixelRatio());
            }
            if (sprite == nullptr) continue;
            // In the sprite's own pixels.
            const double ratio = sprite->devicePixelRatio();
            const QRectF source(0, 0, (Width(bounds) + 2) * ratio, (Height(bounds) + 2) * ratio);
            const int32_t iz_first = is_3d ? 0 : nz - 1;
            for (int32_t iz = iz_first; iz < nz; ++iz) {
                for (int32_t ix = nx - 1; ix >= 0; --ix) {
                    for (int32_t iy = ny - 1; iy >= 0; --iy) {
                        if (is_3d && !m.switches.detailed_drawing && iz != nz - 1 && ix != 0 && iy != 0) continue;
                        const int64_t x = b.x0 + int64_t(ix) * fx;
                        const int64_t y = b.y0 + int64_t(iy) * fy + fy;
                        const int64_t z = z_base + int64_t(is_3d ? iz : 0) * fz + fz;
                        const XYPoint left = m.ModelToScreen(int32_t(x), int32_t(y), int32_t(z));
                        const XYPoint top = m.ModelToScreen(int32_t(x + fx), int32_t(y), int32_t(z));
                        painter.drawImage(QPointF(left.x, top.y), *sprite, source);
                    }
                }
            }
        }
    }
    DrawInFront(m, d, true);
}

void ResizePicture(CLoadModel& m, int picture, PixelRect r, const QColor& background) {
    r.right -= 2;
    r.bottom -= 2;
    const bool is_3d = picture == kPicture3D;
    PixelRect& requested = is_3d ? m.pictures.requested_3d : m.pictures.requested_layer;
    std::unique_ptr<Sprite>& holder = is_3d ? m.pictures.picture_3d : m.pictures.layer_picture;
    const QImage* shown = ImageOf(holder);
    if (r == requested && (shown == nullptr || shown->devicePixelRatio() == m.pictures.pixel_ratio)) return;
    if (is_3d)
        LoadDrawing::Release3DSprites(m);
    else
        LoadDrawing::ReleaseLayerSprites(m);
    requested = r;
    PixelRect& stored = is_3d ? m.view.picture_rect_3d : m.view.picture_rect_layer;
    stored = r;
    if (is_3d) {
        stored.left += 20;
        stored.right -= 20;
    }
    if (Width(stored) <= 0 || Height(stored) <= 0) {
        holder.reset();
        return;
    }
    const int extra = is_3d ? 2 : 4;
    QImage image = MakeImage(int64_t(Width(stored)) + extra, int64_t(Height(stored)) + extra, QImage::Format_RGB32,
                             m.pictures.pixel_ratio);
    if (image.isNull()) return;  // the picture stays as it was
    holder = std::make_unique<SpriteImage>(std::move(image));
    BuildPicture(m, picture, background);
}

}  // namespace

// --- Pictures ------------------------------------------------------------------------------------------------------
void LoadDrawing::BuildLayerPicture(CLoadModel& m, const QColor& background) {
    BuildPicture(m, kPictureLayer, background);
}
void LoadDrawing::Build3DPicture(CLoadModel& m, const QColor& background) { BuildPicture(m, kPicture3D, background); }

void LoadDrawing::ResizeLayerPicture(CLoadModel& m, PixelRect r, const QColor& background) {
    ResizePicture(m, kPictureLayer, r, background);
}
void LoadDrawing::Resize3DPicture(CLoadModel& m, PixelRect r, const QColor& background) {
    ResizePicture(m, kPicture3D, r, background);
}

void LoadDrawing::ReleaseLayerSprites(CLoadModel& m) {
    ReleaseSlots(m.inner_types, kLayerSprites, kLayerMasks);
    ReleaseSlots(m.outer_types, kLayerSprites, kLayerMasks);
}

void LoadDrawing::Release3DSprites(CLoadModel& m) {
    ReleaseSlots(m.inner_types, k3DSprites, k3DMasks);
    ReleaseSlots(m.merged_block_types, k3DSprites, k3DMasks);
    ReleaseSlots(m.outer_types, k3DSprites, k3DMasks);
}

void LoadDrawing::SetDisplayStep(CLoadModel& m, int32_t n) { m.pictures.boxes_shown = n; }

const QImage* LoadDrawing::LayerPicture(const CLoadModel& m) { return ImageOf(m.pictures.layer_picture); }
const QImage* LoadDrawing::Picture3D(const CLoadModel& m) { return ImageOf(m.pictures.picture_3d); }

// --- Direct drawing ------------------------------------------------------------------------------------------------
void LoadDrawing::DrawLoad(const std::function<void(int)>& progress) {
    m_.view.drawing_to_target = true;
    m_.pictures.progress = progress;
    if (progress) progress(0);
    const int32_t total = m_.CountAllBoxes();
    if (m_.nested) m_.pictures.boxes_shown = total;
    const int32_t shown = m_.pictures.boxes_shown;
    DrawBehind(m_, *this);
    const int kind = m_.view.view_kind;
    int64_t k = 0;
    for (std::size_t li = 0; li < m_.layers.size(); ++li) {
        CLoadLayer& layer = *m_.layers[li];
        CLoadModel::SortLayerBlocks(layer.blocks);
        if (layer.pad) DrawLayerPad(layer);
        for (auto& bp : layer.blocks) {
            CBoxBlock& b = *bp;
            const CLoadModel::OrientedDims dims = m_.OrientationDims(b, b.orientation, m_.view.corner);
            const int32_t nx = dims.count_x, ny = dims.count_y, nz = dims.count_z;
            const int32_t z_base = int32_t(int64_t(b.z0) + layer.base);
            for (int32_t iz = 0; iz < nz; ++iz) {
                for (int32_t ix = nx - 1; ix >= 0; --ix) {
                    for (int32_t iy = ny - 1; iy >= 0; --iy, ++k) {
                        if (progress && k % 10 == 0)
                            progress(shown <= 0 ? 100 : int(std::min<int64_t>(100, k * 100 / shown)));
                        const bool top = iz == nz - 1;
                        const bool near = ix == 0 || iy == 0;
                        const bool visible = kind == 3 ? top : kind == 1 ? top || near : near;
                        if (!visible) continue;
                        const OneBox one(
                            b, int32_t(b.x0 + int64_t(ix) * dims.extent_x), int32_t(b.y0 + int64_t(iy) * dims.extent_y),
                            int32_t(z_base + int64_t(iz) * dims.extent_z), dims.extent_x, dims.extent_y, dims.extent_z);
                        const PixelRect bounds = m_.ProjectBox(b.x0, b.x1, b.y0, b.y1, b.z0, b.z1);
                        if (li == 0) {
                            DrawPlainBlock(b, bounds);
                            continue;
                        }
                        DrawBlock(b, bounds, m_.switches.white_drawing, m_.switches.marked_faces);
                        if (m_.switches.captions) DrawCaptions(b, bounds);
                        if (m_.switches.marked_faces) DrawFaceMarker(b, bounds);
                    }
                }
            }
        }
    }
    DrawInFront(m_, *this, !m_.nested);
    if (progress) progress(100);
    m_.view.drawing_to_target = false;
    m_.pictures.progress = nullptr;
}

// --- Inner-type preview --------------------------------------------------------------------------------------------
void LoadDrawing::DrawInnerTypePreview(const PixelRect& rect, CInnerType& type, int orientation, bool white,
                                       bool marked) {
    // Everything the preview changes, put back afterwards.
    const ViewState saved_view = m_.view;
    const LoadSpace saved_space = m_.space;
    const LoadStatistics saved_stats = m_.stats;
    const bool nested_kind = type.inner_kind == 400;
    const int drawn_orientation = nested_kind && orientation == 5 ? 2 : orientation;
    BlockList list;
    auto block = std::make_unique<CBoxBlock>();
    block->box_number = 1;
    block->inner_type_number = type.number;
    block->inner_type = &type;
    block->orientation = drawn_orientation;
    list.push_back(std::move(block));
    CBoxBlock& b = *list.front();
    const CLoadModel::OrientedDims dims = m_.OrientationDims(b, drawn_orientation, 1);
    m_.space.space_length = dims.extent_x;
    m_.space.space_width = dims.extent_y;
    m_.space.space_height = dims.extent_z;
    ViewState& v = m_.view;
    if (nested_kind) {
        v.corner_3d = 1;
        v.view_kind_3d = 1;
        v.active_picture = kPicture3D;
    }
    v.corner = 1;
    v.view_kind = 1;
    v.scene_top = 0;
    v.picture_rect = rect;
    v.picture_width = Width(rect);
    v.picture_height = Height(rect);
    m_.RefreshViewTerms();
    m_.ToViewCorner(list);
    m_.stats.load_x_min = b.x0, m_.stats.load_x_max = b.x1;
    m_.stats.load_y_min = b.y0, m_.stats.load_y_max = b.y1;
    m_.stats.load_z_min = b.z0, m_.stats.load_z_max = b.z1;
    m_.stats.load_length = b.x1 - b.x0, m_.stats.load_width = b.y1 - b.y0, m_.stats.load_height = b.z1 - b.z0;
    v.drawing_to_target = true;
    m_.FitScale(v.projected_width, v.projected_height, v.picture_width, v.picture_height);
    const PixelRect bounds = m_.ProjectBox(b.x0, b.x1, b.y0, b.y1, b.z0, b.z1);
    DrawBlock(b, bounds, white, marked);
    m_.view = saved_view;
    m_.space = saved_space;
    m_.stats = saved_stats;
}

}  // namespace dovo::editor
