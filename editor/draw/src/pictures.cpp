// The two off-screen pictures (painter's order, one sprite a box kind), the direct drawing of printing and nested
// loads, resizing and the sprite caches, and the preview of one inner type.
#include <algorithm>
#include <cmath>

#include "dovo/editor_draw/load_drawing.hpp"
#include "dovo/editor_draw/paint.hpp"

namespace dovo::editor {
namespace {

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

// The sprite of a block's inner type in its orientation for a picture: made on first use (the box on a transparent
// ground; the transparency stands for the mask).
const QImage* SpriteFor(CLoadModel& m, LoadPicture& picture, CBoxBlock& b, bool layer0, const PixelRect& bounds,
                        double ratio) {
    const CInnerType* t = b.inner_type;
    if (t == nullptr || b.orientation < 1 || b.orientation > 24) return nullptr;
    QImage& cached = picture.sprites[t][std::size_t(b.orientation - 1)];
    if (!cached.isNull()) return &cached;
    const PixelRect size = CProjection::GetSpriteRect(bounds);
    QImage image = MakeImage(Width(size), Height(size), QImage::Format_ARGB32_Premultiplied, ratio);
    if (image.isNull()) return nullptr;
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        PrepareEditorPainter(painter);
        AlignPenToPixels(painter);
        LoadDrawing d(m, picture.projection, painter);
        if (layer0 && m.header.outer_has_size) {
            d.DrawPlainBlock(b, bounds);
        } else {
            d.DrawBlock(b, bounds, m.switches.white_drawing, m.switches.marked_faces);
            if (m.switches.captions) d.DrawCaptions(b, bounds);
            if (m.switches.marked_faces) d.DrawFaceMarker(b, bounds);
        }
    }
    cached = std::move(image);
    return &cached;
}

// Decorations before the boxes.
void DrawBehind(CLoadModel& m, LoadDrawing& d) {
    d.DrawOuter();
    if (m.AreCornerPostsShown()) d.DrawCornerPosts();
    if (m.IsTopFrameShown()) d.DrawTopFrameBack();
}

// Decorations after the boxes, the centre of gravity's marks only when asked (the dimension texts come last).
void DrawInFront(CLoadModel& m, LoadDrawing& d, bool marks) {
    if (m.AreCornerPostsShown()) d.DrawCornerPostsFront();
    if (m.IsTopFrameShown()) d.DrawTopFrameFront();
    if (!marks) return;
    if (d.IsCogMarkerShown()) d.DrawCenterOfGravity();
    if (d.IsCogToleranceShown()) d.DrawCogTolerance();
}

// Builds one picture: the layers up to the current one, each block blitted box by box from its sprite.
void BuildOne(CLoadModel& m, LoadPicture& picture, const QColor& background) {
    if (picture.image.isNull()) {
        picture.texts.clear();
        return;
    }
    QImage* target = &picture.image;
    CProjection& projection = picture.projection;
    projection.Bind(m);
    // The picture fills its view: the scene leaves room for the dimension lines above and below it.
    projection.text_margin = LoadDrawing::DimensionLineHeight(*target);
    m.Recompute(picture.which, 1);
    projection.SetUpView(picture.which);
    QPainter painter(target);
    PrepareEditorPainter(painter);
    painter.fillRect(target->rect(), background);
    LoadDrawing d(m, projection, painter);
    DrawBehind(m, d);
    const bool is_3d = picture.which == kPicture3D;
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
                bounds = projection.ProjectBox(b.x0, b.x1, b.y0, b.y1, b.z0, b.z1);
                sprite = SpriteFor(m, picture, b, li == 0, bounds, target->devicePixelRatio());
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
                        const XYPoint left = projection.ModelToScreen(int32_t(x), int32_t(y), int32_t(z));
                        const XYPoint top = projection.ModelToScreen(int32_t(x + fx), int32_t(y), int32_t(z));
                        painter.drawImage(QPointF(left.x, top.y), *sprite, source);
                    }
                }
            }
        }
    }
    DrawInFront(m, d, true);
    picture.texts = d.DimensionTexts();
}

}  // namespace

// --- Pictures ------------------------------------------------------------------------------------------------------
void LoadDrawing::BuildPicture(CLoadModel& m, LoadPicture& picture, const QColor& background) {
    BuildOne(m, picture, background);
}

