// The load editor's pallet-file reader: any bytes as a pallet file either build the outer's parts or give 0,
// without harm; what it builds stays within the reader's capacity.
#include <string>

#include "dovo/editor_model/load_file.hpp"
#include "dovo/editor_model/load_model.hpp"
#include "fuzz_support.hpp"

namespace editor = dovo::editor;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    dovo::fuzz::InstallQuietHost();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    const std::string path =
        dovo::fuzz::WriteScratch("FUZZ.pa4", std::string_view(reinterpret_cast<const char*>(data), size));
    editor::CLoadModel model;
    editor::InnerTypeList types;
    editor::BlockList layer0;
    const int read = editor::ReadPalletFile(model, path, types, layer0);
    if (read) {
        DOVO_FUZZ_CHECK(types.size() <= std::size_t(editor::kPalletMaxSizes), "no more sizes than the reader holds");
        DOVO_FUZZ_CHECK(layer0.size() <= std::size_t(editor::kPalletMaxBoards), "no more boards than it holds");
    }
    return 0;
}
