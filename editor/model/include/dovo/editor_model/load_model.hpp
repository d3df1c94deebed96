#pragma once
// The load model of the load editor: one load in memory.
//
// Units: every position and size is a 32-bit signed integer in internal units; the model's scale gives units per
// millimetre (100 until a load is read). Model x runs along the outer's length, y along its width, z upwards; the
// origin is the low corner of the space (the outer plus its overhang).
//
// Ownership (one owner for every object, everything else is a non-owning view):
// - CLoadModel owns its inner types, merged block types, outer types, layers and corner posts (std::unique_ptr).
// - CInnerType holds the nested model of an inner kind 400 type, shared with every other type of the same read that
//   names the same file (std::shared_ptr; the drawing sets what it needs in the model before each use).
// - CLoadLayer owns the blocks of its block list and, separately, the deep copies in its merged copy. Its
//   block-pointer list holds the same objects as its block list and owns none of them.
// - CBoxBlock::inner_type points at an inner type owned by the model (inner, outer or merged block types).
// - The block operations (merging, splitting, gathering) pass a block between a layer's list and their own working
//   sets by moving its unique_ptr; a merged or replaced block is deleted as it leaves its list. A block pointer held
//   across such a call (the view's selection) stays valid only for the block the call excludes or returns. After
//   the read, CLoadLayer::block_pointers may therefore name deleted blocks: nothing reads them once the read is done.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "dovo/editor_model/model_message.hpp"

namespace dovo::editor {

class CLoadModel;
class CInnerType;
class CArchive;
class CProjection;
struct LoadReadSettings;

// --- Constants -----------------------------------------------------------------------------------------------------
inline constexpr double kInchesPerMm = 0.03937;
inline constexpr double kPoundPerKg = 2.20462;
inline constexpr double kPi = 3.141593;
// Inches rounded down to a sixteenth: trunc((mm + 0.5) x kInchesPerMm x 16) x 0.0625.
double MmToSixteenths(double mm);

inline constexpr int kHeaderSize = 1773;
inline constexpr int kInnerTypeRecordSize = 248;
inline constexpr int kBoxRecordSize = 20;
inline constexpr int kFlagRecordSize = 38;
inline constexpr int kAxleRecordSize = 138;
inline constexpr int kZoneRecordSize = 54;

// Load types (header code "DPC", "DPL", "LSU", "LSC"; 0 for any other code).
enum LoadType : int {
    kLoadTypeNone = 0,
    kLoadTypeColumns = 1,
    kLoadTypeLayers = 2,
    kLoadTypeUnit = 3,
    kLoadTypeVehicle = 4
};
// Outer kinds (header short at 1510).
enum OuterKind : int { kOuterBox = 1, kOuterNone = 2, kOuterPallet = 3 };
// Pictures.
inline constexpr int kPicture3D = 0;
inline constexpr int kPictureLayer = 1;

// --- Orientation ---------------------------------------------------------------------------------------------------
// Which inner dimension (0 = L, 1 = W, 2 = H) lies along x, y and z for an orientation code.
struct OrientationAxes {
    int x, y, z;
};
bool IsValidOrientation(int code);
// The axes of a code 1 to 24; {0, 1, 2} for any other code.
OrientationAxes AxesOfOrientation(int code);
// The first code of the code's row (1, 2, 5, 6, 9 or 10); other codes are returned unchanged.
int CanonicalOrientation(int code);

// --- Blocks --------------------------------------------------------------------------------------------------------
// The fields of one 20-byte box record of the load file.
struct BoxRecord {
    int16_t number = 0;
    int16_t inner_type = 0;
    int16_t layer = 0;
    int16_t orientation = 0;
    int32_t x = 0, y = 0, z = 0;
};

class CBoxBlock {
public:
    CBoxBlock() = default;
    // Number, inner-type number, orientation, x, y, z taken; the record's layer is ignored.
    explicit CBoxBlock(const BoxRecord& record);
    CBoxBlock(const CBoxBlock&) = default;
    CBoxBlock& operator=(const CBoxBlock&) = default;

    // Its inner type's orientation class, 1 without an inner type.
    int GetOrientationClass() const;
    // Whether the footprints (x and y, open intervals) of two blocks overlap.
    static bool FootprintOverlaps(const CBoxBlock& a, const CBoxBlock& b);
    // The block becomes new_nx by new_ny boxes of the same size: a kept start keeps x0 (y0), else x1 (y1) stays and
    // x0 (y0) and the origin follow.
    void SetCounts(int32_t new_nx, int32_t new_ny, bool keep_x_start, bool keep_y_start);

