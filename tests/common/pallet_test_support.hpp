#pragma once
// Shared pieces of the pallet library tests (pallet, catalogue, trucks): access to the class's private slots and
// members, fixtures with a fresh module state, kernel load and pallet folder, pallet file builders, and kernel
// trace helpers. The builders that need only the codec are in pallet_files.hpp.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "dovo/gk/gk.hpp"
#include "dovo/gk/trace.hpp"
#include "dovo/pallet/catalogue.hpp"
#include "dovo/pallet/pallet.hpp"
#include "dovo/pallet_file/codec.hpp"
#include "dovo/pallet_file/format.hpp"
#include "dovo/ui/hooks.hpp"
#include "dovo/win/error.hpp"
#include "pallet_files.hpp"
#include "recording_host.hpp"
#include "scratch.hpp"

namespace dovo::pallet {

// The tests' door to the private slots and members of dvPA4.
struct dvPA4TestAccess {
    static float& fScale(dvPA4& p) { return p.fScale; }
    static std::string& sOuterName(dvPA4& p) { return p.sOuterName; }
    static PalletEntry& CurPallet(dvPA4& p) { return p.CurPallet; }
    static PalletEntry& TrueDims(dvPA4& p) { return p.TrueDims; }
    static int16_t& iPalletNo(dvPA4& p) { return p.iPalletNo; }
    static double& dMaxHgt(dvPA4& p) { return p.dMaxHgt; }
    static double& dMaxWgt(dvPA4& p) { return p.dMaxWgt; }
    static void FinishPalletOuter(dvPA4& p, int32_t& h, const PalletEntry& e) { p.FinishPalletOuter(h, e); }
    static int32_t ReadPA4Colour(dvPA4& p, const std::string& path) { return p.ReadPA4Colour(path); }
    static void SetPalletStyle(dvPA4& p, int32_t h, const PalletEntry& e) { p.SetPalletStyle(h, e); }
    static int32_t CreateBale(dvPA4& p) { return p.CreateBale(); }
    static void DeleteMultiPartPallet(dvPA4& p, int32_t h) { p.DeleteMultiPartPallet(h); }
    static int32_t LoadPalletBin(dvPA4& p, const std::string& path, uint8_t& code) {
        return p.LoadPalletBin(path, code);
    }
    static int32_t LoadPalletBaseBin(dvPA4& p, const std::string& path, uint8_t& code) {
        return p.LoadPalletBaseBin(path, code);
    }
    static int32_t LoadPalletBaseVTray(dvPA4& p, const std::string& path, uint8_t& code) {
        return p.LoadPalletBaseVTray(path, code);
    }
    static int32_t LoadPalletBaseCutBox(dvPA4& p, const std::string& path, uint8_t& code) {
        return p.LoadPalletBaseCutBox(path, code);
    }
    static void AddToPalletsUsed(dvPA4& p, const std::string& n) { p.AddToPalletsUsed(n); }
    static void AddToTrucksUsed(dvPA4& p, const std::string& n) { p.AddToTrucksUsed(n); }
    static bool IsInPalletList(dvPA4& p, std::string& n) { return p.IsInPalletList(n); }
    static bool IsInTruckList(dvPA4& p, std::string& n) { return p.IsInTruckList(n); }
    static int16_t GetLoadUnits(dvPA4& p) { return p.GetLoadUnits(); }
};

namespace test {

using dovo::test_support::ReadAll;

inline PalletEntry Entry(int16_t kind, std::string name, std::string units = "M", float length = 0, float width = 0,
                         float height = 0, float weight = 0, float max_height = 0, std::string description = "") {
    PalletEntry e;
    e.Kind = kind;
    e.Name = std::move(name);
    e.Description = std::move(description);
    e.Units = std::move(units);
    e.Length = length;
    e.Width = width;
    e.Height = height;
    e.Weight = weight;
    e.MaxHeight = max_height;
    return e;
}

// A text with pieces placed at 1-based columns; the gaps are blanks.
inline std::string Columns(const std::vector<std::pair<int, std::string>>& pieces) {
    std::string line;
    for (const auto& [col, text] : pieces) {
        const std::size_t at = static_cast<std::size_t>(col - 1);
        if (line.size() < at + text.size()) line.resize(at + text.size(), ' ');
        line.replace(at, text.size(), text);
    }
    return line;
}

// Right-aligned in a field of the width.
inline std::string Right(const std::string& text, std::size_t width) {
    return text.size() >= width ? text : std::string(width - text.size(), ' ') + text;
}

// Line 3 fields as a pallet file holds them. Unset optional fields stay blank.
struct Line3 {
    int units_digit = 0;
    double length = 0, width = 0, height = 0, weight = 0;
    std::optional<std::string> load_space;           // 47-56
    std::optional<std::string> colour;               // 57-66
    std::optional<std::string> off_x, off_y;         // 67-71, 72-76
    std::optional<std::string> slip_x, slip_y;       // 77-81, 82-86 (kind 8: overhang)
    std::optional<std::string> bin_l, bin_w, bin_h;  // 87-96, 97-106, 107-116
    std::optional<std::string> tray;                 // 117-126
    int min_length = 0;                              // blanks appended up to this length

