// The suite command line as any bytes, on a scratch installation: a refused line ends through the hook, a bad
// number is a SuiteError, and an accepted one never makes a folder outside the installation (the user code holds no
// separator and no dot).
#include <filesystem>
#include <string>

#include "dovo/shared/command_line.hpp"
#include "dovo/shared/module.hpp"
#include "dovo/ui/hooks.hpp"
#include "dovo/win/error.hpp"
#include "fuzz_support.hpp"
#include "recording_host.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    dovo::fuzz::InputSplitter in(data, size);
    const std::string text(in.Rest());
    const std::string root = dovo::fuzz::ScratchFolder() + "suite/";
    std::filesystem::remove_all(root);
    std::filesystem::create_directories(root + "Tutor");

    dovo::ui::RecordingHost host;  // its end of the program is a throw
    const dovo::ui::ScopedHost scope(host);
    dovo::shared::ResetSharedModule();
    dovo::shared::SharedModule& m = dovo::shared::Shared();
    m.folders.ProgramFolder = root;
    m.folders.TutorFolder = root + "Tutor/";
    m.folders.MasterDbFolder = root + "MasterDB/";
    m.folders.TempFolder = root + "temp/";
    m.folders.DisplayPalletFolders.shared = root + "MasterDB/DisplayPallet/shared/";
    try {
        dovo::shared::ParseSuiteCommandLine(text);
        const std::string& code = m.user.UserCode;
        DOVO_FUZZ_CHECK(code.size() == 3, "the user code has three characters");
        DOVO_FUZZ_CHECK(code.find_first_of("/\\.") == std::string::npos, "the user code stays inside its folders");
    } catch (const dovo::ui::EndProgramRequested&) {
    } catch (const dovo::win::SuiteError&) {}
    dovo::shared::ResetSharedModule();
    return 0;
}
