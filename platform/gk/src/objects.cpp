// Files, loads, outers, inners, typed properties and contexts.
#include "dovo/gk/gk.hpp"
#include "dovo/gk/guards.hpp"

#include "internal.hpp"
#include "store.hpp"

#include <algorithm>
#include <unordered_set>
#include <utility>
#include <vector>

namespace dovo::gk {

using detail::Arg;
using detail::Object;
using detail::ObjectKind;
using detail::OuterKind;
using detail::Store;
using detail::Trace;

namespace {

Store& S() { return Store::Get(); }

int32_t NewOuter(const char* name, int32_t load, OuterKind kind) {
    Trace(name, {Arg(load)});
    Object* l = S().Find(load, ObjectKind::Load);
    if (l == nullptr) return 0;
    return detail::NewOuterIn(*l, kind).handle;
}

// Whether outer is inside, or is, the outer inside: the one itself or one its inners place, however deep.
bool Holds(const Object& outer, const Object& inside) {
    if (&outer == &inside) return true;
    if (outer.inners.empty()) return false;
    std::unordered_set<const Object*> seen{&outer};
    std::vector<const Object*> pending{&outer};
    while (!pending.empty()) {
        const Object* o = pending.back();
        pending.pop_back();
        for (int32_t h : o->inners) {
            const Object* in = S().Find(h, ObjectKind::Inner);
            const Object* placed = in == nullptr ? nullptr : S().Find(in->placed, ObjectKind::Outer);
            if (placed == nullptr) continue;
            if (placed == &inside) return true;
            if (!placed->inners.empty() && seen.insert(placed).second) pending.push_back(placed);
        }
    }
    return false;
}

}  // namespace

namespace detail {

Object& NewOuterIn(Object& load, OuterKind kind) {
    Object& o = Store::Get().Create(ObjectKind::Outer);
    o.load = load.handle;
    o.outer_kind = kind;
    load.outers.push_back(o.handle);
    return o;
}

Object& NewInnerIn(Object& outer, int32_t x, int32_t y, int32_t z, int32_t orientation, int32_t placed) {
    Object& in = Store::Get().Create(ObjectKind::Inner);
    in.owner = outer.handle;
    in.placed = placed;
    in.x = x;
    in.y = y;
    in.z = z;
    in.orientation = orientation;
    in.sequence = outer.next_sequence++;
    outer.inners.push_back(in.handle);
    return in;
}

Object& NewLoadIn(Object& file) {
    Object& l = Store::Get().Create(ObjectKind::Load);
    l.file = file.handle;
    file.loads.push_back(l.handle);
    return l;
}

}  // namespace detail

// ---- Files and loads -------------------------------------------------------------------------------------------

int32_t GkNewFile() {
    Trace("GkNewFile", {});
    return S().Create(ObjectKind::File).handle;
}

int32_t GkFileGetLoad(int32_t file, int32_t index) {
    Trace("GkFileGetLoad", {Arg(file), Arg(index)});
    Object* f = S().Find(file, ObjectKind::File);
    if (f == nullptr || index < 0 || index >= static_cast<int32_t>(f->loads.size())) return 0;
    return f->loads[static_cast<size_t>(index)];
}

int32_t GkFileNewLoad(int32_t file) {
    Trace("GkFileNewLoad", {Arg(file)});
    Object* f = S().Find(file, ObjectKind::File);
    if (f == nullptr) return 0;
    return detail::NewLoadIn(*f).handle;
}

int32_t GkDeleteFile(int32_t file) {
    Trace("GkDeleteFile", {Arg(file)});
    Object* f = S().Find(file, ObjectKind::File);
    if (f == nullptr) return kGkBadHandle;
    S().DeleteFile(*f);
    return kGkOk;
}

namespace {
std::string g_picture_folder;
}

int32_t IwSet3DIDir(const std::string& folder) {
    Trace("IwSet3DIDir", {Arg(folder)});
    g_picture_folder = folder;
    return kGkOk;
}

namespace detail {
const std::string& PictureFolder() { return g_picture_folder; }
}  // namespace detail

ScopedPictureFolder::ScopedPictureFolder(const std::string& folder)
    : previous_(std::exchange(g_picture_folder, folder)) {}

ScopedPictureFolder::~ScopedPictureFolder() { g_picture_folder = std::move(previous_); }

// ---- Outers ----------------------------------------------------------------------------------------------------

int32_t GkLoadNewBoxOuter(int32_t load) { return NewOuter("GkLoadNewBoxOuter", load, OuterKind::Box); }
int32_t GkLoadNewVTrayOuter(int32_t load) { return NewOuter("GkLoadNewVTrayOuter", load, OuterKind::VTray); }
int32_t GkLoadNewCutAwyOuter(int32_t load) { return NewOuter("GkLoadNewCutAwyOuter", load, OuterKind::CutAway); }

namespace {

// The first outer of the load, in creation order, that the predicate accepts; 0 when none.
template <typename Pred>
int32_t FindOuter(int32_t load, Pred pred) {
    Object* l = S().Find(load, ObjectKind::Load);
    if (l == nullptr) return 0;
    for (int32_t h : l->outers) {
        Object* o = S().Find(h, ObjectKind::Outer);
        if (o != nullptr && pred(*o)) return h;
    }
    return 0;
}

bool StringIs(const Object& o, int32_t id, const std::string& text) {
    auto it = o.props.strings.find(id);
    return it != o.props.strings.end() && it->second == text;
}

}  // namespace

int32_t GkLoadFindOuterByName(int32_t load, const std::string& name) {
    Trace("GkLoadFindOuterByName", {Arg(load), Arg(name)});
    return FindOuter(load, [&](const Object& o) { return StringIs(o, 0, name); });
}

int32_t GkLoadFindOuterByString(int32_t load, const std::string& text, int32_t property_id) {
    Trace("GkLoadFindOuterByString", {Arg(load), Arg(text), Arg(property_id)});
    return FindOuter(load, [&](const Object& o) { return StringIs(o, property_id, text); });
}

int32_t GkLoadFindOuterByStringLevel(int32_t load, const std::string& text, int32_t level, int32_t property_id) {
    Trace("GkLoadFindOuterByStringLevel", {Arg(load), Arg(text), Arg(level), Arg(property_id)});
    return FindOuter(load, [&](const Object& o) {
        auto it = o.props.ints.find(prop::kLevel);
        // The level is written as Short by some callers and as Word by others: compare the 16-bit patterns.
        const bool level_ok =
            it != o.props.ints.end() && static_cast<uint16_t>(it->second) == static_cast<uint16_t>(level);
        return level_ok && StringIs(o, property_id, text);
    });
}

int32_t GkLoadDeleteOuter(int32_t outer) {
    Trace("GkLoadDeleteOuter", {Arg(outer)});
    Object* o = S().Find(outer, ObjectKind::Outer);
    if (o == nullptr) return kGkBadHandle;
    S().DeleteOuter(*o);
    return kGkOk;
}

// ---- Inners ----------------------------------------------------------------------------------------------------

int32_t GkOuterNewInner(int32_t outer, int32_t x, int32_t y, int32_t z, int32_t orientation, int32_t placed) {
    Trace("GkOuterNewInner", {Arg(outer), Arg(x), Arg(y), Arg(z), Arg(orientation), Arg(placed)});
    Object* o = S().Find(outer, ObjectKind::Outer);
    Object* p = S().Find(placed, ObjectKind::Outer);
    if (o == nullptr || p == nullptr || orientation < 0 || orientation > 23) return 0;
    // An outer may only hold outers of its own load, and never itself, neither directly nor through the outers it
    // holds: a ring of placements has no picture, and a load file holding one is refused as damaged.
    if (p->load != o->load || Holds(*p, *o)) return 0;
    return detail::NewInnerIn(*o, x, y, z, orientation, placed).handle;
}

int32_t GkOuterGetNumInners(int32_t outer) {
    Trace("GkOuterGetNumInners", {Arg(outer)});
    Object* o = S().Find(outer, ObjectKind::Outer);
    return o == nullptr ? 0 : static_cast<int32_t>(o->inners.size());
}

int32_t GkOuterGetInnerBySequence(int32_t outer, int32_t sequence_no) {
    Trace("GkOuterGetInnerBySequence", {Arg(outer), Arg(sequence_no)});
    Object* o = S().Find(outer, ObjectKind::Outer);
    if (o == nullptr) return 0;
    for (int32_t h : o->inners) {
        Object* in = S().Find(h, ObjectKind::Inner);
        if (in != nullptr && in->sequence == sequence_no) return h;
    }
    return 0;
}

int32_t GkOuterDeleteInner(int32_t inner) {
    Trace("GkOuterDeleteInner", {Arg(inner)});
    Object* in = S().Find(inner, ObjectKind::Inner);
    if (in == nullptr) return kGkBadHandle;
    S().DeleteInner(*in);
    return kGkOk;
}

int32_t GkOuterSetImageWrap(int32_t outer, const std::string& image, int32_t mode) {
    Trace("GkOuterSetImageWrap", {Arg(outer), Arg(image), Arg(mode)});
    Object* o = S().Find(outer, ObjectKind::Outer);
    if (o == nullptr) return kGkBadHandle;
    o->image_wrap = image;
    o->image_wrap_mode = mode;
    o->props.strings[prop::kImageWrap] = image;
    return kGkOk;
}

int32_t GkInnerGetOuter(int32_t inner) {
    Trace("GkInnerGetOuter", {Arg(inner)});
    Object* in = S().Find(inner, ObjectKind::Inner);
    return in == nullptr ? 0 : in->placed;
}

int32_t GkInnerGetPos(int32_t inner, int32_t& x, int32_t& y, int32_t& z) {
    Trace("GkInnerGetPos", {Arg(inner)});
    Object* in = S().Find(inner, ObjectKind::Inner);
    if (in == nullptr) {
        x = y = z = 0;
        return kGkBadHandle;
    }
    x = in->x;
    y = in->y;
    z = in->z;
    return kGkOk;
}

int32_t GkInnerGetOrientation(int32_t inner, int16_t& orientation) {
    Trace("GkInnerGetOrientation", {Arg(inner)});
    Object* in = S().Find(inner, ObjectKind::Inner);
    orientation = in == nullptr ? 0 : static_cast<int16_t>(in->orientation);
    return in == nullptr ? kGkBadHandle : kGkOk;
}

int32_t GkInnerSetSequenceNo(int32_t inner, int32_t sequence_no) {
    Trace("GkInnerSetSequenceNo", {Arg(inner), Arg(sequence_no)});
    Object* in = S().Find(inner, ObjectKind::Inner);
    if (in == nullptr) return kGkBadHandle;
    if (sequence_no < 0) return kGkBadArgument;
    in->sequence = sequence_no;
    return kGkOk;
}

// ---- Face shapes -----------------------------------------------------------------------------------------------

namespace {

int32_t SetFace(int32_t outer, int32_t face, std::vector<double> values, bool heights) {
    Object* o = S().Find(outer, ObjectKind::Outer);
    if (o == nullptr) return kGkBadHandle;
    if (face < 0 || face > 5) return kGkBadArgument;
    // Either shaped kind takes either face call: a V-tray outer given cut-away values (or the reverse) keeps them.
    if (o->outer_kind != OuterKind::VTray && o->outer_kind != OuterKind::CutAway) return kGkBadArgument;
    auto& f = o->faces[static_cast<size_t>(face)];
    (heights ? f.heights : f.widths) = std::move(values);
    return kGkOk;
}

}  // namespace

int32_t GkCutAwyOuterSetFaceHeight(int32_t outer, int32_t face, double h0, double h1) {
    Trace("GkCutAwyOuterSetFaceHeight", {Arg(outer), Arg(face), Arg(h0), Arg(h1)});
    return SetFace(outer, face, {h0, h1}, true);
}

int32_t GkCutAwyOuterSetFaceWidth(int32_t outer, int32_t face, double w0, double w1) {
    Trace("GkCutAwyOuterSetFaceWidth", {Arg(outer), Arg(face), Arg(w0), Arg(w1)});
    return SetFace(outer, face, {w0, w1}, false);
}

int32_t GkVTrayOuterSetFaceHeight(int32_t outer, int32_t face, double h0, double h1, double h2, double h3, double h4,
                                  double h5) {
    Trace("GkVTrayOuterSetFaceHeight", {Arg(outer), Arg(face), Arg(h0), Arg(h1), Arg(h2), Arg(h3), Arg(h4), Arg(h5)});
    return SetFace(outer, face, {h0, h1, h2, h3, h4, h5}, true);
}

int32_t GkVTrayOuterSetFaceWidth(int32_t outer, int32_t face, double w0, double w1, double w2, double w3, double w4) {
    Trace("GkVTrayOuterSetFaceWidth", {Arg(outer), Arg(face), Arg(w0), Arg(w1), Arg(w2), Arg(w3), Arg(w4)});
    return SetFace(outer, face, {w0, w1, w2, w3, w4}, false);
}

// ---- Typed properties ------------------------------------------------------------------------------------------

namespace {

detail::Properties* PropsOf(int32_t handle) {
    Object* o = S().FindAny(handle);
    return o == nullptr ? nullptr : &o->props;
}

int32_t SetInt(int32_t object, int32_t id, int64_t value) {
    detail::Properties* p = PropsOf(object);
    if (p == nullptr) return kGkBadHandle;
    p->ints[id] = value;
    return kGkOk;
}

int32_t GetInt(int32_t object, int32_t id, int64_t& value) {
    value = 0;
    detail::Properties* p = PropsOf(object);
    if (p == nullptr) return kGkBadHandle;
    auto it = p->ints.find(id);
    if (it != p->ints.end()) value = it->second;
    return kGkOk;
}

}  // namespace

int32_t GkSetDouble(int32_t object, int32_t id, double value) {
    Trace("GkSetDouble", {Arg(object), Arg(id), Arg(value)});
    detail::Properties* p = PropsOf(object);
    if (p == nullptr) return kGkBadHandle;
    p->doubles[id] = value;
    return kGkOk;
}

int32_t GkGetDouble(int32_t object, int32_t id, double& value) {
    Trace("GkGetDouble", {Arg(object), Arg(id)});
    value = 0;
    detail::Properties* p = PropsOf(object);
    if (p == nullptr) return kGkBadHandle;
    auto it = p->doubles.find(id);
    if (it != p->doubles.end()) value = it->second;
    return kGkOk;
}

int32_t GkSetLong(int32_t object, int32_t id, int32_t value) {
    Trace("GkSetLong", {Arg(object), Arg(id), Arg(value)});
    return SetInt(object, id, value);
}

int32_t GkGetLong(int32_t object, int32_t id, int32_t& value) {
    Trace("GkGetLong", {Arg(object), Arg(id)});
    int64_t v = 0;
    const int32_t st = GetInt(object, id, v);
    value = static_cast<int32_t>(static_cast<uint32_t>(v));
    return st;
}

int32_t GkSetDWord(int32_t object, int32_t id, uint32_t value) {
    Trace("GkSetDWord", {Arg(object), Arg(id), Arg(value)});
    return SetInt(object, id, value);
}

int32_t GkGetDWord(int32_t object, int32_t id, uint32_t& value) {
    Trace("GkGetDWord", {Arg(object), Arg(id)});
    int64_t v = 0;
    const int32_t st = GetInt(object, id, v);
    value = static_cast<uint32_t>(v);
    return st;
}

int32_t GkSetWord(int32_t object, int32_t id, uint16_t value) {
    Trace("GkSetWord", {Arg(object), Arg(id), Arg(value)});
    return SetInt(object, id, value);
}

int32_t GkGetWord(int32_t object, int32_t id, uint16_t& value) {
    Trace("GkGetWord", {Arg(object), Arg(id)});
    int64_t v = 0;
    const int32_t st = GetInt(object, id, v);
    value = static_cast<uint16_t>(v);
    return st;
}

int32_t GkSetShort(int32_t object, int32_t id, int16_t value) {
    Trace("GkSetShort", {Arg(object), Arg(id), Arg(value)});
    return SetInt(object, id, value);
}

int32_t GkSetString(int32_t object, int32_t id, const std::string& value) {
    Trace("GkSetString", {Arg(object), Arg(id), Arg(value)});
    detail::Properties* p = PropsOf(object);
    if (p == nullptr) return kGkBadHandle;
    p->strings[id] = value;
    return kGkOk;
}

int32_t GkGetString(int32_t object, int32_t id, std::string& value) {
    Trace("GkGetString", {Arg(object), Arg(id)});
    value.clear();
    detail::Properties* p = PropsOf(object);
    if (p == nullptr) return -1;
    auto it = p->strings.find(id);
    if (it != p->strings.end()) value = it->second;
    return static_cast<int32_t>(value.size());
}

// ---- Contexts --------------------------------------------------------------------------------------------------

int32_t GkLoadNewContext(int32_t load) {
    Trace("GkLoadNewContext", {Arg(load)});
    Object* l = S().Find(load, ObjectKind::Load);
    if (l == nullptr) return 0;
    Object& c = S().Create(ObjectKind::Context);
    c.load = load;
    l->contexts.push_back(c.handle);
    return c.handle;
}

namespace {

int32_t AimContext(int32_t context, int32_t outer, bool focus) {
    Object* c = S().Find(context, ObjectKind::Context);
    if (c == nullptr) return kGkBadHandle;
    if (outer != 0) {
        Object* o = S().Find(outer, ObjectKind::Outer);
        if (o == nullptr || o->load != c->load) return kGkBadHandle;
    }
    (focus ? c->focus : c->coord) = outer;
    return kGkOk;
}

}  // namespace

int32_t GkContextSetFocusOuter(int32_t context, int32_t outer) {
    Trace("GkContextSetFocusOuter", {Arg(context), Arg(outer)});
    return AimContext(context, outer, true);
}

int32_t GkContextSetCoordOuter(int32_t context, int32_t outer) {
    Trace("GkContextSetCoordOuter", {Arg(context), Arg(outer)});
    return AimContext(context, outer, false);
}

int32_t GkLoadDeleteContext(int32_t context) {
    Trace("GkLoadDeleteContext", {Arg(context)});
    Object* c = S().Find(context, ObjectKind::Context);
    if (c == nullptr) return kGkBadHandle;
    if (Object* l = S().Find(c->load, ObjectKind::Load)) {
        auto& v = l->contexts;
        v.erase(std::remove(v.begin(), v.end(), context), v.end());
    }
    S().Erase(context);
    return kGkOk;
}

}  // namespace dovo::gk
