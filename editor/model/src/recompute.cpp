// Recomputation of a load's derived data: view extents, painter's order, tops and bases, statistics, corner posts,
// top frame, axle and zone loads, and the statistics the load file stores.
//
// Statistics run over the load layers (1 and up), never over layer 0 (the outer's parts), in the view extents of
// the active picture. A block without an inner type has neither size nor weight: it counts as boxes but adds
// nothing to extents, weights, volumes, posts, frame, axles or zones. Sums that can pass 32 bits (extents with
// bases, volumes, moments, squared distances) are taken in 64 bits or in double.
#include <algorithm>
#include <cmath>

#include "dovo/editor_model/file_layout.hpp"
#include "dovo/editor_model/load_model.hpp"
#include "int_math.hpp"

namespace dovo::editor {
namespace {

// Zones in the order the file keeps them: zone 1 at the high-x end.
constexpr std::size_t kZoneHigh = 0, kZoneMiddle = 1, kZoneLow = 2;

double BlockWeight(const CBoxBlock& b) {
    return b.inner_type ? double(b.nx) * double(b.ny) * double(b.nz) * b.inner_type->weight : 0;
}

template <typename Visit>
void ForEachLoadBlock(const CLoadModel& m, Visit visit) {
    for (std::size_t i = 1; i < m.layers.size(); ++i)
        for (const auto& b : m.layers[i]->blocks) visit(*m.layers[i], *b);
}

// Extents, box count, weight, net volume, moments; lengths, reference volume, centre of gravity and
// volume efficiency.
void ComputeStatistics(CLoadModel& m) {
    LoadStatistics& st = m.stats;
    int64_t x_min = 0, x_max = 0, y_min = 0, y_max = 0, z_min = 0, z_max = 0;
    bool first = true;
    int64_t boxes = 0;
    double weight = 0, net_volume = 0, mx = 0, my = 0, mz = 0;
    const double scale3 = m.header.scale * m.header.scale * m.header.scale;
    ForEachLoadBlock(m, [&](const CLoadLayer& layer, const CBoxBlock& b) {
        boxes += int64_t(b.nx) * b.ny * b.nz;
        if (b.inner_type == nullptr) return;
        const int64_t a = layer.base;
        const int64_t z0 = a + b.z0, z1 = a + b.z1;
        if (first) {
            x_min = b.x0, x_max = b.x1, y_min = b.y0, y_max = b.y1, z_min = z0, z_max = z1;
            first = false;
        } else {
            x_min = std::min<int64_t>(x_min, b.x0), x_max = std::max<int64_t>(x_max, b.x1);
            y_min = std::min<int64_t>(y_min, b.y0), y_max = std::max<int64_t>(y_max, b.y1);
            z_min = std::min(z_min, z0), z_max = std::max(z_max, z1);
        }
        const double w = BlockWeight(b);
        weight += w;
        net_volume += SafeRatio(
            double(int64_t(b.x1) - b.x0) * double(int64_t(b.y1) - b.y0) * double(int64_t(b.z1) - b.z0), scale3);
        mx += w * (double(b.x0) + double(b.x1)) / 2;
        my += w * (double(b.y0) + double(b.y1)) / 2;
        mz += w * double(a + (int64_t(b.z0) + b.z1) / 2);
    });
    st.load_x_min = ClampToInt32(x_min), st.load_x_max = ClampToInt32(x_max);
    st.load_y_min = ClampToInt32(y_min), st.load_y_max = ClampToInt32(y_max);
    st.load_z_min = ClampToInt32(z_min), st.load_z_max = ClampToInt32(z_max);
    st.box_count = ClampToInt32(boxes);
    st.weight = weight;
    st.net_volume = net_volume;
    st.load_length = ClampToInt32(x_max - x_min);
    st.load_width = ClampToInt32(y_max - y_min);
    st.load_height = ClampToInt32(z_max - z_min);
    const uint8_t* h = m.image.header.data();
    st.reference_volume = double(ReadFloat(h + kHReferenceSize)) * double(ReadFloat(h + kHReferenceSize + 4)) *
                          double(ReadFloat(h + kHReferenceSize + 8));
    st.cog_x = st.cog_y = st.cog_z = 0;
    if (weight != 0) {
        st.cog_x = mx / weight;
        st.cog_y = my / weight;
        st.cog_z = mz / weight;
    }
    st.volume_efficiency = st.reference_volume > 0 ? net_volume * 100 / st.reference_volume : 0;
}

// The statistics into the file image, in millimetres and inches, kilograms and pounds.
void WriteStatistics(CLoadModel& m) {
    const LoadStatistics& st = m.stats;
    auto mm = [&m](double units) { return SafeRatio(units, m.header.scale); };
    auto put = [](uint8_t* p, double v) { WriteFloat(p, ToFloat(v)); };
    uint8_t* h = m.image.header.data();
    put(h + kHEfficiency, st.volume_efficiency);
    const double sizes_mm[3] = {mm(st.load_length), mm(st.load_width), mm(st.load_height)};
    const double cog_mm[3] = {mm(st.cog_x), mm(st.cog_y), mm(st.cog_z)};
    for (int i = 0; i < 3; ++i) {
        put(h + kHLengthMm + 4 * i, sizes_mm[i]);
        put(h + kHLengthInch + 4 * i, sizes_mm[i] * kInchesPerMm);
        put(h + kHCogMm + 4 * i, cog_mm[i]);
        put(h + kHCogInch + 4 * i, cog_mm[i] * kInchesPerMm);
    }
    put(h + kHWeightKg, st.weight);
    put(h + kHWeightLb, st.weight * kPoundPerKg);
    uint8_t* a = m.image.axle_record.data();
    for (int i = 0; i < 4; ++i) {
        put(a + kAxLoadKg + 4 * i, st.axle_loads[std::size_t(i)]);
        put(a + kAxLoadLb + 4 * i, st.axle_loads[std::size_t(i)] * kPoundPerKg);
        put(a + kAxPositionInch + 4 * i, double(ReadFloat(a + kAxPositionMm + 4 * i)) * kInchesPerMm);
    }
    uint8_t* z = m.image.zone_record.data();
    for (int i = 0; i < 3; ++i) {
        put(z + kZnLoadKg + 4 * i, st.zone_loads[std::size_t(i)]);
        put(z + kZnLoadLb + 4 * i, st.zone_loads[std::size_t(i)] * kPoundPerKg);
    }
    for (int i = 0; i < 2; ++i) put(z + kZnEndInch + 4 * i, double(ReadFloat(z + kZnEndMm + 4 * i)) * kInchesPerMm);
}

bool PostsOrFrameShown(const CLoadModel& m, int32_t the_switch) {
    return the_switch != 0 && m.view.active_picture == kPicture3D && m.header.load_type != kLoadTypeVehicle &&
           m.view.view_kind_3d != 3 && m.header.outer_height != 0;
}

}  // namespace

// --- Recompute -----------------------------------------------------------------------------------------------------
void CLoadModel::Recompute(int picture, int force) {
    CLoadModel& m = *this;
    // Nothing to do for the picture already active, unless forced.
    if (!force && m.view.active_picture == picture) return;
    m.SetUpView(picture);
    // View extents for the picture's corner, painter's order, tops; each layer's base is the sum of the tops of the
    // layers below it, layer 0 included.
    int64_t base = 0;
    for (auto& layer : m.layers) {
        m.ToViewCorner(layer->blocks);
        CLoadModel::SortLayerBlocks(layer->blocks);
        layer->UpdateTop();
        layer->base = ClampToInt32(base);
        base += layer->top;
    }
    ComputeStatistics(m);
    m.ComputeCornerPosts();
    m.ComputeTopFrame();
    // Axle loads start from the unladen loads; zones from nothing; both only for a vehicle.
    std::array<double, 4> axles{};
    for (std::size_t i = 0; i < 4; ++i) axles[i] = ReadFloat(m.image.axle_record.data() + kAxUnladenKg + 4 * i);
    std::array<double, 3> zones{};
    if (m.header.load_type == kLoadTypeVehicle) {
        m.ComputeAxleLoads(axles);
        m.ComputeZoneLoads(zones);
    }
    m.stats.axle_loads = axles;
    m.stats.zone_loads = zones;
    // The file's statistics: only the layer picture's coordinates (corner 1) are the model's.
    if (picture == kPictureLayer) WriteStatistics(m);
}

// --- Weights -------------------------------------------------------------------------------------------------------
double CLoadModel::GetAllowedWeight() const {
    const uint8_t* h = image.header.data();
    return double(ReadFloat(h + kHMaxGrossWeight)) - double(ReadFloat(h + kHOuterWeight));
}

double CLoadModel::GetLayerWeight(const BlockList& list) {
    double w = 0;
    for (const auto& b : list) w += BlockWeight(*b);
    return w;
}

double CLoadModel::GetLoadWeight() const {
    double w = 0;
    for (std::size_t i = 1; i < layers.size(); ++i) w += GetLayerWeight(layers[i]->blocks);
    return w;
}

double CLoadModel::GetLayerTypeWeight(const BlockList& list, const CInnerType* type) {
    double w = 0;
    for (const auto& b : list)
        if (b->inner_type == type) w += BlockWeight(*b);
    return w;
}

double CLoadModel::GetInnerTypeWeight(const CInnerType* type) const {
    double w = 0;
    for (std::size_t i = 1; i < layers.size(); ++i) w += GetLayerTypeWeight(layers[i]->blocks, type);
    return w;
}

// --- Axles and zones -----------------------------------------------------------------------------------------------
// The rules take the positions as falling (axle 1 at the highest x): a block in front of axle 1 loads it whole, one
// behind the last axle loads that one whole, one between two neighbouring axles is shared by the lever rule.
// The lever rule walks the axles from the highest position down (axle 1 nearest the reference end lists them so);
// a load that lists them in another order gets the same shares, each on its own axle.
void CLoadModel::ComputeAxleLoads(std::array<double, 4>& sums) const {
    const int n = vehicle.axle_count;
    if (n < 1 || n > 4) return;
    std::array<std::size_t, 4> order{0, 1, 2, 3};
    std::stable_sort(order.begin(), order.begin() + n, [this](std::size_t a, std::size_t b) {
        return vehicle.axle_positions[a] > vehicle.axle_positions[b];
    });
    const auto p = [&](int i) { return int64_t(vehicle.axle_positions[order[std::size_t(i)]]); };
    const auto sum = [&](int i) -> double& { return sums[order[std::size_t(i)]]; };
    ForEachLoadBlock(*this, [&](const CLoadLayer&, const CBoxBlock& b) {
        if (b.inner_type == nullptr) return;
        const double w = BlockWeight(b);
        const int64_t c = (int64_t(b.x0) + b.x1) / 2;
        if (c > p(0) || n == 1) {
            sum(0) += w;
            return;
        }
        if (c < p(n - 1)) {
            sum(n - 1) += w;
            return;
        }
        for (int j = 0; j < n - 1; ++j) {
            if (c > p(j + 1)) {
                const double span = double(p(j) - p(j + 1));
                sum(j) += SafeRatio(w * double(c - p(j + 1)), span);
                sum(j + 1) += SafeRatio(w * double(p(j) - c), span);
                return;
            }
        }
        sum(n - 1) += w;  // on the last axle
    });
}

// Zone 3 (x below b1), zone 2 (b1 up to b2) and zone 1 (b2 and up). A cylinder block that does not lie along x
// loads the zone of its centre; every other block is shared over its length.
void CLoadModel::ComputeZoneLoads(std::array<double, 3>& sums) const {
    if (vehicle.zone_count <= 0 || vehicle.zone_count > 3) return;
    const int64_t b1 = vehicle.zone_bounds[1], b2 = vehicle.zone_bounds[0];
    double& high = sums[kZoneHigh];
    double& middle = sums[kZoneMiddle];
    double& low = sums[kZoneLow];
    ForEachLoadBlock(*this, [&](const CLoadLayer&, const CBoxBlock& b) {
        if (b.inner_type == nullptr) return;
        const double w = BlockWeight(b);
        const int64_t x0 = b.x0, x1 = b.x1;
        const int64_t dx = x1 - x0, dy = int64_t(b.y1) - b.y0, dz = int64_t(b.z1) - b.z0;
        if (b.inner_type->inner_kind == 200 && !(dx >= dy && dx > dz)) {
            const int64_t c = (x0 + x1) / 2;
            (c < b1 ? low : c < b2 ? middle : high) += w;
            return;
        }
        const double d = double(dx);
        if (x0 < b1) {
            if (x1 < b1) {
                low += w;
            } else if (x1 < b2) {
                const double share = SafeRatio(w * double(b1 - x0), d);
                low += share;
                middle += w - share;
            } else {
                low += SafeRatio(w * double(b1 - x0), d);
                middle += SafeRatio(w * double(b2 - b1), d);
                high += SafeRatio(w * double(x1 - b2), d);
            }
        } else if (x0 < b2) {
            if (x1 < b2) {
                middle += w;
            } else {
                const double share = SafeRatio(w * double(b2 - x0), d);
                middle += share;
                high += w - share;
            }
        } else {
            high += w;
        }
    });
}

// --- Corner posts and top frame ------------------------------------------------------------------------------------
bool CLoadModel::AreCornerPostsShown() const { return PostsOrFrameShown(*this, switches.corner_posts); }
bool CLoadModel::IsTopFrameShown() const { return PostsOrFrameShown(*this, switches.top_frame); }

// Each post stands at the block corner nearest to its load corner, as high as the highest block whose corner lies
// within the tolerance of it; then all four get the highest of their heights.
void CLoadModel::ComputeCornerPosts() {
    if (!AreCornerPostsShown() && !IsTopFrameShown()) return;
    const LoadStatistics& st = stats;
    const int64_t corner_x[4] = {st.load_x_min, st.load_x_min, st.load_x_max, st.load_x_max};
    const int64_t corner_y[4] = {st.load_y_min, st.load_y_max, st.load_y_min, st.load_y_max};
    const int64_t tolerance = scene.post_tolerance;
    int32_t highest = 0;
    for (std::size_t k = 0; k < 4; ++k) {
        CCornerPost& post = *scene.posts[k];
        post = CCornerPost{};
        bool first = true;
        double best = 0;
        ForEachLoadBlock(*this, [&](const CLoadLayer& layer, const CBoxBlock& b) {
            if (b.inner_type == nullptr) return;
            const int32_t fx = k < 2 ? b.x0 : b.x1;
            const int32_t fy = k % 2 == 0 ? b.y0 : b.y1;
            const double dx = double(fx - corner_x[k]), dy = double(fy - corner_y[k]);
            const double d = dx * dx + dy * dy;
            const int32_t top = ClampToInt32(int64_t(layer.base) + b.z1);
            if (first || d < best) {
                post = CCornerPost{fx, fy, top};
                best = d;
                first = false;
            } else if (std::abs(int64_t(fx) - post.x) < tolerance && std::abs(int64_t(fy) - post.y) < tolerance) {
                post.height = std::max(post.height, top);
            }
        });
        highest = k == 0 ? post.height : std::max(highest, post.height);
    }
    for (auto& post : scene.posts) post->height = highest;
}

// The frame lies on the top layer, frame height deep (and the pad thickness more), not below that layer's base; it
// spans the posts and every block of the top layer that reaches into it.
void CLoadModel::ComputeTopFrame() {
    if (!IsTopFrameShown()) return;
    const auto& p = scene.posts;
    int64_t x_from = std::min(p[0]->x, p[1]->x), y_from = std::min(p[0]->y, p[2]->y);
    int64_t x_to = std::max(p[2]->x, p[3]->x), y_to = std::max(p[1]->y, p[3]->y);
    const int64_t pad = TruncToInt32(header.scale * layer_edit.pad_thickness);
    const CLoadLayer& top_layer = *layers.back();
    const int64_t base = top_layer.base;
    int64_t top = top_layer.top + base + pad;
    int64_t bottom = top - scene.frame_height - pad;
    if (bottom < base) {
        bottom = base;
        top = base + scene.frame_height;
    }
    for (const auto& b : top_layer.blocks) {
        if (b->inner_type == nullptr || b->z1 <= bottom - base) continue;
        x_from = std::min<int64_t>(x_from, b->x0);
        y_from = std::min<int64_t>(y_from, b->y0);
        x_to = std::max<int64_t>(x_to, b->x1);
        y_to = std::max<int64_t>(y_to, b->y1);
    }
    scene.frame_x_from = ClampToInt32(x_from);
    scene.frame_y_from = ClampToInt32(y_from);
    scene.frame_x_to = ClampToInt32(x_to);
    scene.frame_y_to = ClampToInt32(y_to);
    scene.frame_z_bottom = ClampToInt32(bottom);
    scene.frame_z_top = ClampToInt32(top);
}

}  // namespace dovo::editor
