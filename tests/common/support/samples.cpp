#include "samples.hpp"

namespace dovo::test_support {

std::filesystem::path SampleInstall() { return DOVO_SAMPLE_INSTALL_DIR; }

std::filesystem::path SampleTutor() { return SampleInstall() / "Tutor"; }

}  // namespace dovo::test_support
