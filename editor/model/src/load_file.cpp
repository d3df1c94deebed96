#include "dovo/editor_model/load_file.hpp"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <tuple>
#include <unordered_map>
#include <vector>

#include "dovo/editor_model/file_layout.hpp"
#include "dovo/editor_model/text_support.hpp"
#include "dovo/win/error.hpp"
#include "dovo/win/open_regular.hpp"
#include "dovo/win/paths.hpp"
#include "dovo/win/profile.hpp"
#include "int_math.hpp"

namespace dovo::editor {

// --- Errors and the archive ----------------------------------------------------------------------------------------
CArchiveException::CArchiveException(int c) : std::runtime_error("archive error " + std::to_string(c)), cause(c) {}
CFileException::CFileException(int c, long e)
    : std::runtime_error("file error " + std::to_string(c)), cause(c), os_error(e) {}

int FileCauseFromErrno(int error) {
    switch (error) {
    case ENOENT: return kFileNotFound;
    case ENOTDIR:
    case ENAMETOOLONG: return kFileBadPath;
    case EMFILE:
    case ENFILE: return kFileTooManyOpen;
    case EACCES:
    case EPERM:
    case EROFS: return kFileAccessDenied;
    case EISDIR: return kFileInvalid;
    case ENOSPC: return kFileDiskFull;
    case EIO: return kFileHardIO;
    default: return kFileGeneric;
    }
}

CArchive::CArchive(Mode mode, std::string bytes) : mode_(mode), bytes_(std::move(bytes)) {}

LoadLimitError::LoadLimitError(ModelMessage limit)
    : std::runtime_error("a load beyond the load file's layout"), message(std::move(limit)) {}

LoadReadSettings LoadReadSettings::FromProfile(const std::string& settings_file) {
    const LoadReadSettings defaults;
    LoadReadSettings s;
    s.pallet_folder = win::GetProfileString("Pallet", "Path", defaults.pallet_folder, settings_file);
    s.nested_load_folder = win::GetProfileString("PalletLoadOuter", "Path", defaults.nested_load_folder, settings_file);
    s.english_grid_step =
        win::GetProfileInt("SpaceGrid", "EnglishGridIncrement", defaults.english_grid_step, settings_file);
    s.metric_grid_step =
        win::GetProfileInt("SpaceGrid", "MetricGridIncrement", defaults.metric_grid_step, settings_file);
    return s;
}

void CArchive::Read(void* destination, std::size_t n) {
    if (mode_ != kLoad) throw CArchiveException(kArchiveWriteOnly);
    if (bytes_.size() - position_ < n) throw CArchiveException(kArchiveEndOfFile);
    if (n == 0) return;  // an empty list may have no storage to copy into
    std::memcpy(destination, bytes_.data() + position_, n);
    position_ += n;
}

void CArchive::Write(const void* source, std::size_t n) {
    if (mode_ != kStore) throw CArchiveException(kArchiveReadOnly);
    bytes_.append(static_cast<const char*>(source), n);
}

std::unique_ptr<CArchive> OpenLoadingArchive(const std::string& path) {
    // Only a regular file, opened without blocking: a FIFO would wait for a writer for ever and a device such as
    // /dev/zero would never end.
    struct stat st {};
    std::error_code ec;
    const int fd = win::OpenRegularFileForRead(path, st, ec);
    if (fd < 0) return nullptr;
    std::optional<std::string> bytes = win::ReadOpenedFile(fd, st, ec);
    ::close(fd);
    if (!bytes) throw CFileException(FileCauseFromErrno(ec.value()), ec.value());
    return std::make_unique<CArchive>(CArchive::kLoad, std::move(*bytes));
}

// --- Record codecs -------------------------------------------------------------------------------------------------
BoxRecord DecodeBoxRecord(const uint8_t* p) {
    return BoxRecord{ReadShort(p),   ReadShort(p + 2), ReadShort(p + 4), ReadShort(p + 6),
                     ReadInt(p + 8), ReadInt(p + 12),  ReadInt(p + 16)};
}

void EncodeBoxRecord(const BoxRecord& r, uint8_t* p) {
    WriteShort(p, r.number);
    WriteShort(p + 2, r.inner_type);
    WriteShort(p + 4, r.layer);
    WriteShort(p + 6, r.orientation);
    WriteInt(p + 8, r.x);
    WriteInt(p + 12, r.y);
    WriteInt(p + 16, r.z);
}

// --- Header decoding -----------------------------------------------------------------------------------------------
namespace {

// The loads being read, outermost first: a nested load that names one of them is not read again.
std::vector<std::filesystem::path>& ReadChain() {
    static std::vector<std::filesystem::path> chain;
    return chain;
}

std::filesystem::path ChainKey(const std::filesystem::path& p) {
    std::error_code ec;
    auto canonical = std::filesystem::weakly_canonical(p, ec);
    return ec ? p : canonical;
}

class ChainEntry {
public:
    explicit ChainEntry(const std::filesystem::path& p) : active_(!p.empty()) {
        if (active_) ReadChain().push_back(ChainKey(p));
    }
    ~ChainEntry() {
        if (active_) ReadChain().pop_back();
    }
    ChainEntry(const ChainEntry&) = delete;
    ChainEntry& operator=(const ChainEntry&) = delete;

private:
    bool active_;
};

bool IsBeingRead(const std::filesystem::path& p) {
    const auto key = ChainKey(p);
    return std::find(ReadChain().begin(), ReadChain().end(), key) != ReadChain().end();
}

// A file distance in millimetres as a model x position measured from the reference end: x = U - d, or U when d
// exceeds U.
int32_t FromReferenceEnd(const CLoadModel& m, float mm) {
    const int64_t d = TruncToInt32(double(mm) * m.header.scale);
    return d <= m.space.usable_length ? ClampToInt32(m.space.usable_length - d) : m.space.usable_length;
}

// The pad bit of the layer-list entry with counter n (layer 0 has n = 1): bit (n mod 7) of byte 7 + (n div 8). So
// bit 7 is never used and counters 8k and 8k + 7 share a bit; counters above 247 have none.
bool PadBitPosition(int n, int* byte, int* bit) {
    *byte = kFlPadBits + n / 8;
    *bit = n % 7;
    return *byte < kFlagRecordSize;
}

}  // namespace

void CLoadModel::DecodeUnits(const LoadReadSettings& settings) {
    header.english = image.header[kHUnits] == 'E';
    if (settings.force_english) header.english = true;
    if (settings.force_metric) header.english = false;
}

namespace {
bool IsTypeDigit(uint8_t c) { return c >= '1' && c <= '4'; }
// The digits whose loads a read builds into columns.
bool BuildsColumns(char digit) { return digit == '1' || digit == '3' || digit == '4'; }
}  // namespace

void CLoadModel::DecodeLoadType() {
    static const char* const kCodes[] = {"DPC", "DPL", "LSU", "LSC"};
    const uint8_t* h = image.header.data();
    header.load_type = 0;
    for (int i = 0; i < 4; ++i)
        if (std::memcmp(h + kHTypeCode, kCodes[i], 3) == 0) header.load_type = i + 1;
    if (IsTypeDigit(h[kHTypeDigit])) header.load_type = h[kHTypeDigit] - '0';
    header.outer_kind = ReadShort(h + kHOuterKind);
}

// --- Nested loads --------------------------------------------------------------------------------------------------
int CLoadModel::LoadNestedLoad(const std::string& path, CArchive& outer) {
    const auto resolved = win::ResolvePath(path);
    if (!resolved || IsBeingRead(*resolved)) return 0;
    std::unique_ptr<CArchive> archive = OpenLoadingArchive(resolved->string());
    if (!archive) return 0;
    archive->ReadAsPartOf(outer);
    ChainEntry entry(*resolved);
    Serialize(*archive);
    return 1;
}

namespace {

// The model of the nested load at path: the one this read has read already, else one read now; none when the file
// cannot be read as a nested load (it cannot be opened, or it is a load being read).
std::shared_ptr<CLoadModel> NestedLoadOf(const std::string& path, CArchive& outer) {
    const auto resolved = win::ResolvePath(path);
    if (!resolved) return nullptr;
    struct stat st {};
    const bool known = ::stat(resolved->c_str(), &st) == 0;
    const std::pair<uint64_t, uint64_t> identity{st.st_dev, st.st_ino};
    NestedLoadModels& cache = outer.NestedLoads();
    if (known) {
        const auto found = cache.find(identity);
        if (found != cache.end()) return found->second;
    }
    auto model = std::make_shared<CLoadModel>();
    model->nested = true;
    if (!model->LoadNestedLoad(resolved->string(), outer)) return nullptr;
    if (known) cache.emplace(identity, model);
    return model;
}

// A type of kind 400 whose nested load is not shown: a plain kind in memory. The record keeps its bytes, so saving
// the load keeps the link to the nested file for a later run that can show it. Only characters 0 to 8 and 15 of the
// kind code change, so kind field 9-11 keeps the value read from the record.
void ShowAsPlainBox(CInnerType& type) {
    type.nested_model.reset();
    type.inner_kind = 300;
    type.kind_3_4 = type.kind_5_6 = type.kind_7_8 = type.kind_12_14 = 0;
    type.kind_15 = 1;
    type.kind_6_8 = 1;
}

// Drawing a nested load draws every box of it, and its own nested loads in turn, once for each box of the type
// that holds it. Shared models keep the read small, but files that name each other many times would still be drawn
// with a number of boxes that grows with the power of their depth. So the models' nested loads are shown level by
// level from the top (in the order a breadth-first walk meets the models) for as long as the boxes shown in all stay
// within kMaxShownBoxes; from the first model whose nested loads would pass it on, its types of kind 400 and those
// of every model after it are plain boxes.
void KeepShownBoxesWithinBound(CLoadModel& top) {
    struct Link {
        std::size_t model;
        int64_t times;  // the boxes of the type that holds it, at least 1 (the type's preview draws it too)
    };
    struct Node {
        CLoadModel* model;
        std::shared_ptr<CLoadModel> held;  // alive while the types that hold it become plain below
        int64_t own = 0;
        std::vector<Link> links;
    };
    std::vector<Node> nodes{Node{&top, nullptr, 0, {}}};
    std::unordered_map<const CLoadModel*, std::size_t> index{{&top, 0}};
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        const CLoadModel& m = *nodes[i].model;
        std::unordered_map<const CInnerType*, int64_t> boxes_of_type;
        int64_t own = 0;
        for (std::size_t l = 0; l < m.layers.size(); ++l) {
            for (const auto& b : m.layers[l]->blocks) {
                const int64_t boxes = int64_t(b->nx) * b->ny * b->nz;
                own += boxes;
                if (l > 0) boxes_of_type[b->inner_type] += boxes;  // layer 0, the outer, is drawn plain
            }
        }
        nodes[i].own = own;
        for (const auto& t : m.inner_types) {
            if (!t->nested_model) continue;
            const auto [at, added] = index.emplace(t->nested_model.get(), nodes.size());
            if (added) nodes.push_back(Node{t->nested_model.get(), t->nested_model, 0, {}});
            nodes[i].links.push_back(Link{at->second, std::max<int64_t>(boxes_of_type[t.get()], 1)});
        }
    }
    // Every model after the models it holds. A model holds only loads whose read ended before its own did, so the
    // models hold no ring.
    std::vector<std::size_t> order;
    {
        std::vector<bool> met(nodes.size());
        std::vector<std::pair<std::size_t, std::size_t>> stack{{0, 0}};  // model, next link
        met[0] = true;
        while (!stack.empty()) {
            const std::size_t n = stack.back().first;
            const std::size_t next = stack.back().second++;
            if (next == nodes[n].links.size()) {
                order.push_back(n);
                stack.pop_back();
            } else if (const std::size_t c = nodes[n].links[next].model; !met[c]) {
                met[c] = true;
                stack.emplace_back(c, 0);
            }
        }
    }
    // The boxes shown when the first `expanded` models show their nested loads; counted up to one past the bound.
    constexpr int64_t kPast = kMaxShownBoxes + 1;
    std::vector<int64_t> shown(nodes.size());
    const auto shown_with = [&](std::size_t expanded) {
        for (std::size_t n : order) {
            int64_t s = std::min(nodes[n].own, kPast);
            if (n < expanded)
                for (const Link& l : nodes[n].links) s = std::min(kPast, s + std::min(l.times, kPast) * shown[l.model]);
            shown[n] = s;
        }
        return shown[0];
    };
    // More models expanded never show fewer boxes: the most that stay within the bound.
    std::size_t lo = 0, hi = nodes.size();
    while (lo < hi) {
        const std::size_t mid = (lo + hi + 1) / 2;
        if (shown_with(mid) <= kMaxShownBoxes)
            lo = mid;
        else
            hi = mid - 1;
    }
    for (std::size_t n = lo; n < nodes.size(); ++n)
        for (const auto& t : nodes[n].model->inner_types)
            if (t->nested_model) ShowAsPlainBox(*t);
}

}  // namespace

