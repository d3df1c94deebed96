#include "store.hpp"

#include <algorithm>

namespace dovo::gk::detail {

Store& Store::Get() {
    static Store store;
    return store;
}

Object& Store::Create(ObjectKind kind) {
    // Handles are never reused within a process, so a stale handle can never name a newer object.
    auto obj = std::make_unique<Object>();
    obj->handle = ++next_;
    obj->kind = kind;
    Object& ref = *obj;
    objects_.emplace(ref.handle, std::move(obj));
    return ref;
}

Object* Store::Find(int32_t handle, ObjectKind kind) {
    Object* o = FindAny(handle);
    return o != nullptr && o->kind == kind ? o : nullptr;
}

Object* Store::FindAny(int32_t handle) {
    if (handle == 0) return nullptr;
    auto it = objects_.find(handle);
    return it == objects_.end() ? nullptr : it->second.get();
}

void Store::Erase(int32_t handle) { objects_.erase(handle); }

namespace {

void Remove(std::vector<int32_t>& v, int32_t h) { v.erase(std::remove(v.begin(), v.end(), h), v.end()); }

}  // namespace

void Store::DeleteInner(Object& inner) {
    if (Object* owner = Find(inner.owner, ObjectKind::Outer)) Remove(owner->inners, inner.handle);
    Erase(inner.handle);
}

void Store::DeleteOuter(Object& outer) {
    const int32_t h = outer.handle;
    for (int32_t in : outer.inners) Erase(in);
    outer.inners.clear();
    if (Object* load = Find(outer.load, ObjectKind::Load)) {
        Remove(load->outers, h);
        for (int32_t other : load->outers) {
            Object* o = Find(other, ObjectKind::Outer);
            if (o == nullptr) continue;
            std::vector<int32_t> keep;
            for (int32_t in : o->inners) {
                Object* inner = Find(in, ObjectKind::Inner);
                if (inner != nullptr && inner->placed == h) {
                    Erase(in);
                } else {
                    keep.push_back(in);
                }
            }
            o->inners = std::move(keep);
        }
        for (int32_t c : load->contexts) {
            if (Object* ctx = Find(c, ObjectKind::Context)) {
                if (ctx->focus == h) ctx->focus = 0;
                if (ctx->coord == h) ctx->coord = 0;
            }
        }
    }
    Erase(h);
}

void Store::DeleteLoad(Object& load) {
    for (int32_t o : load.outers) {
        if (Object* outer = Find(o, ObjectKind::Outer)) {
            for (int32_t in : outer->inners) Erase(in);
        }
        Erase(o);
    }
    for (int32_t c : load.contexts) Erase(c);
    const std::vector<int32_t> reports = load.reports;
    for (int32_t r : reports) {
        if (Object* report = Find(r, ObjectKind::Report)) DeleteReport(*report);
    }
    if (Object* file = Find(load.file, ObjectKind::File)) Remove(file->loads, load.handle);
    Erase(load.handle);
}

void Store::DeleteReport(Object& report) {
    for (int32_t p : report.pages) {
        if (Object* page = Find(p, ObjectKind::Page)) {
            for (int32_t i : page->items) Erase(i);
        }
        Erase(p);
    }
    if (Object* load = Find(report.load, ObjectKind::Load)) Remove(load->reports, report.handle);
    Erase(report.handle);
}

void Store::DeleteItem(Object& item) {
    if (Object* page = Find(item.page, ObjectKind::Page)) Remove(page->items, item.handle);
    Erase(item.handle);
}

void Store::DeleteFile(Object& file) {
    const std::vector<int32_t> loads = file.loads;
    for (int32_t l : loads) {
        if (Object* load = Find(l, ObjectKind::Load)) DeleteLoad(*load);
    }
    Erase(file.handle);
}

}  // namespace dovo::gk::detail
