// The start of an installation over any bytes as its settings file dvsetup.ini and installation file dvsetup.duf:
// SetupInstallPaths and OpenDictionary either set the folders and open the dictionary, or show their box and end
// the program, or send a SuiteError to the caller; nothing else escapes and nothing crashes.
//
// The start makes folders and writes its settings file where the settings point. So that no input reaches outside
// the fuzzer's own folder, every separator of the input becomes '_': what the settings name is then relative to the
// program folder, and ".." climbs at most two folders (one for the program folder, one for a value read after the
// start has made the program folder current), which the harness keeps inside a tree of its own.
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "dovo/lang/language_file.hpp"
#include "dovo/shared/helpers.hpp"
#include "dovo/shared/install.hpp"
#include "dovo/shared/module.hpp"
#include "dovo/ui/hooks.hpp"
#include "dovo/win/error.hpp"
#include "fuzz_support.hpp"
#include "recording_host.hpp"

namespace fs = std::filesystem;

namespace {

// Where the installations are made: in memory (/dev/shm) where the machine has it, since the start syncs every
// file it writes and a disk would make each input slow; else in the scratch folder. Removed at a normal exit.
class InstallRoot {
public:
    InstallRoot() {
        std::string pattern = "/dev/shm/dovo_fuzz_install_XXXXXX";
        if (::access("/dev/shm", W_OK) == 0 && ::mkdtemp(pattern.data()) != nullptr) {
            path_ = pattern + "/";
            owned_ = true;
        } else {
            path_ = dovo::fuzz::ScratchFolder() + "install_root/";
        }
    }
    ~InstallRoot() {
        if (owned_) {
            std::error_code ec;
            fs::remove_all(path_, ec);
        }
    }
    const std::string& Path() const { return path_; }

private:
    std::string path_;
    bool owned_ = false;
};

// The installation lies four folders below the root, so ".." twice stays inside it.
std::string Root() {
    static const InstallRoot root;
    return root.Path() + "tree/";
}
std::string Home() { return Root() + "a/b/c/install/"; }
std::string Windows() { return Root() + "windows/"; }
std::string UserHome() { return Root() + "home/"; }

void WriteFile(const std::string& path, std::string_view bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) dovo::fuzz::Fail(__FILE__, __LINE__, "cannot write " + path);
}

std::string WithoutSeparators(std::string_view bytes) {
    std::string text(bytes);
    for (char& c : text) {
        if (c == '/' || c == '\\') c = '_';
    }
    return text;
}

// The folder the program was started in: libFuzzer's corpus and artifact paths may be relative to it.
fs::path& StartFolder() {
    static fs::path folder = fs::current_path();
    return folder;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    StartFolder();
    setenv("DOVO_HOME", Home().c_str(), 1);
    setenv("DOVO_WINDIR", Windows().c_str(), 1);
    setenv("DOVO_REGISTRY", (Windows() + "registry.ini").c_str(), 1);
    setenv("HOME", UserHome().c_str(), 1);
    setenv("XDG_CONFIG_HOME", (UserHome() + ".config").c_str(), 1);
    setenv("XDG_DATA_HOME", (UserHome() + ".local/share").c_str(), 1);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    dovo::fuzz::InputSplitter input(data, size);
    const std::size_t settings_size = input.Word();
    const std::string_view rest = input.Rest();
    const std::string settings = WithoutSeparators(rest.substr(0, std::min(settings_size, rest.size())));
    const std::string install = WithoutSeparators(rest.substr(std::min(settings_size, rest.size())));

    std::error_code ec;
    fs::remove_all(Root(), ec);
    fs::create_directories(Home() + "Tutor");
    fs::create_directories(Windows());
    fs::create_directories(UserHome());
    WriteFile(Home() + "dvsetup.ini", settings);
    WriteFile(Home() + "dvsetup.duf", install);
    WriteFile(Home() + "Tutor/DVLANG1.LAN", dovo::lang::BuildLanguageFile({{48, "Dovo pack"}}));
    if (::chdir(Home().c_str()) != 0) dovo::fuzz::Fail(__FILE__, __LINE__, "cannot enter the installation");

    dovo::ui::RecordingHost host;  // answers every box at once; the end of the program is an exception
    const dovo::ui::ScopedHost scope(host);
    dovo::shared::ResetSharedModule();
    try {
        dovo::shared::SetupInstallPaths();
        dovo::shared::OpenDictionary();
        DOVO_FUZZ_CHECK(!dovo::shared::Shared().folders.ProgramFolder.empty(), "a start sets the program folder");
    } catch (const dovo::ui::EndProgramRequested& end) {
        DOVO_FUZZ_CHECK(end.exit_code == 1, "a start that cannot go on ends with status 1");
        DOVO_FUZZ_CHECK(!host.MessageTexts().empty(), "a start that cannot go on says why");
    } catch (const dovo::win::SuiteError& e) {
        DOVO_FUZZ_CHECK(e.number != 0 && !e.description.empty(), "an error to the caller has a number and a text");
    }
    if (::chdir(StartFolder().c_str()) != 0) dovo::fuzz::Fail(__FILE__, __LINE__, "cannot go back");
    // Nothing was made beside the installation's tree.
    for (const auto& entry : fs::directory_iterator(Root())) {
        const std::string name = entry.path().filename().string();
        DOVO_FUZZ_CHECK(name == "a" || name == "windows" || name == "home", "the start stays inside its folders");
    }
    return 0;
}
