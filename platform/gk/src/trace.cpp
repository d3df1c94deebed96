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

namespace {

bool EqualNoCase(const std::string& a, const std::string& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

}  // namespace

std::filesystem::path ResolveSuitePath(const std::string& text) {
    std::string s = text;
    std::replace(s.begin(), s.end(), '\\', '/');
    std::filesystem::path p(s);
    std::error_code ec;
    if (std::filesystem::exists(p, ec)) return p;
    std::filesystem::path out = p.root_path();
    bool matching = true;
    for (const auto& part : p.relative_path()) {
        std::filesystem::path next = out / part;
        if (matching && !std::filesystem::exists(next, ec)) {
            bool found = false;
            const std::filesystem::path dir = out.empty() ? std::filesystem::path(".") : out;
            for (std::filesystem::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
                if (EqualNoCase(it->path().filename().string(), part.string())) {
                    next = out / it->path().filename();
                    found = true;
                    break;
                }
            }
            if (!found) matching = false;
        }
        out = std::move(next);
    }
    return out;
}

}  // namespace detail
}  // namespace dovo::gk