    int32_t box_number = 0;
    int32_t orientation = 0;
    int32_t x = 0, y = 0, z = 0;                             // origin; z relative to the layer's base
    int32_t x0 = 0, y0 = 0, x1 = 0, y1 = 0, z0 = 0, z1 = 0;  // view extents (current corner)
    int32_t nx = 1, ny = 1, nz = 1;
    int32_t inner_type_number = 0;
    CInnerType* inner_type = nullptr;  // not owned
};

using BlockList = std::vector<std::unique_ptr<CBoxBlock>>;  // owns its blocks
using BlockRefList = std::vector<CBoxBlock*>;               // views blocks owned elsewhere

// --- Inner types ---------------------------------------------------------------------------------------------------
class CInnerType {
public:
    using Record = std::array<uint8_t, kInnerTypeRecordSize>;

    // From a record: the model's scale converts the sizes; counts 0.
    CInnerType(const Record& record, const CLoadModel& model);
    // Copy: record, number, names, colour index, sizes, orientation class, inner kind, kind fields and weight;
    // counts 0; no nested model.
    CInnerType(const CInnerType& other);
    CInnerType& operator=(const CInnerType&) = delete;
    ~CInnerType() = default;

    Record record{};
    int32_t number = 0;
    std::string name;
    std::string short_name;
    int32_t color_index = 0;
    int32_t kind_9_11 = 0;
    int32_t length = 0, width = 0, height = 0;  // units
    int32_t nx = 0, ny = 0, nz = 0;             // merged block types only
    int32_t orientation_class = 0;
    int32_t inner_kind = 0;
    int32_t kind_3_4 = 0, kind_5_6 = 0, kind_7_8 = 0, kind_12_14 = 0;
    int32_t kind_15 = 0;
    int32_t kind_6_8 = 0;
    double weight = 0;                         // kg per box
    std::shared_ptr<CLoadModel> nested_model;  // inner kind 400 only

    // The record's nested load file name (12 bytes), cut at a NUL and trimmed of trailing blanks.
    std::string NestedFileName() const;
    // The size along inner dimension d (0 = L, 1 = W, 2 = H).
    int32_t Dimension(int d) const { return d == 0 ? length : d == 1 ? width : height; }
};

using InnerTypeList = std::vector<std::unique_ptr<CInnerType>>;

// --- Layers --------------------------------------------------------------------------------------------------------
class CLoadLayer {
public:
    // top = highest z1 of its blocks, 0 for none.
    void UpdateTop();

    BlockList blocks;             // owns the layer's blocks
    BlockList merged_copy;        // owns merged deep copies of the blocks (after a read), else empty
    BlockRefList block_pointers;  // the same objects as `blocks`; owns nothing
    int32_t top = 0;
    int32_t base = 0;
    int32_t pad = 0;
};

struct CCornerPost {
    int32_t x = 0, y = 0, height = 0;
};

// --- The model's groups of members -----------------------------------------------------------------------------------
// The model's state comes in named groups, so a view or dialog binds to the group it shows. Flags are bool unless
// the load file stores them as numbers (the switches of the flag record); the file image keeps the file's widths.

// The document that embeds a main model (the editor's document implements it). A model knows only whether it has
// one: a model without one is not the main model of a document.
class LoadDocument {
public:
    LoadDocument(const LoadDocument&) = delete;
    LoadDocument& operator=(const LoadDocument&) = delete;

