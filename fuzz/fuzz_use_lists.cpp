// The use-lists of the per-user settings file: any bytes as that file give the names, the list builders that read
// them and the membership tests without harm, in time and memory bounded by the file's size; a name appended
// becomes part of the list.
#include <filesystem>
#include <string>

#include "dovo/pallet/catalogue.hpp"
#include "dovo/pallet/pallet.hpp"
#include "dovo/win/error.hpp"
#include "fuzz_support.hpp"

namespace pallet = dovo::pallet;

namespace {

template <typename F>
bool Refusable(F f) {
    try {
        f();
        return true;
    } catch (const dovo::win::SuiteError& e) {
        DOVO_FUZZ_CHECK(e.number != 0 && !e.description.empty(), "a failure says what it is");
        return false;
    }
}

constexpr pallet::Builder kBuilders[] = {pallet::Builder::ReadAllPA4,     pallet::Builder::ReadAllPA4DP,
                                         pallet::Builder::GetPalletsINI,  pallet::Builder::GetPalletsINIDP,
                                         pallet::Builder::GetTrucksINI,   pallet::Builder::GetTrucksINIDP,
                                         pallet::Builder::GetPalletsOnly, pallet::Builder::GetTrucksOnly};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    namespace fs = std::filesystem;
    dovo::fuzz::InstallQuietHost();
    const std::string folder = dovo::fuzz::ScratchFolder() + "pallets/";
    fs::create_directories(folder);
    for (const auto& e : fs::directory_iterator(fs::path(DOVO_SOURCE_DIR) / "samples" / "install" / "Tutor"))
        if (e.path().extension() == ".pa4") fs::copy_file(e.path(), folder + e.path().filename().string());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    dovo::fuzz::InputSplitter in(data, size);
    const uint8_t mode = in.Byte();
    const uint8_t builder = in.Byte();
    const std::string ini = dovo::fuzz::WriteScratch("dvofuz.INI", in.Rest());

    const pallet::ScopedModuleState fresh;
    pallet::ModuleState& m = pallet::Module();
    m.PalletFolder = dovo::fuzz::ScratchFolder() + "pallets/";
    m.UserIniFile = ini;
    m.ListMode = static_cast<int16_t>(mode % 4 == 0 ? 0 : mode % 4 == 1 ? 12 : mode % 4 == 2 ? 27 : 8);

    for (const pallet::UseList* list : {&pallet::kPalletsUsed, &pallet::kTrucksUsed}) {
        pallet::UseListCount(*list);
        pallet::UseListNames(*list);
        pallet::UseListActive(*list);
        pallet::UseListHolds(*list, "EURO1208.pa4");
    }
    Refusable([&] { pallet::BuildLists(kBuilders[builder % std::size(kBuilders)]); });
    pallet::dvPA4 pa4;
    pa4.IsPA4PalletList("HALF0806.PA4");
    Refusable([&] { pa4.AppendPA4("TRUCK136.pa4"); });

    if (Refusable([&] { pallet::AppendUseListName(pallet::kTrucksUsed, "FUZZ.pa4"); })) {
        const int count = pallet::UseListCount(pallet::kTrucksUsed);
        if (count > 0)
            DOVO_FUZZ_CHECK(pallet::UseListHolds(pallet::kTrucksUsed, "fuzz.PA4"), "an appended name is listed");
    }
    return 0;
}