// --- Stored ranges -------------------------------------------------------------------------------------------------
namespace {

[[noreturn]] void RefuseAsDamaged() { throw CArchiveException(kArchiveBadSchema); }

// Units as stored in a box record.
void RequireUnits(int32_t units) {
    if (units < -kMaxFileUnits || units > kMaxFileUnits) RefuseAsDamaged();
}

// A distance in millimetres that the reader turns into units at the model's scale (a NaN fails the test as well).
void RequireUnitsOf(const CLoadModel& m, float mm) {
    if (!(std::fabs(double(mm) * m.header.scale) <= kMaxFileUnits)) RefuseAsDamaged();
}

// A weight in kilograms: a number, and not below 0. A weight that is no number passes every limit and a negative
// one hides the weight of other boxes, so the checks would pass a load they must refuse.
void RequireWeight(float kg) {
    if (!(kg >= 0 && std::isfinite(kg))) RefuseAsDamaged();
}

// The header's outer weight and maximum gross weight.
constexpr int kHeaderWeights[] = {kHOuterWeight, kHMaxGrossWeight};

// The header's measures in millimetres that become units: outer length, width, height; overhang length, width;
// height limit; centre-of-gravity tolerance and height; reference length, width, height.
constexpr int kHeaderUnitMeasures[] = {kHOuterSizeMm,    kHOuterSizeMm + 4,   kHOuterSizeMm + 8,  kHOverhangMm,
                                       kHOverhangMm + 4, kHMaxHeight,         kHCogRadius,        kHCogMaxHeight,
                                       kHReferenceSize,  kHReferenceSize + 4, kHReferenceSize + 8};

void RequireHeaderRanges(const CLoadModel& m) {
    for (int offset : kHeaderUnitMeasures) RequireUnitsOf(m, ReadFloat(m.image.header.data() + offset));
    for (int offset : kHeaderWeights) RequireWeight(ReadFloat(m.image.header.data() + offset));
}

// An inner type's length, width and height: a box has no negative size. A stack of boxes of negative height would
// top out below its layer's floor, and the layers of a load are found and written back from their tops. And its
// weight per box.
void RequireInnerTypeRanges(const CLoadModel& m, const CInnerType::Record& record) {
    for (int offset : {kItSizeMm, kItSizeMm + 4, kItSizeMm + 8}) {
        const float mm = ReadFloat(record.data() + offset);
        RequireUnitsOf(m, mm);
        if (mm < 0) RefuseAsDamaged();
    }
    RequireWeight(ReadFloat(record.data() + kItWeight));
}

// The four axle positions and two zone ends, all of which the reader converts, and the permitted and unladen axle
// loads (weights the check and the axle sums take).
void RequireAxleAndZoneRanges(const CLoadModel& m) {
    const uint8_t* a = m.image.axle_record.data();
    const uint8_t* z = m.image.zone_record.data();
    for (int i = 0; i < 4; ++i) RequireUnitsOf(m, ReadFloat(a + kAxPositionMm + 4 * i));
    for (int offset : {kZnEndMm, kZnEndMm + 4}) RequireUnitsOf(m, ReadFloat(z + offset));
    for (int offset = kAxPermitted; offset < kAxUnladenKg + 16; offset += 4) RequireWeight(ReadFloat(a + offset));
}

}  // namespace

