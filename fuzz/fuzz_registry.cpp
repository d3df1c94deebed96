// The registry store over any bytes as its file: look-ups and key tests of the file's own keys and of the suite's run
// without harm, and a value set reads back.
#include <cstdlib>
#include <string>

#include "dovo/win/profile.hpp"
#include "dovo/win/registry.hpp"
#include "fuzz_support.hpp"

namespace win = dovo::win;

namespace {

std::string g_registry;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    g_registry = dovo::fuzz::ScratchFolder() + "registry.ini";
    setenv("DOVO_REGISTRY", g_registry.c_str(), 1);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    dovo::fuzz::InputSplitter in(data, size);
    const uint16_t number = in.Word();
    dovo::fuzz::WriteScratch("registry.ini", in.Rest());

    win::RegistryGetValue("HKEY_LOCAL_MACHINE", "SOFTWARE\\Dovo pack\\paths", "AppPath");
    win::RegistryGetValue("HKEY_LOCAL_MACHINE", "/SOFTWARE/Dovo pack/paths/", "BinPath");
    win::RegistryGetValue("HKEY_CURRENT_USER", "Volatile Environment", "AppData");
    win::RegistryKeyExists("HKEY_LOCAL_MACHINE", "SOFTWARE");
    int checked = 0;
    for (const std::string& section : win::GetProfileSectionNames(g_registry)) {
        if (++checked > 16) break;
        const auto cut = section.find('\\');
        const std::string root = section.substr(0, cut);
        const std::string key_path = cut == std::string::npos ? std::string() : section.substr(cut + 1);
        win::RegistryKeyExists(root, key_path);
        for (const std::string& line : win::GetProfileSection(section, g_registry))
            win::RegistryGetValue(root, key_path, line.substr(0, line.find('=')));
    }

    const std::string value = "C:\\Dovo pack\\" + std::to_string(number);
    DOVO_FUZZ_CHECK(win::RegistrySetValue("HKEY_LOCAL_MACHINE", "SOFTWARE\\Dovo pack\\paths", "AppPath", value),
                    "the scratch registry can be written");
    const auto read_back = win::RegistryGetValue("HKEY_LOCAL_MACHINE", "SOFTWARE\\Dovo pack\\paths", "AppPath");
    DOVO_FUZZ_CHECK(read_back && *read_back == value, "a value set reads back");
    DOVO_FUZZ_CHECK(win::RegistryKeyExists("HKEY_LOCAL_MACHINE", "SOFTWARE\\Dovo pack"), "a set value's key exists");
    return 0;
}