    std::string Text() const {
        char buf[4][32];
        std::snprintf(buf[0], sizeof buf[0], "%.4f", length);
        std::snprintf(buf[1], sizeof buf[1], "%.4f", width);
        std::snprintf(buf[2], sizeof buf[2], "%.4f", height);
        std::snprintf(buf[3], sizeof buf[3], "%.4f", weight);
        std::vector<std::pair<int, std::string>> p = {{1, " "},
                                                      {2, Right(std::to_string(units_digit), 5)},
                                                      {7, Right(buf[0], 10)},
                                                      {17, Right(buf[1], 10)},
                                                      {27, Right(buf[2], 10)},
                                                      {37, Right(buf[3], 10)}};
        const auto put = [&](int col, const std::optional<std::string>& v) {
            if (v) p.emplace_back(col, *v);
        };
        put(47, load_space);
        put(57, colour);
        put(67, off_x);
        put(72, off_y);
        put(77, slip_x);
        put(82, slip_y);
        put(87, bin_l);
        put(97, bin_w);
        put(107, bin_h);
        put(117, tray);
        std::string s = Columns(p);
        if (static_cast<int>(s.size()) < min_length) s.resize(static_cast<std::size_t>(min_length), ' ');
        return s;
    }
};

inline Line3 MakeLine3(int units_digit, double length, double width, double height, double weight) {
    Line3 l;
    l.units_digit = units_digit;
    l.length = length;
    l.width = width;
    l.height = height;
    l.weight = weight;
    return l;
}

// The lines of a file joined with CR LF (each line ends with it).
inline std::string CrLf(const std::vector<std::string>& lines) {
    std::string s;
    for (const auto& l : lines) s += l + "\r\n";
    return s;
}

// A plain-table pallet file (negative kind) with one board of 1200 x 100 x 22 at the origin and the base
// `length` x `width`; sections may follow.
inline std::string PlainPalletFile(int16_t kind, const std::string& description, const Line3& line3,
                                   int32_t length = 1200, int32_t width = 800, const std::string& sections = "") {
    std::vector<std::string> lines;
    lines.push_back(" " + Right(std::to_string(kind), 5));
    lines.push_back(" " + description + std::string(description.size() < 25 ? 25 - description.size() : 0, ' '));
    lines.push_back(line3.Text());
    for (int i = 0; i < 6; ++i) lines.push_back(" \\" + std::string(70, ' ') + "\\");
    lines.push_back(" ");
    lines.push_back(" ");
    // R=1, B=1, S=1: v = 4 + 6 + 4 = 14 numbers, one table line, stored plain whatever the kind.
    pallet_file::BoardTable table;
    table.rows = {{1, 1, pallet_file::kRowFlat}};
    table.heights = {0, 22};
    table.boards = {{2, 0, 0}};
    table.sizes = {{1200, 100, 22}};
    table.closing = {length, width, pallet_file::kClosingPallet};
    lines.push_back(" " + pallet_file::FormatCount(1) + pallet_file::FormatCount(1) + pallet_file::FormatCount(1));
    return CrLf(lines) + pallet_file::TableLines(pallet_file::TableNumbers(table)) + sections;
}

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

// Fresh module state, kernel file and load, and a pallet folder in a scratch folder.
class PalletFolderTest : public ::testing::Test {
protected:
    explicit PalletFolderTest(const std::string& prefix) : scratch_(prefix) {}
    void SetUp() override {
        std::filesystem::create_directories(root_ / "Tutor");
        ModuleState& m = Module();
        m.PalletFolder = folder_;
        m.KernelFile = dovo::gk::GkNewFile();
        m.KernelLoad = dovo::gk::GkFileNewLoad(m.KernelFile);
        m.ModuleScale = 1.0;
    }
    void TearDown() override { dovo::gk::GkDeleteFile(Module().KernelFile); }

    // Writes a file of the pallet folder; gives its path.
    std::string WriteFile(const std::string& name, const std::string& bytes) const {
        return scratch_.Write("Tutor/" + name, bytes);
    }
    int32_t Load() const { return Module().KernelLoad; }

