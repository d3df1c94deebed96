// RefGrid's inputs: any bytes as the settings file, as a shape script and as the user's caliper tables read into
// memory or end with the run's SuiteError, without harm, in time bounded by the file's size.
#include <filesystem>
#include <string>

#include "dovo/refgrid/inputs.hpp"
#include "dovo/win/error.hpp"
#include "fuzz_support.hpp"

namespace refgrid = dovo::refgrid;

namespace {

template <typename F>
void Refusable(F f) {
    try {
        f();
    } catch (const dovo::win::SuiteError& e) {
        DOVO_FUZZ_CHECK(e.number == dovo::win::kOverflow || e.number == dovo::win::kSubscriptOutOfRange,
                        "the inputs fail only with an overflow or a subscript out of range");
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    std::filesystem::create_directories(dovo::fuzz::ScratchFolder() + "app/Bag");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    dovo::fuzz::WriteScratch("app/dvsetup.ini", bytes);
    dovo::fuzz::WriteScratch("app/Bag/FUZZ.DSF", bytes);
    refgrid::RefGridModule module;
    module.AppFolder = dovo::fuzz::ScratchFolder() + "app/";
    module.UserIniFile = dovo::fuzz::WriteScratch("app/dvofuz.INI", bytes);
    refgrid::ReadShapeFolders(module);
    // The scripts are read from the scratch folders only: a settings file may name any folder of the machine.
    for (std::size_t i = 0; i < module.ShapeFolders.size(); ++i)
        module.ShapeFolders[i] = module.AppFolder + (i == refgrid::kBag ? "Bag/" : "none/");
    Refusable([&] { refgrid::ReadShapeScripts(module); });
    Refusable([&] { refgrid::ReadCalipers(module); });
    return 0;
}
