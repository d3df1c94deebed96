#pragma once
// Shared pieces of the catalogue and writer tests: a fresh module state with a pallet folder and a per-user settings
// file in a temporary directory, a kernel load, small pallet files, and access to the class's private slots.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "dovo/gk/gk.hpp"
#include "dovo/pallet/catalogue.hpp"
#include "dovo/pallet/pallet.hpp"
#include "dovo/win/error.hpp"

namespace dovo::pallet {

// The tests' door to the private slots of dvPA4.
struct dvPA4TestAccess {
    static void AddToPalletsUsed(dvPA4& p, const std::string& n) { p.AddToPalletsUsed(n); }
    static void AddToTrucksUsed(dvPA4& p, const std::string& n) { p.AddToTrucksUsed(n); }
    static bool IsInPalletList(dvPA4& p, std::string& n) { return p.IsInPalletList(n); }
    static bool IsInTruckList(dvPA4& p, std::string& n) { return p.IsInTruckList(n); }
    static int16_t GetLoadUnits(dvPA4& p) { return p.GetLoadUnits(); }
};

namespace test {

// The first three lines of a pallet file: what the list builders read.
inline std::string HeaderFile(int kind, int units_digit, double length, double width = 800, double height = 150,
                              double weight = 25, const std::string& description = "test pallet") {
    char line1[16], line3[64];
    std::snprintf(line1, sizeof line1, " %5d", kind);
    std::snprintf(line3, sizeof line3, " %5d%10.4f%10.4f%10.4f%10.4f", units_digit, length, width, height, weight);
    std::string d = description;
    d.resize(25, ' ');
    return std::string(line1) + "\r\n " + d + "\r\n" + line3 + "\r\n";
}

inline std::string ReadAll(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

inline double D(int32_t h, int32_t property) {
    double v = 0;
    dovo::gk::GkGetDouble(h, property, v);
    return v;
}
inline int32_t InnerOuter(int32_t h, int32_t sequence) {
    return dovo::gk::GkInnerGetOuter(dovo::gk::GkOuterGetInnerBySequence(h, sequence));
}

class CatalogueTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetModuleState();
        root_ = std::filesystem::temp_directory_path() /
                ("dovo_catalogue_" + std::to_string(::getpid()) + "_" + std::to_string(counter_++));
        std::filesystem::remove_all(root_);
        std::filesystem::create_directories(root_ / "Tutor");
        folder_ = (root_ / "Tutor").string() + "/";
        ini_ = (root_ / "user.ini").string();
        ModuleState& m = Module();
        m.PalletFolder = folder_;
        m.UserIniFile = ini_;
        m.KernelFile = dovo::gk::GkNewFile();
        m.KernelLoad = dovo::gk::GkFileNewLoad(m.KernelFile);
        m.ModuleScale = 1.0;
        CatalogueHost() = {};
    }
    void TearDown() override {
        CatalogueHost() = {};
        dovo::gk::GkDeleteFile(Module().KernelFile);
        ResetModuleState();
        std::error_code ec;
        std::filesystem::remove_all(root_, ec);
    }

    void Put(const std::string& name, const std::string& bytes) const {
        std::ofstream(folder_ + name, std::ios::binary) << bytes;
    }
    void Ini(const std::string& text) const { std::ofstream(ini_, std::ios::binary) << text; }
    std::string IniText() const { return ReadAll(ini_); }

    static PalletEntry Named(const std::string& name) {
        PalletEntry e;
        e.Name = name;
        return e;
    }
    static std::vector<std::string> Names(const std::vector<PalletEntry>& list) {
        std::vector<std::string> out;
        for (const auto& e : list) out.push_back(e.Name);
        return out;
    }

    std::filesystem::path root_;
    std::string folder_;
    std::string ini_;
    static inline int counter_ = 0;
};

}  // namespace test
}  // namespace dovo::pallet