    // The model the document holds now. A read replaces it, so a window that lives across reads asks for it each
    // time it needs it.
    virtual CLoadModel& Model() = 0;
    virtual const CLoadModel& Model() const = 0;

protected:
    LoadDocument() = default;
    ~LoadDocument() = default;
};

// The header, flag, axle and zone records as the load file lays them out. A read fills them, a write writes them
// back, so every byte the editor does not interpret is carried; recomputation writes the statistics into them.
struct LoadFileImage {
    std::array<uint8_t, kHeaderSize> header{};
    std::array<uint8_t, kFlagRecordSize> flag_record{};
    std::array<uint8_t, kAxleRecordSize> axle_record{};
    std::array<uint8_t, kZoneRecordSize> zone_record{};
};

// Copies of header values, decoded when a load is read; sizes in units.
struct LoadHeader {
    int32_t load_number = 0;
    bool english = false;  // English units for display and input
    int32_t load_type = 0;
    int32_t outer_kind = 0;
    int32_t outer_length = 0, outer_width = 0, outer_height = 0;
    bool outer_has_size = false;                      // any of the three is not 0
    int32_t overhang_length = 0, overhang_width = 0;  // signed
    int32_t reference_length = 0, reference_width = 0, reference_height = 0;
    int32_t height_limit = 0;
    // Units per millimetre, as a double and as an integer.
    double scale = 100;
    int32_t iscale = 100;
};

// The space the pictures show (the outer with its overhang, up to the height limit), the area the load may use
// inside it, and the height at which the load stands; units.
struct LoadSpace {
    int32_t space_length = 0, space_width = 0, space_height = 0;
    int32_t usable_x_from = 0, usable_x_to = 0, usable_y_from = 0, usable_y_to = 0;
    int32_t usable_length = 0, usable_width = 0;
    int32_t load_base_height = 0;
};

// Axles and floor zones, decoded from the axle and zone records; positions and bounds are model x positions, so a
// distance from the reference end (the high-x end) became x = usable length - distance. Zone 1 runs from
// zone_bounds[0] to the high-x end, zone 2 from zone_bounds[1] to zone_bounds[0], zone 3 from 0 to zone_bounds[1].
struct VehicleData {
    int32_t axle_count = 0;
    std::array<int32_t, 4> axle_positions{};
    int32_t zone_count = 0;
    std::array<int32_t, 2> zone_bounds{};
    std::array<int32_t, 3> zone_colors{};
    std::array<int32_t, 3> zone_hatches{};
};

// A rectangle in pixels (left and top inside, right and bottom the first pixels outside) and a point: either a
// pixel or a model (x, y) pair, as the operation says.
struct PixelRect {
    int32_t left = 0, top = 0, right = 0, bottom = 0;
    friend bool operator==(const PixelRect&, const PixelRect&) = default;
};
struct XYPoint {
    int32_t x = 0, y = 0;
    friend bool operator==(const XYPoint&, const XYPoint&) = default;
};

// The direction the pictures are seen from and the sizes it gives: the block extents, the statistics and the
// decorations follow it. How a picture maps it onto pixels is the picture's own projection (projection.hpp).
struct ViewTerms {
    bool fixed_picture = false;                   // no scale fit and no centring (a nested load drawn by its parent)
    double view_angle_x = 30, view_angle_y = 30;  // degrees
    int32_t l_cos = 0, l_sin = 0, w_cos = 0, w_sin = 0;  // cos and sin of the angles times L and W, truncated
    int64_t projected_width = 0, projected_height = 0, centring_width = 0;
    int32_t view_length = 0, view_width = 0, view_height = 0;  // the space for the current corner
    int32_t active_picture = -1;                               // none yet
    int32_t corner = 1;                                        // corner the view extents follow
    int32_t view_kind = 1;                                     // 1 isometric, 2 front, 3 top, 4 side
    int32_t corner_3d = 1;                                     // the 3D picture's corner and view kind
    int32_t view_kind_3d = 1;
    friend bool operator==(const ViewTerms&, const ViewTerms&) = default;
};

// Display switches. The top-frame and corner-post switches are stored in the load file's flag record.
struct DisplaySwitches {
    bool white_drawing = false, captions = false, marked_faces = false, detailed_drawing = false, cog_marker = true;
    bool axles_shown = false, zones_shown = false;
    int32_t top_frame = 0, corner_posts = 0;
    bool floor_grid = false;
    int32_t grid_step = 914;
};

// Statistics of the load layers (recomputation) and the result of the restriction check.
struct LoadStatistics {
    int32_t load_x_min = 0, load_x_max = 0, load_y_min = 0, load_y_max = 0, load_z_min = 0, load_z_max = 0;
    int32_t load_length = 0, load_width = 0, load_height = 0;
    double cog_x = 0, cog_y = 0, cog_z = 0;
    double weight = 0, net_volume = 0, reference_volume = 0, volume_efficiency = 0;
    int32_t box_count = 0;
    std::array<double, 4> axle_loads{};
    std::array<double, 3> zone_loads{};
    bool violation = false;
};

// Corner posts and top frame: whether the load may have them, where they stand, their sizes (units).
struct SceneParts {
    bool top_frame_available = false;
    int32_t frame_x_from = 0, frame_y_from = 0, frame_z_bottom = 0, frame_x_to = 0, frame_y_to = 0, frame_z_top = 0;
    int32_t frame_height = 50;
    bool corner_posts_available = false;
    std::array<std::unique_ptr<CCornerPost>, 4> posts;
    int32_t post_width = 50, post_tolerance = 5;
};

// The inner type and orientation of the block that a click on empty floor creates.
struct Selection {
    CInnerType* selected_inner_type = nullptr;  // not owned
    int32_t selected_orientation = 1;
};

// The pattern flags of the pattern-layer commands and the pad thickness of the layer editor.
struct LayerEditing {
    bool pattern_p = true, pattern_a = true, pattern_b = false;
    double pad_thickness = 0;  // mm
};

// Fixed-point cosines and sines of the cylinder drawing: 32 steps of 11.25 degrees, times 16384, and the index of
// every eighth of a turn.
struct CosSinTable {
    std::array<int32_t, 32> cos{};
    std::array<int32_t, 32> sin{};
    std::array<int32_t, 8> start{};
};

// What an operation a person asked for came to. A refused operation has changed nothing; the model only says how the
// person is to be told, and the document or the view tells them: a beep alone, the status bar's text and a beep, or
// a message box of one or two dictionary texts.
struct Outcome {
    enum class Status { Done, Beep, StatusText, Message };
    Status status = Status::Done;
    int text = 0;         // the status bar's text, or the message box's first text
    int second_text = 0;  // the message box's second text (0: none)