// --- Serialize -----------------------------------------------------------------------------------------------------
namespace {

void ReadLoad(CLoadModel& m, CArchive& ar);
void WriteLoad(CLoadModel& m, CArchive& ar);

}  // namespace

void CLoadModel::Serialize(CArchive& archive) {
    if (archive.IsStoring())
        WriteLoad(*this, archive);
    else
        ReadLoad(*this, archive);
}

namespace {

void ReadInnerTypes(CLoadModel& m, CArchive& ar) {
    const int count = ReadShort(m.image.header.data() + kHInnerTypeCount);
    if (count < 0) throw CArchiveException(kArchiveBadSchema);
    // Every record first, so a count beyond the file is the end-of-file error and no nested load is read for a
    // file that cannot be read whole; then their ranges, before the sizes become units.
    std::vector<CInnerType::Record> records(static_cast<std::size_t>(count));
    for (CInnerType::Record& record : records) ar.Read(record.data(), record.size());
    for (const CInnerType::Record& record : records) RequireInnerTypeRanges(m, record);
    const LoadReadSettings& settings = ar.ReadSettings();
    for (const CInnerType::Record& record : records) {
        auto type = std::make_unique<CInnerType>(record, m);
        if (std::memcmp(record.data() + kItKindCode, "400", 3) == 0) {
            type->inner_kind = 400;
            type->nested_model = NestedLoadOf(settings.nested_load_folder + type->NestedFileName(), ar);
            if (!type->nested_model) ShowAsPlainBox(*type);
        }
        m.inner_types.push_back(std::move(type));
    }
    if (!m.inner_types.empty()) m.selection.selected_inner_type = m.inner_types.front().get();
}

void ReadBoxes(CLoadModel& m, CArchive& ar) {
    const int count = ReadShort(m.image.header.data() + kHBoxCount);
    if (count < 0) throw CArchiveException(kArchiveBadSchema);
    // Every record first (a count beyond the file is the end-of-file error), then their ranges.
    std::vector<uint8_t> bytes(std::size_t(count) * kBoxRecordSize);
    ar.Read(bytes.data(), bytes.size());
    std::vector<BoxRecord> records(static_cast<std::size_t>(count));
    for (std::size_t i = 0; i < records.size(); ++i) {
        records[i] = DecodeBoxRecord(bytes.data() + i * kBoxRecordSize);
        for (int32_t v : {records[i].x, records[i].y, records[i].z}) RequireUnits(v);
    }
    BlockList& layer1 = m.layers[1]->blocks;
    layer1.reserve(records.size());
    for (const BoxRecord& record : records) {
        auto block = std::make_unique<CBoxBlock>(record);
        if (m.header.overhang_length < 0) block->x -= m.header.overhang_length;
        if (m.header.overhang_width < 0) block->y -= m.header.overhang_width;
        layer1.push_back(std::move(block));
    }
}

void BuildOuter(CLoadModel& m, const LoadReadSettings& settings) {
    BlockList& layer0 = m.layers[0]->blocks;
    const int32_t dx = std::max(m.header.overhang_length, 0);
    const int32_t dy = std::max(m.header.overhang_width, 0);
    auto box_outer = [&] {
        m.AddInnerTypeBlock(m.outer_types, layer0, 0, 0, 0, m.header.outer_length, m.header.outer_width,
                            m.header.outer_height, 1, GetBoardColorIndex());
        CLoadModel::OffsetBlocks(layer0, dx, dy, 0);
    };
    if (m.header.outer_kind == kOuterBox) {
        box_outer();
    } else if (m.header.outer_kind == kOuterPallet) {
        const std::string name = FixedFieldString(m.image.header.data() + kHPalletName, 12);
        const std::string path = settings.pallet_folder + name;
        if (ReadPalletFile(m, path, m.outer_types, layer0)) {
            for (auto& b : layer0) {
                for (int32_t* v : {&b->x, &b->y, &b->z, &b->x0, &b->y0, &b->x1, &b->y1, &b->z0, &b->z1})
                    *v *= m.header.iscale;
            }
            CLoadModel::OffsetBlocks(layer0, dx, dy, 0);
        } else {
            layer0.clear();
            m.outer_types.clear();
            if (m.header.outer_has_size) box_outer();
        }
    }
    m.space.load_base_height =
        (m.header.outer_kind == kOuterBox || m.header.outer_kind == kOuterPallet) ? m.header.outer_height : 0;
    if (m.header.outer_kind != kOuterNone) {
        m.scene.top_frame_available = true;
        m.scene.corner_posts_available = true;
    }
}

// Binds every layer's blocks and turns them to the view corner. A load block whose inner type does not exist is
// one of the read's messages; it is dropped, so it is neither drawn nor saved.
void BindLayers(CLoadModel& m, ModelMessages& messages) {
    const auto told = [&messages](ModelMessages more) { messages.insert(messages.end(), more.begin(), more.end()); };
    for (std::size_t i = 0; i < m.layers.size(); ++i) {
        BlockList& list = m.layers[i]->blocks;
        if (i == 0) {
            told(CLoadModel::BindInnerTypes(m.outer_types, list));
        } else {
            told(CLoadModel::BindInnerTypes(m.inner_types, list));
            CLoadModel::NormalizeOrientations(m.inner_types, list);
        }
        std::erase_if(list, [](const std::unique_ptr<CBoxBlock>& b) { return b->inner_type == nullptr; });
        m.ToViewCorner(list);
    }
}

void ReadFlagRecord(CLoadModel& m, CArchive& ar) {
    ar.Read(m.image.flag_record.data(), m.image.flag_record.size());
    for (std::size_t i = 0; i < m.layers.size(); ++i) {
        int byte, bit;
        m.layers[i]->pad =
            PadBitPosition(int(i) + 1, &byte, &bit) ? (m.image.flag_record[std::size_t(byte)] >> bit) & 1 : 0;
    }
    m.switches.top_frame = ReadShort(m.image.flag_record.data() + kFlTopFrame);
    m.switches.corner_posts = ReadShort(m.image.flag_record.data() + kFlCornerPosts);
}

void ReadAxlesAndZones(CLoadModel& m, CArchive& ar) {
    ar.Read(m.image.axle_record.data(), m.image.axle_record.size());
    ar.Read(m.image.zone_record.data(), m.image.zone_record.size());
    RequireAxleAndZoneRanges(m);
    // A count beyond what the records hold (or below none) is kept in the file's bytes; the load then has no axles
    // or no zones, so nothing is computed or drawn for them.
    const uint8_t* a = m.image.axle_record.data();
    const int axles = ReadShort(a + kAxCount);
    m.vehicle.axle_count = axles >= 0 && axles <= kMaxAxles ? axles : 0;
    for (int i = 0; i < 4; ++i)
        m.vehicle.axle_positions[std::size_t(i)] = FromReferenceEnd(m, ReadFloat(a + kAxPositionMm + 4 * i));
    const uint8_t* z = m.image.zone_record.data();
    const int zones = ReadShort(z + kZnCount);
    m.vehicle.zone_count = zones >= 0 && zones <= kMaxZones ? zones : 0;
    for (int i = 0; i < 3; ++i) {
        m.vehicle.zone_colors[std::size_t(i)] = ReadShort(z + kZnColor + 2 * i);
        m.vehicle.zone_hatches[std::size_t(i)] = ReadShort(z + kZnHatch + 2 * i);
    }
    m.vehicle.zone_bounds[0] = FromReferenceEnd(m, ReadFloat(z + kZnEndMm));
    m.vehicle.zone_bounds[1] = FromReferenceEnd(m, ReadFloat(z + kZnEndMm + 4));
    if (m.vehicle.zone_count == 1) m.vehicle.zone_bounds = {0, 0};
    if (m.vehicle.zone_count == 2) m.vehicle.zone_bounds[1] = 0;
    // Zone ends stored the other way round are taken in order, so that no zone is of negative length.
    if (m.vehicle.zone_bounds[1] > m.vehicle.zone_bounds[0])
        std::swap(m.vehicle.zone_bounds[0], m.vehicle.zone_bounds[1]);
}

void MakeMergedCopies(CLoadModel& m) {
    for (std::size_t i = 1; i < m.layers.size(); ++i) {
        if (m.header.load_type != kLoadTypeLayers && i != 1) break;
        CLoadLayer& layer = *m.layers[i];
        CLoadModel::CopyBlockList(layer.blocks, layer.block_pointers);
        // The layer's blocks were merged as far as they go, and whether two blocks merge does not depend on their
        // order: the copy merges no further, so it is not walked again.
        CLoadModel::DeepCopyBlockList(layer.blocks, layer.merged_copy);
        CLoadModel::MakeMergedBlockTypes(m.merged_block_types, layer.merged_copy);
    }
}

// Which boxes a merge joins depends on the order it meets them: of three boxes in an L, the first takes in whichever
// neighbour comes next. A save lists the boxes block by block, so a read that merged in the file's order could join
// them otherwise than the blocks they were saved from, and each save would swap boxes between blocks again. Met in
// the order of their places, the same boxes make the same blocks in whatever order the file lists them.
void OrderByPlace(BlockList& list) {
    std::stable_sort(list.begin(), list.end(),
                     [](const std::unique_ptr<CBoxBlock>& a, const std::unique_ptr<CBoxBlock>& b) {
                         return std::tie(a->x0, a->y0, a->z0, a->inner_type_number, a->orientation) <
                                std::tie(b->x0, b->y0, b->z0, b->inner_type_number, b->orientation);
                     });
}

void ReadLoad(CLoadModel& m, CArchive& ar) {
    // The header, its scale and the header values every later step reads.
    ar.Read(m.image.header.data(), m.image.header.size());
    const int scale = ReadShort(m.image.header.data() + kHScale);
    if (scale <= 0) throw CArchiveException(kArchiveBadSchema);  // every conversion divides by it
    m.header.iscale = scale;
    m.header.scale = scale;
    m.scene.post_width = 50 * scale;
    m.scene.post_tolerance = 5 * scale;
    m.scene.frame_height = 50 * scale;
    m.header.load_number = ReadShort(m.image.header.data() + kHLoadNumber);
    RequireHeaderRanges(m);
    // Units, load type, the outer's sizes, and the space and usable area they make.
    m.DecodeUnits(ar.ReadSettings());
    m.DecodeLoadType();
    m.ComputeOuterSize();
    m.ComputeDerivedSizes();
    // The floor grid's step in the load's own units.
    m.switches.grid_step = m.header.english ? ar.ReadSettings().english_grid_step : ar.ReadSettings().metric_grid_step;
    // The inner types, then every box of the file as a block of layer 1.
    ReadInnerTypes(m, ar);
    ReadBoxes(m, ar);
    // The outer's parts as layer 0; a vehicle has none and is seen from a flatter angle.
    if (m.header.load_type != kLoadTypeVehicle) {
        BuildOuter(m, ar.ReadSettings());
    } else {
        m.view.view_angle_x = m.view.view_angle_y = 10;
        m.space.load_base_height = 0;
    }
    // The view terms for the space, then every block bound to its inner type (blocks of an unknown type go).
    m.RefreshViewTerms();
    BindLayers(m, ar.Messages());
    // The file's type digit asks for the boxes to be stacked into columns.
    if (BuildsColumns(char(m.image.header[kHTypeDigit]))) m.BuildColumns(m.layers[1]->blocks);
    // A layered load gets one layer per level of boxes; the top one is current.
    if (m.header.load_type == kLoadTypeLayers) {
        m.SplitIntoLayers();
        m.current_layer = int32_t(m.layers.size()) - 1;
    }
    // Blocks merged (a nested load only merges the pallet loads of a vehicle), then put in painter's order.
    for (std::size_t i = 0; i < m.layers.size(); ++i) {
        BlockList& list = m.layers[i]->blocks;
        if (!m.nested) {
            if (i > 0) OrderByPlace(list);  // the outer's parts keep the pallet file's order
            m.MergeBlocks(list);
        } else if (m.header.load_type == kLoadTypeVehicle && i == 1) {
            m.MergeStackedBlocks(list);
            m.MergeAlongWidth(list);
        }
        CLoadModel::SortLayerBlocks(list);
    }
    // The flag record from version 2 on, the axle and zone records from version 3.
    const int version = ReadShort(m.image.header.data() + kHVersion);
    if (version == 2 || version == 3) ReadFlagRecord(m, ar);
    if (version == 3) ReadAxlesAndZones(m, ar);
    // The nested loads shown in full within the bound, once every one of them is read; then the merged copies of
    // the load layers, with their merged block types (copies of plain types where a nested load is not shown).
    if (!ar.IsPartOfAnotherRead()) KeepShownBoxesWithinBound(m);
    if (!m.nested) MakeMergedCopies(m);
}

// --- Write ---------------------------------------------------------------------------------------------------------
void CheckLimits(const CLoadModel& m) {
    using Id = ModelMessage::Id;
    if (m.inner_types.size() > std::size_t(kMaxInnerTypes))
        throw LoadLimitError({Id::kTooManyInnerTypes, {int64_t(m.inner_types.size()), kMaxInnerTypes}, {}});
    if (m.layers.size() > std::size_t(kMaxLoadLayers) + 1)
        throw LoadLimitError({Id::kTooManyLayers, {int64_t(m.layers.size()) - 1, kMaxLoadLayers}, {}});
    if (m.CountLoadBoxes() > kMaxBoxes) throw LoadLimitError({Id::kTooManyBoxes, {m.CountLoadBoxes(), kMaxBoxes}, {}});
}

void WriteStamp(CLoadModel& m) {
    const std::string& path = m.document_path;
    if (path.empty()) return;
    const std::string last = path.size() > 3 ? path.substr(path.size() - 3) : path;
    char number[16];
    std::snprintf(number, sizeof number, "%02d", m.header.load_number);
    std::string stamp = last.substr(0, 1) + number + "<<" + last;
    stamp.resize(8, ' ');
    std::memcpy(m.image.header.data() + kHStamp, stamp.data(), 8);
}

// A read that builds columns stacks the boxes at a floor box's place in the order of their records. The painter's
// order lists a column bottom up once its sort has settled, but where the sort stops early (boxes that overlap) an
// upper box may come first, and the next read would stack the column in another order: its boxes would change
// places. So the records of each place (x, y) take that place's records in rising z, keeping the positions in the
// file the place's records had: a list in settled order is written as it stands.
void ListColumnsBottomUp(std::vector<BoxRecord>& records) {
    struct Entry {
        int32_t x, y, z;
        uint32_t index;
        bool operator<(const Entry& o) const { return std::tie(x, y, z, index) < std::tie(o.x, o.y, o.z, o.index); }
    };
    std::vector<Entry> by_place(records.size());
    for (std::size_t i = 0; i < records.size(); ++i)
        by_place[i] = Entry{records[i].x, records[i].y, records[i].z, uint32_t(i)};
    std::sort(by_place.begin(), by_place.end());
    std::vector<BoxRecord> ordered;
    std::vector<uint32_t> positions;
    for (std::size_t first = 0, last; first < by_place.size(); first = last) {
        bool rising = true;  // the place's records are listed bottom up already
        for (last = first + 1;
             last < by_place.size() && by_place[last].x == by_place[first].x && by_place[last].y == by_place[first].y;
             ++last)
            rising = rising && by_place[last - 1].index < by_place[last].index;
        if (rising) continue;
        if (ordered.empty()) ordered = records;
        positions.clear();
        for (std::size_t k = first; k < last; ++k) positions.push_back(by_place[k].index);
        std::sort(positions.begin(), positions.end());
        for (std::size_t k = first; k < last; ++k) ordered[positions[k - first]] = records[by_place[k].index];
    }
    if (!ordered.empty()) records = std::move(ordered);
}

void WriteBoxes(CLoadModel& m, CArchive& ar) {
    const int32_t dx = m.header.overhang_length < 0 ? m.header.overhang_length : 0;
    const int32_t dy = m.header.overhang_width < 0 ? m.header.overhang_width : 0;
    int32_t base = 0;  // tops of the load layers written before
    std::vector<BoxRecord> records;
    records.reserve(std::size_t(m.CountLoadBoxes()));
    for (std::size_t l = 1; l < m.layers.size(); ++l) {
        int64_t layer_top = 0;
        for (const auto& b : m.layers[l]->blocks) {
            // Counts are at least 1; a block that lost that is written as one box rather than divided by zero.
            const int64_t nx = std::max(b->nx, 1), ny = std::max(b->ny, 1), nz = std::max(b->nz, 1);
            const int64_t sx = b->x1 - b->x0, sy = b->y1 - b->y0, sz = b->z1 - b->z0;
            const int16_t type_number = int16_t(b->inner_type ? b->inner_type->number : b->inner_type_number);
            for (int64_t i = 0; i < nx; ++i)
                for (int64_t j = 0; j < ny; ++j)
                    for (int64_t k = 0; k < nz; ++k) {
                        BoxRecord r;
                        r.inner_type = type_number;
                        r.layer = int16_t(l);
                        r.orientation = int16_t(b->orientation);
                        r.x = int32_t(b->x + i * sx / nx + dx);
                        r.y = int32_t(b->y + j * sy / ny + dy);
                        r.z = int32_t(b->z + k * sz / nz + base);
                        layer_top = std::max<int64_t>(layer_top, b->z + (k + 1) * sz / nz);
                        records.push_back(r);
                    }
        }
        base += int32_t(layer_top);
    }
    if (BuildsColumns(char(m.image.header[kHTypeDigit]))) ListColumnsBottomUp(records);
    std::vector<uint8_t> bytes(records.size() * kBoxRecordSize);
    for (std::size_t i = 0; i < records.size(); ++i) {
        records[i].number = int16_t(i + 1);
        EncodeBoxRecord(records[i], bytes.data() + i * kBoxRecordSize);
    }
    ar.Write(bytes.data(), bytes.size());
}

void WriteFlagRecord(CLoadModel& m) {
    uint8_t* f = m.image.flag_record.data();
    WriteShort(f + kFlTopFrame, int16_t(m.switches.top_frame));
    WriteShort(f + kFlCornerPosts, int16_t(m.switches.corner_posts));
    WriteShort(f + kFlCleared, 0);
    std::fill(f + kFlPadBits, f + kFlagRecordSize, uint8_t(0));
    for (std::size_t i = 0; i < m.layers.size(); ++i) {
        int byte, bit;
        if (m.layers[i]->pad && PadBitPosition(int(i) + 1, &byte, &bit)) f[byte] |= uint8_t(1 << bit);
    }
}

void WriteLoad(CLoadModel& m, CArchive& ar) {
    CheckLimits(m);
    // Statistics of the layer picture, the per-type and total box counts, and the inner-type check's flags.
    m.Recompute(kPictureLayer, 1);
    for (std::size_t k = 0; k < m.inner_types.size(); ++k)
        WriteShort(m.image.header.data() + kHPerTypeTable + 2 * k,
                   int16_t(m.CountInnerTypeBoxes(m.inner_types[k].get())));
    WriteShort(m.image.header.data() + kHBoxCount, int16_t(m.CountLoadBoxes()));
    m.CheckInnerTypes();
    // The load number as the model holds it (the save commands may have given the load a new one).
    WriteShort(m.image.header.data() + kHLoadNumber, int16_t(m.header.load_number));
    // The type digit and the stamp of a main load.
    if (!m.nested) {
        // A file without the digit was read without column building; a digit written now would have the next read
        // build columns and move its boxes, so such a file keeps none (the code at 44 still gives the load type).
        if (m.header.load_type >= 1 && m.header.load_type <= 4 && IsTypeDigit(m.image.header[kHTypeDigit]))
            m.image.header[kHTypeDigit] = uint8_t('0' + m.header.load_type);
        WriteStamp(m);
    }
    // Always written as version 3: header, inner types, boxes, then the flag, axle and zone records.
    WriteShort(m.image.header.data() + kHVersion, 3);
    ar.Write(m.image.header.data(), m.image.header.size());
    for (const auto& t : m.inner_types) ar.Write(t->record.data(), t->record.size());
    WriteBoxes(m, ar);
    WriteFlagRecord(m);
    ar.Write(m.image.flag_record.data(), m.image.flag_record.size());
    ar.Write(m.image.axle_record.data(), m.image.axle_record.size());
    ar.Write(m.image.zone_record.data(), m.image.zone_record.size());
}

}  // namespace