void LoadDrawing::ResizePicture(CLoadModel& m, LoadPicture& picture, PixelRect r, const QColor& background) {
    r.right -= 2;
    r.bottom -= 2;
    const bool is_3d = picture.which == kPicture3D;
    if (r == picture.requested && (picture.image.isNull() || picture.image.devicePixelRatio() == picture.pixel_ratio)) {
        return;
    }
    ReleaseSprites(picture);
    picture.requested = r;
    PixelRect& stored = is_3d ? picture.projection.picture_rect_3d : picture.projection.picture_rect_layer;
    stored = r;
    if (is_3d) {
        stored.left += 20;
        stored.right -= 20;
    }
    if (Width(stored) <= 0 || Height(stored) <= 0) {
        picture.image = QImage();
        picture.texts.clear();
        return;
    }
    const int extra = is_3d ? 2 : 4;
    QImage image = MakeImage(int64_t(Width(stored)) + extra, int64_t(Height(stored)) + extra, QImage::Format_RGB32,
                             picture.pixel_ratio);
    if (image.isNull()) return;  // the picture stays as it was
    picture.image = std::move(image);
    BuildOne(m, picture, background);
}

void LoadDrawing::ReleaseSprites(LoadPicture& picture) { picture.sprites.clear(); }

const QImage* LoadDrawing::Image(const LoadPicture& picture) {
    return picture.image.isNull() ? nullptr : &picture.image;
}

// --- Direct drawing ------------------------------------------------------------------------------------------------
void LoadDrawing::DrawLoad(const std::function<void(int)>& progress, int32_t boxes_shown) {
    // Points go straight to the target while the scene is drawn, also when a step of it throws.
    class ToTarget {
    public:
        explicit ToTarget(CProjection& p) : p_(p) { p_.drawing_to_target = true; }
        ~ToTarget() { p_.drawing_to_target = false; }
        ToTarget(const ToTarget&) = delete;
        ToTarget& operator=(const ToTarget&) = delete;

    private:
        CProjection& p_;
    };
    const ToTarget to_target(proj_);
    if (progress) progress(0);
    const int32_t total = m_.CountAllBoxes();
    const int32_t shown = m_.nested ? total : boxes_shown;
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
                        const PixelRect bounds = proj_.ProjectBox(b.x0, b.x1, b.y0, b.y1, b.z0, b.z1);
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
    DrawDimensionTexts();
    if (progress) progress(100);
}

// --- Inner-type preview --------------------------------------------------------------------------------------------
void LoadDrawing::DrawInnerTypePreview(const PixelRect& rect, CInnerType& type, int orientation, bool white,
                                       bool marked) {
    // Everything the preview changes in the model, put back afterwards; the projection is the preview's own.
    const ViewTerms saved_view = m_.view;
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
    ViewTerms& v = m_.view;
    if (nested_kind) {
        v.corner_3d = 1;
        v.view_kind_3d = 1;
        v.active_picture = kPicture3D;
    }
    v.corner = 1;
    v.view_kind = 1;
    proj_.Bind(m_);
    proj_.scene_top = 0;
    proj_.picture_rect = rect;
    proj_.picture_width = Width(rect);
    proj_.picture_height = Height(rect);
    m_.RefreshViewTerms();
    m_.ToViewCorner(list);
    m_.stats.load_x_min = b.x0, m_.stats.load_x_max = b.x1;
    m_.stats.load_y_min = b.y0, m_.stats.load_y_max = b.y1;
    m_.stats.load_z_min = b.z0, m_.stats.load_z_max = b.z1;
    m_.stats.load_length = b.x1 - b.x0, m_.stats.load_width = b.y1 - b.y0, m_.stats.load_height = b.z1 - b.z0;
    proj_.drawing_to_target = true;
    proj_.FitScale(v.projected_width, v.projected_height, proj_.picture_width, proj_.picture_height);
    const PixelRect bounds = proj_.ProjectBox(b.x0, b.x1, b.y0, b.y1, b.z0, b.z1);
    DrawBlock(b, bounds, white, marked);
    m_.view = saved_view;
    m_.space = saved_space;
    m_.stats = saved_stats;
}

}  // namespace dovo::editor