    bool Done() const { return status == Status::Done; }
    explicit operator bool() const { return Done(); }
    static Outcome Refused(Status status, int text = 0, int second_text = 0) { return {status, text, second_text}; }
    friend bool operator==(const Outcome&, const Outcome&) = default;
};

// --- The model -----------------------------------------------------------------------------------------------------
class CLoadModel {
public:
    CLoadModel();
    ~CLoadModel();
    CLoadModel(const CLoadModel&) = delete;
    CLoadModel& operator=(const CLoadModel&) = delete;

    // The cosine and sine table of the cylinder drawing (built once, by the constructor).
    void BuildCosSinTable();

    // Look-ups.
    CLoadLayer* GetLayer(int index);
    const CLoadLayer* GetLayer(int index) const;
    CLoadLayer* GetCurrentLayer();
    CLoadLayer* GetTopLayer();
    // "%d" for n - 1 down to 1 (n = layer count): the Layer Editor's list.
    std::vector<std::string> FillLayerListBox() const;

    // Counts (boxes = nx x ny x nz per block).
    int32_t CountAllBoxes() const;
    int32_t CountLoadBoxes() const;
    static int32_t CountLayerBoxes(const BlockList& list);
    int32_t CountInnerTypeBoxes(const CInnerType* type) const;
    static int32_t CountLayerTypeBoxes(const BlockList& list, const CInnerType* type);
    static int32_t CountFloorBoxes(const BlockList& list);
    static int32_t CountFloorTypeBoxes(const BlockList& list, const CInnerType* type);

    // Units.
    int32_t MmToUnits(float mm) const;
    double UnitsToMm(int32_t units) const;
    int32_t UnitsToMmRounded(int32_t units) const;

    // Block lists.
    static void OffsetBlocks(BlockList& list, int32_t dx, int32_t dy, int32_t dz);
    void AddInnerTypeBlock(InnerTypeList& types, BlockList& list, int32_t x, int32_t y, int32_t z, int32_t length,
                           int32_t width, int32_t height, int32_t orientation, int32_t color_index);
    static void CopyBlockList(const BlockList& source, BlockRefList& target);
    static void DeepCopyBlockList(const BlockList& source, BlockList& target);

    // Orientation.
    struct OrientedDims {
        int32_t count_x = 0, count_y = 0, count_z = 0;
        int32_t extent_x = 0, extent_y = 0, extent_z = 0;
    };
    OrientedDims OrientationDims(const CBoxBlock& block, int orientation, int corner) const;
    void ToViewCorner(BlockList& list) const;
    static int SortLayerBlocks(BlockList& list);
    static int SortPass(BlockList& list);

