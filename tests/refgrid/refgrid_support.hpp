#pragma once
// Helpers for the RefGrid tests: an installation made from the bundled sample, and expected files.
#include <filesystem>
#include <string>

#include "run_program.hpp"
#include "samples.hpp"
#include "temp_install.hpp"

namespace dovo::refgrid::test {

// Copies the sample installation into the program folder of a temporary installation, with its own folders in
// dvsetup.ini, and gives the Windows folder an exchange file as the suite's main program leaves it.
inline void CopySampleInstall(dovo::test_support::TempInstall& install) {
    using dovo::test_support::ReadAll;
    using dovo::test_support::ReplaceAll;
    using dovo::test_support::WriteAll;
    namespace fs = std::filesystem;
    fs::copy(dovo::test_support::SampleInstall(), install.Home(),
             fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    const fs::path setup = install.Home() / "dvsetup.ini";
    WriteAll(setup, ReplaceAll(ReadAll(setup), "@INSTALL@", install.Home().string()));
    WriteAll(install.WinDir() / "dvExt.ini", "[general]\r\nActiveConnection=1\r\n");
}

// An expected file of tests/data/refgrid with "@HOME@" standing for the program folder.
inline std::string Expected(const std::string& name, const std::string& home = {}) {
    return dovo::test_support::ReplaceAll(
        dovo::test_support::ReadAll(std::filesystem::path(DOVO_TEST_DATA_DIR) / "refgrid" / name), "@HOME@", home);
}

}  // namespace dovo::refgrid::test