// --- Whole files ---------------------------------------------------------------------------------------------------
LoadFileRead ReadLoadFile(const std::string& path, const LoadReadSettings& settings) {
    LoadFileRead read;
    std::unique_ptr<CArchive> archive;
    try {
        const auto resolved = win::ResolvePath(path);
        archive = resolved ? OpenLoadingArchive(resolved->string()) : nullptr;
        if (!archive) {
            read.status = LoadFileStatus::CannotOpen;
            return read;
        }
        archive->SetReadSettings(settings);
        auto model = std::make_unique<CLoadModel>();
        model->document_path = path;
        ChainEntry entry(*resolved);
        model->Serialize(*archive);
        read.status = LoadFileStatus::Ok;
        read.model = std::move(model);
        read.messages = std::move(archive->Messages());
        return read;
    } catch (const CFileException& e) {
        read.messages.push_back({ModelMessage::Id::kFileError, {e.cause, e.os_error}, {}});
    } catch (const CArchiveException& e) {
        read.messages.push_back({ModelMessage::Id::kArchiveError, {e.cause, 0}, {}});
    }
    // What the read met before it failed comes first, then the failure.
    if (archive) read.messages.insert(read.messages.begin(), archive->Messages().begin(), archive->Messages().end());
    read.status = LoadFileStatus::Failed;
    return read;
}

LoadFileSave SaveLoadFile(CLoadModel& model, const std::string& path) {
    CArchive archive(CArchive::kStore);
    try {
        model.Serialize(archive);
    } catch (const LoadLimitError& e) {
        return {false, {e.message}};
    }
    if (!win::WriteFileAtomic(win::ResolveForWrite(path).string(), archive.Bytes())) {
        // The cause in the suite's words: "Permission denied" for a load the user may not write.
        return {false, {{ModelMessage::Id::kSaveFailed, {win::WriteErrorNumber(win::LastWriteError()), 0}, path}}};
    }
    return {true, {}};
}

}  // namespace dovo::editor