    // Binding (after a read): every block to the inner type of its number; a block whose type the list lacks keeps
    // none, and each such block is a kInnerTypeNotFound message, in the order of the list.
    static ModelMessages BindInnerTypes(const InnerTypeList& types, BlockList& list);
    static void NormalizeOrientations(const InnerTypeList& types, BlockList& list);
    static void MakeMergedBlockTypes(InnerTypeList& merged_types, BlockList& list);

    // View set-up (kPictureLayer or kPicture3D): the active picture, its corner and view kind, and the view terms.
    // A picture's projection (CProjection::SetUpView) then fits its scale to them.
    void SetUpView(int picture);

    // Weights (kg): a block weighs nx x ny x nz boxes of its inner type's weight; a block without an inner type
    // weighs nothing. Load weights run over the load layers (1 and up).
    double GetAllowedWeight() const;
    double GetLoadWeight() const;
    static double GetLayerWeight(const BlockList& list);
    double GetInnerTypeWeight(const CInnerType* type) const;
    static double GetLayerTypeWeight(const BlockList& list, const CInnerType* type);
    // Add the load's share to the caller's sums: per axle (axle 1 first), and per zone in the file's order (zone 1,
    // the high-x end, first). Only for 1 to 4 axles and for 1 to 3 zones.
    void ComputeAxleLoads(std::array<double, 4>& sums) const;
    void ComputeZoneLoads(std::array<double, 3>& sums) const;
    // Corner posts and top frame from the current view extents (while they are shown).
    void ComputeCornerPosts();
    void ComputeTopFrame();
    // Switch on, 3D picture active, not a vehicle load, 3D view kind not top, outer height not 0.
    bool AreCornerPostsShown() const;
    bool IsTopFrameShown() const;

    // The load file (load_file.hpp): reads or writes the whole file through the archive; a read failure throws
    // CArchiveException or CFileException. What a read has to say goes into the archive's messages.
    void Serialize(CArchive& archive);
    // 1 when the nested load file was read into this model, 0 when it cannot be opened (or names a load that is
    // being read already). It is read as a part of the outer read: with its settings, its messages added to the
    // outer read's.
    int LoadNestedLoad(const std::string& path, CArchive& outer);
    // English flag from header byte 463, then the units the settings force (the command line's -E, then -M).
    void DecodeUnits(const LoadReadSettings& settings);
    // Load type from the code at 44 and the digit at 49; outer kind from the short at 1510.
    void DecodeLoadType();

    // Recompute (picture, force): the view set-up for the picture, then every derived value of the load (view extents,
    // painter's order, tops and bases, statistics, corner posts, top frame, axle and zone loads); a layer-picture
    // recompute also writes the statistics into the file image. With force 0 and the picture already active it does
    // nothing. RefreshViewTerms: the view terms for the current corner and view kind, without a scale fit.
    void Recompute(int picture, int force);
    void RefreshViewTerms();
    void ComputeOuterSize();
    void ComputeDerivedSizes();
    // Inner-type counts against the two counts of each type's record: sets the header flags at 94 and 96 and, with a
    // line sink, adds a "W" line per type that falls short or goes over; 1 when any type did (a save calls it without
    // a sink).
    int CheckInnerTypes(std::vector<std::string>* lines = nullptr);
    void BuildColumns(BlockList& list);
    void SplitIntoLayers();
    // Merging. MergeBlocks: sweeps over the list until none merges anything; a block
    // takes in later blocks of its type and orientation that continue it upwards or downwards, along y or along x
    // with the same counts across. MergeStackedBlocks: blocks at the same x0, y0 stacked on each other.
    // MergeAlongWidth: blocks at the same x0, z0 with the same nz side by side along y.
    void MergeBlocks(BlockList& list, CBoxBlock* excluded = nullptr);
    void MergeStackedBlocks(BlockList& list);
    void MergeAlongWidth(BlockList& list);

    // Block tests, on the view extents of one block list. HasOverlap: two blocks overlap on x, y and z by more
    // than one millimetre less one unit. FindCollision: the first other block that overlaps the block strictly
    // (touching is no collision). IsOutsideOuter: a block reaches beyond the usable area. IsSpanFreeX: false when a
    // block standing at z0 = level lies within a <= x0, x1 <= b and reaches across y = c; IsSpanFreeY likewise
    // with x and y exchanged.
    bool HasOverlap(const BlockList& list) const;
    static CBoxBlock* FindCollision(const BlockList& list, const CBoxBlock& block);
    bool IsOutsideOuter(const BlockList& list) const;
    static bool IsSpanFreeX(const BlockList& list, int32_t level, int32_t a, int32_t b, int32_t c);
    static bool IsSpanFreeY(const BlockList& list, int32_t level, int32_t a, int32_t b, int32_t c);