    ScopedModuleState module_state_;  // fresh for each test, the old state back after it
    dovo::test_support::ScratchFolder scratch_;
    const std::filesystem::path& root_ = scratch_.path();
    const std::string folder_ = (root_ / "Tutor").string() + "/";
};

// The pallet class tests: a recording host, and the kernel's call trace on demand.
class PalletTest : public PalletFolderTest {
protected:
    PalletTest() : PalletFolderTest("dovo_pallet_") {}

    // The kernel calls from StartTrace to StopTrace; a test that ends in between leaves no trace running.
    void StartTrace() { trace_.emplace(); }
    std::vector<std::string> StopTrace() {
        std::vector<std::string> calls = trace_ ? trace_->Stop() : std::vector<std::string>{};
        trace_.reset();
        return calls;
    }

    dovo::ui::RecordingHost host_;
    dovo::ui::ScopedHost scoped_host_{host_};
    std::optional<dovo::gk::ScopedTrace> trace_;
};

// The catalogue and writer tests: a per-user settings file beside the pallet folder (tests install catalogue hooks
// through ScopedCatalogueHooks).
class CatalogueTest : public PalletFolderTest {
protected:
    CatalogueTest() : PalletFolderTest("dovo_catalogue_") {}
    void SetUp() override {
        PalletFolderTest::SetUp();
        Module().UserIniFile = ini_;
    }

    void Put(const std::string& name, const std::string& bytes) const { WriteFile(name, bytes); }
    void Ini(const std::string& text) const { dovo::test_support::WriteAll(ini_, text); }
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

    const std::string ini_ = (root_ / "user.ini").string();
};

// ---- Kernel reads for checks (outside any trace) ----

inline bool Alive(int32_t h) {
    uint16_t v = 0;
    return h != 0 && dovo::gk::GkGetWord(h, prop::kPalletStyle, v) == dovo::gk::kGkOk;
}
inline double D(int32_t h, int32_t p) {
    double v = 0;
    dovo::gk::GkGetDouble(h, p, v);
    return v;
}
inline int32_t I(int32_t h, int32_t p) {
    int32_t v = 0;
    dovo::gk::GkGetLong(h, p, v);
    return v;
}
inline std::string S(int32_t h, int32_t p) {
    std::string v;
    dovo::gk::GkGetString(h, p, v);
    return v;
}
inline int32_t InnerOuter(int32_t h, int32_t seq) {
    return dovo::gk::GkInnerGetOuter(dovo::gk::GkOuterGetInnerBySequence(h, seq));
}

// ---- Trace lines with handles replaced by names ----
// Only the object argument (the first) and the placed outer of GkOuterNewInner are handles, so only those are
// renamed; numbers elsewhere stay as they are.
inline std::vector<std::string> Named(const std::vector<std::string>& trace,
                                      const std::map<int32_t, std::string>& names) {
    std::vector<std::string> out;
    for (const std::string& line : trace) {
        const auto open = line.find('(');
        std::string name = line.substr(0, open);
        std::string inside = line.substr(open + 1, line.size() - open - 2);
        std::vector<std::string> args;
        std::size_t pos = 0;
        bool in_text = false;
        std::string cur;
        for (char c : inside) {
            if (c == '"') in_text = !in_text;
            if (c == ',' && !in_text) {
                args.push_back(cur);
                cur.clear();
                continue;
            }
            cur += c;
        }
        if (!inside.empty()) args.push_back(cur);
        for (auto& a : args) {
            pos = a.find_first_not_of(' ');
            a = pos == std::string::npos ? std::string() : a.substr(pos);
        }
        const auto rename = [&](std::size_t i) {
            if (i >= args.size()) return;
            try {
                std::size_t used = 0;
                const long v = std::stol(args[i], &used);
                if (used == args[i].size()) {
                    auto it = names.find(static_cast<int32_t>(v));
                    if (it != names.end()) args[i] = it->second;
                }
            } catch (...) {}
        };
        rename(0);
        if (name == "GkOuterNewInner") rename(5);
        std::string joined;
        for (std::size_t i = 0; i < args.size(); ++i) joined += (i ? ", " : "") + args[i];
        out.push_back(name + "(" + joined + ")");
    }
    return out;
}

// The trace lines that start with one of the prefixes.
inline std::vector<std::string> Only(const std::vector<std::string>& trace, const std::vector<std::string>& prefixes) {
    std::vector<std::string> out;
    for (const auto& line : trace)
        for (const auto& p : prefixes)
            if (line.rfind(p, 0) == 0) {
                out.push_back(line);
                break;
            }
    return out;
}

}  // namespace test
}  // namespace dovo::pallet
