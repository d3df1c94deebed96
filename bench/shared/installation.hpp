#pragma once
// A copy of the sample installation with the built language file, the environment pointing into it and one start
// made already (the first start writes the folders and keys it repairs; later ones find them): the shared module's
// benchmarks and the speed goals use it. The built language file's path is given by the including program.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "dovo/lang/language_file.hpp"
#include "dovo/shared/helpers.hpp"
#include "dovo/shared/install.hpp"
#include "dovo/shared/module.hpp"
#include "samples.hpp"

namespace dovo::shared::bench {

namespace fs = std::filesystem;

inline std::string ReadWhole(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

struct Installation {
    fs::path root;
    fs::path home;
    std::vector<int16_t> ids;  // every id the built dictionary holds

    explicit Installation(const std::string& language_file) {
        std::string pattern = (fs::temp_directory_path() / "shared-bench-XXXXXX").string();
        root = mkdtemp(pattern.data());
        home = root / "install";
        fs::copy(dovo::test_support::SampleInstall(), home, fs::copy_options::recursive);
        std::string settings = ReadWhole(home / "dvsetup.ini");
        for (auto at = settings.find("@INSTALL@"); at != std::string::npos; at = settings.find("@INSTALL@")) {
            settings.replace(at, 9, home.string());
        }
        std::ofstream(home / "dvsetup.ini", std::ios::binary) << settings;
        fs::copy_file(language_file, home / "Tutor" / "DVLANG1.LAN");
        fs::create_directories(root / "windows");
        setenv("DOVO_HOME", home.string().c_str(), 1);
        setenv("DOVO_WINDIR", (root / "windows").string().c_str(), 1);
        setenv("DOVO_REGISTRY", (root / "windows" / "registry.ini").string().c_str(), 1);
        Start();
        dovo::lang::LanguageFile file;
        file.Open((home / "Tutor" / "DVLANG1.LAN").string());
        for (int id = 0; id < dovo::lang::kTextCount; ++id) {
            if (file.Find(id).status == dovo::lang::LookupStatus::Found) {
                ids.push_back(static_cast<int16_t>(id));
            }
        }
    }
    ~Installation() {
        std::error_code ec;
        fs::remove_all(root, ec);
    }
    static void Start() {
        dovo::shared::ResetSharedModule();
        dovo::shared::SetupInstallPaths();
        dovo::shared::OpenDictionary();
    }
};

// The one installation of the program, made by the first call with the built language file's path.
inline Installation& Install(const std::string& language_file = {}) {
    static Installation install(language_file);
    return install;
}

}  // namespace dovo::shared::bench
