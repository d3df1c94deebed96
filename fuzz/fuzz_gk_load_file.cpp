// The kernel's load files (.DLF): any bytes load whole or not at all, without harm; a file that loads is saved,
// loaded into a fresh kernel file and saved again, and both saves hold the same bytes; one that does not load says why
// in one line.
#include <string>

#include "dovo/gk/gk.hpp"
#include "fuzz_support.hpp"

using namespace dovo::gk;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    const std::string input =
        dovo::fuzz::WriteScratch("input.dlf", std::string_view(reinterpret_cast<const char*>(data), size));
    const std::string saved1 = dovo::fuzz::ScratchFolder() + "saved1.dlf";
    const std::string saved2 = dovo::fuzz::ScratchFolder() + "saved2.dlf";
    const int32_t first = GkNewFile();
    if (GkFileLoad(first, input) == kGkOk) {
        DOVO_FUZZ_CHECK(GkFileSave(first, saved1) == kGkOk, "a loaded file saves");
        const int32_t second = GkNewFile();
        DOVO_FUZZ_CHECK(GkFileLoad(second, saved1) == kGkOk, "a saved file loads");
        DOVO_FUZZ_CHECK(GkFileSave(second, saved2) == kGkOk, "a file loaded back saves");
        DOVO_FUZZ_CHECK(dovo::fuzz::ReadWhole(saved1) == dovo::fuzz::ReadWhole(saved2),
                        "load -> save -> load -> save gives the same bytes twice");
        GkDeleteFile(second);
    } else {
        DOVO_FUZZ_CHECK(GkFileGetLoad(first, 0) == 0, "a file that does not load builds nothing");
        const std::string why = GkFileLoadError();
        DOVO_FUZZ_CHECK(!why.empty() && why.find('\n') == std::string::npos, "a failed load says why in one line");
    }
    GkDeleteFile(first);
    return 0;
}
