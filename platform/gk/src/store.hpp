// The kernel's object store: every file, load, outer, inner and context lives here under its handle.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace dovo::gk::detail {

enum class ObjectKind { File, Load, Outer, Inner, Context };
enum class OuterKind { Box, Pallet, VTray, CutAway };

// Short, Word, Long and DWord share the integer store; each value is kept as given and read back through the
// width the getter asks for.
struct Properties {
    std::map<int32_t, int64_t> ints;
    std::map<int32_t, double> doubles;
    std::map<int32_t, std::string> strings;
};

struct FaceShape {
    std::vector<double> heights;  // 2 for a cut-away face, 6 for a V-tray face; empty when never set
    std::vector<double> widths;   // 2 or 5
};

struct Object {
    int32_t handle = 0;
    ObjectKind kind = ObjectKind::File;
    Properties props;

    // File
    std::vector<int32_t> loads;
    // Load
    int32_t file = 0;
    std::vector<int32_t> outers;  // in creation order
    std::vector<int32_t> contexts;
    std::string reports_xml;  // report, page and annotation elements of a load file, kept as read
    // Outer
    int32_t load = 0;
    OuterKind outer_kind = OuterKind::Box;
    std::vector<int32_t> inners;  // in creation order
    int32_t next_sequence = 0;
    std::array<FaceShape, 6> faces;
    std::string image_wrap;
    int32_t image_wrap_mode = 0;
    // Inner
    int32_t owner = 0;   // the outer that holds the inner
    int32_t placed = 0;  // the outer the inner places
    int32_t x = 0, y = 0, z = 0;
    int32_t orientation = 0;
    int32_t sequence = 0;
    // Context (load as above)
    int32_t focus = 0;
    int32_t coord = 0;
};

class Store {
public:
    static Store& Get();

    Object& Create(ObjectKind kind);
    Object* Find(int32_t handle, ObjectKind kind);
    Object* FindAny(int32_t handle);
    void Erase(int32_t handle);

    // Removes an outer with its own inners and every inner elsewhere in its load that places it.
    void DeleteOuter(Object& outer);
    void DeleteInner(Object& inner);
    void DeleteLoad(Object& load);
    void DeleteFile(Object& file);

private:
    std::unordered_map<int32_t, std::unique_ptr<Object>> objects_;
    int32_t next_ = 0;
};

// Builders shared by the calls, the load-file reader and the pallet reader (no tracing).
Object& NewLoadIn(Object& file);
Object& NewOuterIn(Object& load, OuterKind kind);
Object& NewInnerIn(Object& outer, int32_t x, int32_t y, int32_t z, int32_t orientation, int32_t placed);
const std::string& PictureFolder();

}  // namespace dovo::gk::detail
