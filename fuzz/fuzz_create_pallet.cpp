// dvPA4::CreatePallet and the class's other readers of a pallet file: any bytes as the pallet file of the list entry
// the export scan would make of it, at any program units and list mode, build an outer or fail with a SuiteError,
// without harm.
#include <filesystem>
#include <string>

#include "dovo/gk/gk.hpp"
#include "dovo/pallet/pallet.hpp"
#include "dovo/pallet_file/entry.hpp"
#include "dovo/win/error.hpp"
#include "fuzz_support.hpp"

namespace pallet = dovo::pallet;

namespace {

constexpr const char* kName = "FUZZ.pa4";

template <typename F>
void Refusable(F f) {
    try {
        f();
    } catch (const dovo::win::SuiteError& e) {
        DOVO_FUZZ_CHECK(e.number != 0 && !e.description.empty(), "a failure says what it is");
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    dovo::fuzz::InstallQuietHost();
    std::filesystem::create_directories(dovo::fuzz::ScratchFolder() + "pallets");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    dovo::fuzz::InputSplitter in(data, size);
    const uint8_t units = in.Byte();
    const uint8_t mode = in.Byte();
    const uint8_t scale = in.Byte();
    const double size_x = in.Word(), size_y = in.Word(), size_z = in.Word();
    const std::string folder = dovo::fuzz::ScratchFolder() + "pallets/";
    const std::string path = dovo::fuzz::WriteScratch(std::string("pallets/") + kName, in.Rest());

    const pallet::ScopedModuleState fresh;
    pallet::ModuleState& m = pallet::Module();
    m.PalletFolder = folder;
    m.ProgramUnits = units % 2;
    m.ListMode = static_cast<int16_t>(mode % 2 == 0 ? 0 : mode % 30);
    m.ModuleScale = scale % 3 == 0 ? 1.0 : scale % 3 == 1 ? 100.0 : 1000.0;
    m.KernelFile = dovo::gk::GkNewFile();
    m.KernelLoad = dovo::gk::GkFileNewLoad(m.KernelFile);

    pallet::PalletEntry entry;
    entry.Name = kName;
    bool listed = true;
    try {
        dovo::pallet_file::ReadPA4Header(entry, folder);
    } catch (const dovo::win::SuiteError&) {
        listed = false;  // the scan's failure: the file never reaches the list
    }
    if (listed) {
        m.PalletList = {pallet::PalletEntry{}, entry};
        m.PalletCount = 2;
        pallet::dvPA4 pa4;
        pa4.SetPalletIndex(1);
        pa4.SetPalletNo(1);
        pa4.SetODimX(size_x);
        pa4.SetODimY(size_y);
        pa4.SetODimZ(size_z);
        Refusable([&] {
            const int32_t outer = pa4.CreatePallet();
            Refusable([&] { pa4.GetPalletOffset(outer, path); });
            Refusable([&] { pa4.GetSlipOffset(outer, path); });
            Refusable([&] { pa4.SetSlipDimensions(outer, path); });
            Refusable([&] { pa4.DeleteAnyPallet(outer); });
        });
        Refusable([&] { pa4.PassPalletColour(path); });
        Refusable([&] { pa4.ReadPA4TrueDims(kName, m.ProgramUnits); });
    }
    dovo::gk::GkDeleteFile(m.KernelFile);
    return 0;
}
