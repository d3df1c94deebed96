#pragma once
// What the shared module's suites share: a temporary installation with the environment pointing into it, a host
// that records every box and answers from a script, a reset module state, the current folder, dictionary and kernel
// log put back, and a stub dictionary whose text n is "T<n>".
#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "dovo/gk/guards.hpp"
#include "dovo/lang/lang.hpp"
#include "dovo/lang/language_file.hpp"
#include "dovo/shared/module.hpp"
#include "dovo/ui/hooks.hpp"
#include "recording_host.hpp"
#include "scratch.hpp"
#include "temp_install.hpp"

namespace dovo::shared::test {

namespace fs = std::filesystem;
using dovo::test_support::ReadAll;
using dovo::test_support::WriteAll;
using dovo::ui::EndProgramRequested;
using dovo::ui::MsgAnswer;
using dovo::ui::RecordingHost;

class SharedTest : public ::testing::Test {
protected:
    SharedTest() {
        ResetSharedModule();
        Shared().program = ProgramInfo{"Test Program", "testprog", 2, 5, 17};
    }
    ~SharedTest() override {
        std::error_code ec;
        fs::current_path(cwd_, ec);
        ResetSharedModule();
    }

    // The program folder of the installation, with its trailing '/'.
    std::string Home() const { return install_.Home().string() + "/"; }
    std::string HomePath(const std::string& rel) const { return (install_.Home() / rel).string(); }
    std::string Put(const std::string& rel, const std::string& bytes) const {
        WriteAll(install_.Home() / rel, bytes);
        return HomePath(rel);
    }
    std::string Registry() const { return ReadAll(install_.Registry()); }

    // The suite's folders in the installation (program, Tutor, MasterDB, temp, Images and the shared display-pallet
    // folder), made on disk with the extra folders given.
    void UseSuiteFolders(std::initializer_list<const char*> extra_folders) {
        SuiteFolders& f = Shared().folders;
        f.ProgramFolder = Home();
        f.TutorFolder = Home() + "Tutor/";
        f.MasterDbFolder = Home() + "MasterDB/";
        f.TempFolder = Home() + "temp/";
        f.ImagesFolder = Home() + "Images/";
        f.DisplayPalletFolders.shared = Home() + "MasterDB/DisplayPallet/shared/";
        for (const char* folder : {"Tutor", "MasterDB", "temp", "Images"}) {
            fs::create_directories(install_.Home() / folder);
        }
        for (const char* folder : extra_folders) {
            fs::create_directories(install_.Home() / folder);
        }
    }

    // A language file whose text n is "T<n>" for the ids given, opened as the process's dictionary.
    void UseStubDictionary(const std::vector<int>& ids) {
        std::map<int, std::string> texts;
        for (int id : ids) {
            texts[id] = "T" + std::to_string(id);
        }
        const fs::path file = install_.Root() / "stub.lan";
        WriteAll(file, dovo::lang::BuildLanguageFile(texts));
        ASSERT_NE(dovo::lang::SetLangFile(file.string()), 0);
    }

    // The messages the host was shown, in order.
    std::vector<std::string> Messages() const { return host_.MessageTexts(); }
    int EndCode() const {
        for (const auto& call : host_.Calls()) {
            if (call.kind == RecordingHost::Call::End) {
                return call.exit_code;
            }
        }
        return -1;
    }

    fs::path cwd_ = fs::current_path();
    dovo::lang::ScopedLangFile lang_file_;  // the dictionary a test opens goes with it
    dovo::gk::ScopedLog kernel_log_;        // so does the kernel log a test starts
    dovo::test_support::TempInstall install_;
    RecordingHost host_;
    dovo::ui::ScopedHost scope_{host_};
};

}  // namespace dovo::shared::test

namespace dovo::shared::test {

// Runs `body` in a child process that may not write where file permissions forbid it: as the user nobody when
// this process is root (CI runs as root, for whom permission bits stop nothing). The child ends with status 0
// when body returns true, 1 when it returns false, 2 when it could not give up root. Use inside EXPECT_EXIT.
template <class Body>
[[noreturn]] void RunWithoutRoot(Body&& body) {
    if (geteuid() == 0) {
        const gid_t nobody_group = 65534;
        const uid_t nobody = 65534;
        if (setgroups(0, nullptr) != 0 || setresgid(nobody_group, nobody_group, nobody_group) != 0 ||
            setresuid(nobody, nobody, nobody) != 0) {
            _exit(2);
        }
    }
    _exit(body() ? 0 : 1);
}

// Lets every user into the installation's root folder (a temporary folder is the owner's alone), so a child
// without root can reach the folders below it.
inline void OpenRootFolderToAll(const dovo::test_support::InstallFolders& install) {
    chmod(install.Root().c_str(), 0755);
}

}  // namespace dovo::shared::test
