#include "dovo/gk/trace.hpp"

#include "internal.hpp"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <charconv>
#include <mutex>
#include <system_error>

namespace dovo::gk {
namespace {

std::atomic<bool> g_on{false};
std::mutex g_mutex;
std::vector<std::string> g_record;

}  // namespace

void GkTraceStart() {
    std::lock_guard lock(g_mutex);
    g_record.clear();
    g_on = true;
}

void GkTraceStop() { g_on = false; }

std::vector<std::string> GkTraceTake() {
    std::lock_guard lock(g_mutex);
    std::vector<std::string> out;
    out.swap(g_record);
    return out;
}

bool GkTraceIsOn() { return g_on; }

ScopedTrace::ScopedTrace() { GkTraceStart(); }

ScopedTrace::~ScopedTrace() {
    GkTraceStop();
    GkTraceTake();
}

std::vector<std::string> ScopedTrace::Stop() {
    GkTraceStop();
    return GkTraceTake();
}

namespace detail {

std::string Arg(int64_t v) { return std::to_string(v); }

std::string Arg(double v) {
    char buf[64];
    auto res = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, res.ptr);
}

std::string Arg(const std::string& v) { return "\"" + v + "\""; }

void Trace(const char* name, std::initializer_list<std::string> args) {
    if (!g_on) return;
    std::string line = name;
    line += '(';
    bool first = true;
    for (const auto& a : args) {
        if (!first) line += ", ";
        line += a;
        first = false;
    }
    line += ')';
    std::lock_guard lock(g_mutex);
    g_record.push_back(std::move(line));
}

}  // namespace detail
}  // namespace dovo::gk