    // Layer operations. Most start with a forced recompute of the layer picture, so that the extents are the
    // model's own, and move blocks by their origins (the extents follow at the next recompute). L and W are the view
    // length and width of the layer picture. A refusal changes nothing and says in its Outcome how the person is told.
    struct LayerExtents {
        int32_t x_min = 0, x_max = 0, y_min = 0, y_max = 0, z_min = 0, z_max = 0;
    };
    static LayerExtents GetLayerExtents(const BlockList& list);
    void CenterLayer(CLoadLayer& layer);
    void CenterLayerLength(CLoadLayer& layer);
    void CenterLayerWidth(CLoadLayer& layer);
    void CenterAllLayers();
    void CenterAllLayersLength();
    void CenterAllLayersWidth();
    void AlignLayerLengthStart(CLoadLayer& layer);
    void AlignLayerLengthEnd(CLoadLayer& layer);
    void AlignLayerWidthStart(CLoadLayer& layer);
    void AlignLayerWidthEnd(CLoadLayer& layer);
    // A quarter turn of the layer, then centred; refused (a beep) when the turned layer would not fit.
    Outcome TurnLayer(CLoadLayer& layer);
    // Mirror images along the length and along the width; the orientation codes follow the orientation class.
    void FlipLayerLength(CLoadLayer& layer);
    void FlipLayerWidth(CLoadLayer& layer);
    // A copy of the layer inserted after it (it becomes current); refused when empty (a beep) or too high (a status
    // text).
    Outcome CopyLayer(CLoadLayer& layer);
    bool CopyLayerBlocks(CLoadLayer& target, const CLoadLayer& source);
    // The current layer exchanged with its neighbour; the current index follows it.
    void MoveLayerDown();
    void MoveLayerUp();
    // An empty layer on top (current); refused (a status text) when the list is full or the load reaches the height
    // limit.
    Outcome NewLayer();
    // The current layer goes, unless it is the only load layer.
    void DeleteLayer();
    // Load type 1 columns: every column grown to the height limit, or cut to its lowest box.
    void ColumnsToMax();
    void ColumnsToMin();
    // The overhang in inches (English units) or millimetres; SetOverhang checks and stores a new one.
    struct Overhang {
        double length = 0, width = 0;
    };
    Overhang GetOverhang() const;
    // Refused (a message box) when it is more than half a box or the load no longer fits.
    Outcome SetOverhang(double length, double width);
    // Every layer's blocks moved so that the layer's smallest x0 and y0 are 0.
    void NormalizeLayerOrigins();

    // Restriction checks, on the current view extents, bases and statistics (a recompute of the layer picture comes
    // first). CheckRestrictions runs them in their order, adds one line per finding to the sink when there is one
    // ("V" violation, "W" warning, "I" information, then the text) and sets stats.violation.
    void CheckRestrictions(std::vector<std::string>* lines);
    // "I" and the dictionary text; nothing without a sink.
    static void AddRestrictionLine(std::vector<std::string>* lines, int text_id);
    // Every load layer supported: blocks above a layer's floor by the blocks of the layer whose tops lie within 3
    // units under them, blocks on the floor by the layer below; two thirds of the footprint count as supported.
    bool CheckSupport() const;
    bool CheckLayerSupport(const BlockList& list) const;
    bool CheckLayerOnLayer(const BlockList& list, const BlockList& below) const;
    // The load (with the pad under a top frame) higher than its maximum height and half a millimetre.
    bool CheckHeight() const;
    // False when a column of a load of load type 1 mixes inner types.
    bool CheckColumns(const BlockList& list) const;
    // The centre of gravity within its tolerance radius of the middle and below its maximum height.
    bool CheckCenterOfGravity() const;
    // Another block of the list reaches above the block's z0 over its footprint.
    static bool IsMoveOverlapping(const BlockList& list, const CBoxBlock& block);
    // A block off the layer's floor or more than one box high, or tops that differ by more than 3 units.
    static bool IsLayerUneven(const BlockList& list);

