#pragma once
// What the module's sources share and callers need not see.
#include <sys/types.h>

#include <cstdint>
#include <filesystem>
#include <string>

#include "dovo/shared/module.hpp"

namespace dovo::shared::detail {

// The status a program ends with when it cannot start.
inline constexpr int kStartFailedStatus = 1;

// dvsetup.ini and dvsetup.duf of a folder (ending with '/'), and of the program folder.
inline std::string SetupFileIn(const std::string& folder) { return folder + "dvsetup.ini"; }
inline std::string InstallFileIn(const std::string& folder) { return folder + "dvsetup.duf"; }
inline std::string SuiteSettingsFile() { return SetupFileIn(Shared().folders.ProgramFolder); }

// The value a form's Byte or Integer takes from a number read from a file: rounded half to even, and an overflow
// (SuiteError 6) when it does not fit, before anything else uses it.
uint8_t ToByte(double value);
int16_t ToInteger(double value);

// The dictionary settings from one file's [Dictionary] section (language file, its folder, the three failure
// texts, the phrase language). With skip_failed_statements a setting whose value cannot be taken (a phrase
// language beyond a byte) keeps the value it had and the others are still read; otherwise the error goes on.
void ReadDictionarySettings(const std::string& source, bool skip_failed_statements);

// A probe file the module writes to test a folder. It is made exclusively (never over a file that is there
// already) and removed when the probe goes, on every path; Remove() removes it at once and reports a failure.
class ProbeFile {
public:
    ProbeFile() = default;
    ~ProbeFile();
    ProbeFile(const ProbeFile&) = delete;
    ProbeFile& operator=(const ProbeFile&) = delete;

    // Makes the file with one line (CR LF after it). SuiteError when it cannot be made or written: 75 for a name
    // in use or no access, 76 for a folder that is not there.
    void Create(const std::string& path, const std::string& line);
    // SuiteError when the file cannot be removed.
    void Remove();
    // Removes the file, quietly: for the way out after another error.
    void Discard();

private:
    std::filesystem::path made_;  // the file made, known by its device and inode
    dev_t device_ = 0;
    ino_t inode_ = 0;
};

}  // namespace dovo::shared::detail
