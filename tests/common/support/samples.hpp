#pragma once
// Where the bundled sample installation of the source tree lies, for the tests and benchmarks that read it.
#include <filesystem>

namespace dovo::test_support {

// samples/install: the program folder of the sample installation (dvsetup.ini, Tutor/, Loads/ ...).
std::filesystem::path SampleInstall();
// samples/install/Tutor: the sample pallet files and user settings.
std::filesystem::path SampleTutor();

}  // namespace dovo::test_support
