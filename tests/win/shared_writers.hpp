#pragma once
// What the tests of files that several processes and users share have in common: the keys each writer process
// writes, and a write in place cut off as a crash would leave it.
#include <sys/resource.h>

#include <csignal>
#include <filesystem>
#include <string>

#include "dovo/win/paths.hpp"
#include "processes.hpp"
#include "scratch.hpp"

namespace dovo::test_support {

// The key and value writer process `process` writes as its `n`th.
inline std::string KeyOf(int process, int n) { return "p" + std::to_string(process) + "k" + std::to_string(n); }
inline std::string ValueOf(int process, int n) { return "value " + std::to_string(process * 1000 + n); }

// A write in place cut off as a crash would leave it: nobody writes root's file (one anyone may write, so it is
// written where it stands) and dies by the file size limit once the first 4 KiB of the new contents are in. The file
// is then half the new contents, its old ones in the backup beside it. False when nothing was cut off.
inline bool CutOffWriteInPlace(const std::filesystem::path& file) {
    const int status = RunAsNobody([&] {
        std::signal(SIGXFSZ, SIG_DFL);
        const rlimit small{4096, 4096};
        setrlimit(RLIMIT_FSIZE, &small);
        dovo::win::WriteFileAtomic(file.string(), "[S]\r\nk=" + std::string(64 * 1024, 'x') + "\r\n");
        return true;
    });
    return status < 0 && std::filesystem::exists(file.string() + ".dovopack-backup") && ReadAll(file).size() == 4096;
}

}  // namespace dovo::test_support
