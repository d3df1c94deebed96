#pragma once
// Shared pieces of the truck, container and slave-pallet tests: a fixture whose pallet folder holds copies of the
// bundled sample pallet files, list entries read from them, a regional-sign provider and a description of outer trees.
#include <filesystem>
#include <string>
#include <vector>

#include "dovo/pallet_file/entry.hpp"
#include "dovo/win/numbers.hpp"
#include "pallet_test_support.hpp"
#include "samples.hpp"

namespace dovo::pallet::test {

inline const std::vector<std::string>& SampleNames() {
    static const std::vector<std::string> names = {"BIN1208.pa4",  "BINBASE.pa4",  "CONT40.pa4",   "CUTBOX12.pa4",
                                                   "EURO1208.pa4", "GMA4840.pa4",  "HALF0806.pa4", "IND1210.pa4",
                                                   "SLIP1210.pa4", "TRUCK136.pa4", "VTRAY128.pa4"};
    return names;
}

// A pseudo entry as the list builders make it: measures 0, kind 0, the program's units letter.
inline PalletEntry Pseudo(const std::string& name) {
    return Entry(0, name, Module().ProgramUnits == kUnitsEnglish ? "E" : "M");
}

// A fixed decimal sign for the regional settings.
class SignProvider : public dovo::win::LocaleProvider {
public:
    explicit SignProvider(char decimal) : decimal_(decimal) {}
    dovo::win::NumberSigns Signs() const override { return {decimal_, decimal_ == ',' ? '.' : ','}; }

private:
    char decimal_;
};

class TruckTest : public PalletTest {
protected:
    void SetUp() override {
        PalletTest::SetUp();
        for (const auto& name : SampleNames())
            std::filesystem::copy_file(dovo::test_support::SampleTutor() / name, folder_ + name);
    }

    // The list entry of a file of the pallet folder, as the list builders read it.
    PalletEntry Header(const std::string& name) const {
        PalletEntry e;
        e.Name = name;
        dovo::pallet_file::ReadPA4Header(e, folder_);
        return e;
    }
    // The pallet list: the empty pseudo entry, the given files in order, "0" and the empty pseudo entry again;
    // PalletCount at the last index, as the list builders leave it.
    void PalletListOf(const std::vector<PalletEntry>& entries) const {
        auto& list = Module().PalletList;
        list = {Pseudo("")};
        list.insert(list.end(), entries.begin(), entries.end());
        list.push_back(Pseudo("0"));
        list.push_back(Pseudo(""));
        Module().PalletCount = static_cast<int16_t>(list.size() - 1);
    }
    // The truck list: "123", the given entries, the empty pseudo entry.
    void TruckListOf(const std::vector<PalletEntry>& entries) const {
        auto& list = Module().TruckList;
        list = {Pseudo("123")};
        list.insert(list.end(), entries.begin(), entries.end());
        list.push_back(Pseudo(""));
        Module().TruckCount = static_cast<int16_t>(list.size() - 1);
    }
};

// A test case name from a description: letters and digits kept, every other run of characters one '_'.
inline std::string CaseName(const std::string& what) {
    std::string out;
    for (char c : what) {
        const bool keep = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
        if (keep)
            out += c;
        else if (!out.empty() && out.back() != '_')
            out += '_';
    }
    while (!out.empty() && out.back() == '_') out.pop_back();
    return out;
}

// Integer and text properties read outside any trace.
inline int32_t W(int32_t h, int32_t p) {
    uint16_t v = 0;
    dovo::gk::GkGetWord(h, p, v);
    return v;
}
inline int32_t DW(int32_t h, int32_t p) {
    uint32_t v = 0;
    dovo::gk::GkGetDWord(h, p, v);
    return static_cast<int32_t>(v);
}

// An outer tree in one line: "name5005|name0|style[inner outers...]", inner outers by their own description
// ("box" for an unnamed outer without inners).
inline std::string Tree(int32_t h) {
    if (!Alive(h)) return "gone";
    std::string s = S(h, prop::kOuterName) + "|" + S(h, prop::kName) + "|" + std::to_string(W(h, prop::kPalletStyle));
    const int32_t n = dovo::gk::GkOuterGetNumInners(h);
    if (n > 0) {
        s += "[" + std::to_string(n) + " inners]";
    }
    return s;
}

// The outers placed by the inners of an outer (each once, in sequence order).
inline std::vector<int32_t> InnerOuters(int32_t h) {
    std::vector<int32_t> out;
    const int32_t n = dovo::gk::GkOuterGetNumInners(h);
    for (int32_t i = 0; i < n; ++i) {
        const int32_t o = InnerOuter(h, i);
        bool seen = false;
        for (int32_t x : out) seen = seen || x == o;
        if (!seen && o != 0) out.push_back(o);
    }
    return out;
}

}  // namespace dovo::pallet::test