    // Block changes. Points and the band are in view client pixels of the layer picture, as its projection maps them.
    // SplitBlockAt: the single box under the point becomes a block of its own, appended last and returned; the
    // rest merges again. Null when no box lies under the point (nothing is lost).
    CBoxBlock* SplitBlockAt(const CProjection& projection, BlockList& list, CBoxBlock* block, int32_t px, int32_t py);
    // ExplodeBlock: the block's single boxes spread over the span (a gap between neighbours); the block goes. A
    // block the list does not hold is left alone, with a kBlockNotInList message.
    ModelMessages ExplodeBlock(BlockList& list, CBoxBlock* block, int32_t span_x, int32_t span_y);
    // ExplodeAllBlocks: every block becomes single boxes; the list receives them in reverse order of creation.
    static void ExplodeAllBlocks(BlockList& list);
    // DropBlock: the boxes of the template's type and orientation inside the band (first corner where the drag
    // started) gathered into one block, returned; null without a box under the first corner.
    CBoxBlock* DropBlock(const CProjection& projection, BlockList& list, const CBoxBlock* templ, const PixelRect& band);
    // GrowStack: one box more on top; false (and the block as it was) when that collides or passes the height limit.
    bool GrowStack(CLoadLayer& layer, CBoxBlock& block) const;
    // RotateBlock: the next (direction not 0) or previous code of its group of four; the footprint turns about its
    // centre (anchor 0) or keeps the corner (x0, y0), (x0, y1), (x1, y0) or (x1, y1) (anchors 1 to 4).
    static void RotateBlock(CBoxBlock& block, int direction, int anchor);
    // DropToRest: the block sinks onto what lies below it, else onto the floor; true when it stood at z0 <= 0 and
    // nothing was done.
    bool DropToRest(BlockList& list, CBoxBlock& block) const;
    // ClampMove: moves the block by up to (dx, dy) inside the usable area without colliding, settling it onto the
    // blocks below; a forced move (or a block that collides already) moves at once and is lifted onto what it
    // covers. dx and dy return what is left of the move. A move of less than a pixel of the projection goes unit by
    // unit.
    void ClampMove(const CProjection& projection, BlockList& list, CBoxBlock& block, int32_t& dx, int32_t& dy,
                   bool forced) const;
    // ClampResize: drags the edges of handle 1 to 8 (1 high y, 2 low y, 3 low x, 4 high x, 5 low x and high y, 6
    // high x and high y, 7 low x and low y, 8 high x and low y) by (dx, dy) without colliding; never smaller than
    // its counts times the box size. dx and dy return what is left of the growth.
    void ClampResize(BlockList& list, CBoxBlock& block, int32_t& dx, int32_t& dy, int handle, int32_t box_size_x,
                     int32_t box_size_y) const;

    // The load file's records, byte for byte (a new model has zeros).
    LoadFileImage image;
    // Values decoded from the header.
    LoadHeader header;
    // The space the pictures show and the area the load may use.
    LoadSpace space;
    // Axles and floor zones of a vehicle load.
    VehicleData vehicle;
    // The direction the pictures are seen from, and the sizes it gives.
    ViewTerms view;
    // What the pictures show.
    DisplaySwitches switches;
    // Statistics of the load layers and the restriction result.
    LoadStatistics stats;
    // Corner posts and top frame.
    SceneParts scene;
    // The block a click on empty floor creates.
    Selection selection;
    // Pattern flags and pad thickness of the layer commands.
    LayerEditing layer_edit;
    // Fixed-point cosines and sines for cylinders, cans and bottles.
    CosSinTable cos_sin;

    // The document that embeds the model (none in a nested model); the path the load was read from (the stamp is
    // made from it).
    LoadDocument* owner_document = nullptr;  // not owned
    std::string document_path;
    bool nested = false;  // read as the content of an inner type of inner kind 400

    // Lists.
    InnerTypeList inner_types;
    InnerTypeList merged_block_types;
    InnerTypeList outer_types;
    std::vector<std::unique_ptr<CLoadLayer>> layers;
    int32_t current_layer = 1;
};

// Little-endian access to the file image.
int16_t ReadShort(const uint8_t* p);
int32_t ReadInt(const uint8_t* p);
float ReadFloat(const uint8_t* p);
void WriteShort(uint8_t* p, int16_t v);
void WriteInt(uint8_t* p, int32_t v);
void WriteFloat(uint8_t* p, float v);

}  // namespace dovo::editor
