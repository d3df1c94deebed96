#include "fuzz_support.hpp"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

#include "dovo/ui/hooks.hpp"
#include "dovo/win/profile.hpp"

namespace dovo::fuzz {
namespace {

struct Scratch {
    Scratch() {
        std::string pattern = (std::filesystem::temp_directory_path() / "dovo_fuzz_XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) {
            std::perror("dovo fuzz: cannot make a scratch folder");
            std::abort();
        }
        path = pattern + "/";
    }
    ~Scratch() {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
    std::string path;
};

}  // namespace

const std::string& ScratchFolder() {
    static Scratch scratch;
    return scratch.path;
}

std::string WriteScratch(const std::string& name, std::string_view bytes) {
    const std::string path = ScratchFolder() + name;
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.close();
    if (!out) Fail(__FILE__, __LINE__, "cannot write the scratch file " + path);
    return path;
}

std::string ReadWhole(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

const std::string& EditorSettingsFile() {
    static const std::string path = [] {
        namespace fs = std::filesystem;
        const std::string& scratch = ScratchFolder();
        const fs::path samples = fs::path(DOVO_SOURCE_DIR) / "samples" / "install";
        fs::create_directories(scratch + "pallets");
        fs::create_directories(scratch + "nested");
        for (const auto& e : fs::directory_iterator(samples / "Tutor"))
            if (e.path().extension() == ".pa4")
                fs::copy_file(e.path(), scratch + "pallets/" + e.path().filename().string());
        for (const auto& e : fs::directory_iterator(samples / "Loads"))
            fs::copy_file(e.path(), scratch + "nested/" + e.path().filename().string());
        const std::string ini = WriteScratch("stackpad.ini", ReadWhole((samples / "dvsetup.ini").string()));
        dovo::win::WriteProfileString("Pallet", "Path", scratch + "pallets/", ini);
        dovo::win::WriteProfileString("PalletLoadOuter", "Path", scratch + "nested/", ini);
        return ini;
    }();
    return path;
}

void InstallQuietHost() {
    static dovo::ui::LogHost host([](const std::string&) {});
    static dovo::ui::ScopedHost installed(host);
}

void Fail(const char* file, int line, const std::string& what) {
    std::fprintf(stderr, "%s:%d: fuzz oracle failed: %s\n", file, line, what.c_str());
    std::fflush(stderr);
    std::abort();
}

uint8_t InputSplitter::Byte() { return at_ < size_ ? data_[at_++] : uint8_t{0}; }

uint16_t InputSplitter::Word() {
    const uint16_t low = Byte();
    return static_cast<uint16_t>(low | (Byte() << 8));
}

double InputSplitter::Double() {
    uint8_t bytes[8] = {};
    for (uint8_t& b : bytes) b = Byte();
    double value;
    std::memcpy(&value, bytes, sizeof value);
    return value;
}

std::string_view InputSplitter::Rest() const {
    return std::string_view(reinterpret_cast<const char*>(data_) + at_, size_ - at_);
}

}  // namespace dovo::fuzz
