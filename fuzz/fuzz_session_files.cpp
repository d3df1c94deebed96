// The session files of the tutor folder over any bytes (conwpp.dul, connect.dul and cwpp.dul alike): every reader
// runs without harm, no routine writes past record 101 of the user lists, a removed code or path is gone afterwards,
// and a full list refuses a new entry with SuiteError 9 and nothing else.
#include <filesystem>
#include <string>

#include "dovo/shared/module.hpp"
#include "dovo/shared/users.hpp"
#include "dovo/win/error.hpp"
#include "fuzz_support.hpp"

namespace fs = std::filesystem;
namespace shared = dovo::shared;

namespace {

std::uintmax_t SizeOf(const std::string& path) {
    std::error_code ec;
    const std::uintmax_t size = fs::file_size(path, ec);
    return ec ? 0 : size;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    dovo::fuzz::InstallQuietHost();
    const std::string tutor = dovo::fuzz::ScratchFolder() + "tutor/";
    fs::create_directories(tutor);
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    shared::ResetSharedModule();
    shared::SharedModule& m = shared::Shared();
    m.folders.TutorFolder = tutor;
    m.folders.TempFolder = tutor;
    m.user.UserCode = "abc";
    m.user.UserName = "Fuzz";
    m.user.UserSettingsFile = tutor + "dvoabc.ini";

    for (const char* name : {"conwpp.dul", "connect.dul", "cwpp.dul"}) {
        dovo::fuzz::WriteScratch(std::string("tutor/") + name, bytes);
    }
    const std::uintmax_t user_list_limit = std::max<std::uintmax_t>(size, 101 * shared::kConnectedUserRecordLength);

    std::string who;
    (void)shared::GetConnectedCount();
    (void)shared::FindOpenFile("/data/a.dlf", who);
    if (shared::IsUserConnected("abc")) {
        shared::RemoveConnectedUser("abc");
        if (shared::IsUserConnected("abc")) dovo::fuzz::Fail(__FILE__, __LINE__, "a removed code is still there");
    }
    try {
        shared::AddConnectedUser("xyz");
    } catch (const dovo::win::SuiteError& e) {
        if (e.number != dovo::win::kSubscriptOutOfRange) throw;
    }
    if (SizeOf(tutor + "conwpp.dul") > user_list_limit) {
        dovo::fuzz::Fail(__FILE__, __LINE__, "conwpp.dul grew past record 101");
    }
    shared::RemoveOpenFile("/data/a.dlf");
    if (shared::FindOpenFile("/data/a.dlf", who)) dovo::fuzz::Fail(__FILE__, __LINE__, "a removed path is still there");
    shared::EndSession();
    if (SizeOf(tutor + "connect.dul") > user_list_limit) {
        dovo::fuzz::Fail(__FILE__, __LINE__, "connect.dul grew past record 101");
    }
    return 0;
}
