// The session files of the tutor folder (conwpp.dul, connect.dul, cwpp.dul) as any bytes: the readers never read
// outside a record and take a damaged count as given, and what the writers leave behind holds no more entries than
// its count, conwpp.dul and connect.dul no more than 100. The scratch-file list as any bytes deletes nothing outside
// the session's folders.
#include <filesystem>
#include <string>

#include "dovo/shared/module.hpp"
#include "dovo/shared/users.hpp"
#include "dovo/win/error.hpp"
#include "fuzz_support.hpp"

namespace {

// The count of a record file as the readers take it: none in a file shorter than its record 1.
int CountOf(const std::string& bytes, std::size_t record_length) {
    if (bytes.size() < record_length) {
        return 0;
    }
    const auto count = static_cast<int16_t>(
        static_cast<uint16_t>(static_cast<unsigned char>(bytes[0]) | (static_cast<unsigned char>(bytes[1]) << 8)));
    return count < 0 ? 0 : count;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    dovo::fuzz::InstallQuietHost();
    dovo::fuzz::InputSplitter in(data, size);
    const int which = in.Byte() % 4;
    const std::string bytes(in.Rest());
    const std::string tutor = dovo::fuzz::ScratchFolder() + "session/";
    std::filesystem::remove_all(tutor);
    std::filesystem::create_directories(tutor);

    dovo::shared::ResetSharedModule();
    dovo::shared::SharedModule& m = dovo::shared::Shared();
    m.folders.TutorFolder = tutor;
    m.folders.TempFolder = tutor;
    m.user.UserCode = "abc";
    m.user.UserName = "Fuzz";

    const char* const names[] = {"conwpp.dul", "connect.dul", "cwpp.dul", "TempList.abc"};
    const std::string file = tutor + names[which];
    dovo::fuzz::WriteScratch("session/" + std::string(names[which]), bytes);
    try {
        switch (which) {
        case 0: {
            dovo::shared::IsUserConnected("abc");
            dovo::shared::GetConnectedCount();
            dovo::shared::RemoveConnectedUser("abc");
            const std::string after = dovo::fuzz::ReadWhole(file);
            if (CountOf(bytes, dovo::shared::kConnectedUserRecordLength) > 0) {
                DOVO_FUZZ_CHECK(CountOf(after, dovo::shared::kConnectedUserRecordLength) <=
                                    dovo::shared::kMaxConnectedEntries,
                                "conwpp.dul: at most 100");
                DOVO_FUZZ_CHECK(!dovo::shared::IsUserConnected("abc"), "conwpp.dul: the code removed");
            }
            break;
        }
        case 1: {
            dovo::shared::EndSession();
            const std::string after = dovo::fuzz::ReadWhole(file);
            DOVO_FUZZ_CHECK(CountOf(after, dovo::shared::kConnectedUserRecordLength) <=
                                dovo::shared::kMaxConnectedEntries,
                            "connect.dul: at most 100");
            DOVO_FUZZ_CHECK(after.size() >= 101 * dovo::shared::kConnectedUserRecordLength,
                            "connect.dul: 101 records after a session ends");
            break;
        }
        case 3: {
            // A file beside the tutor folder that any list may name: it stays.
            const std::string outside = dovo::fuzz::WriteScratch("outside.txt", "keep");
            dovo::shared::CleanTempFiles();
            DOVO_FUZZ_CHECK(dovo::fuzz::ReadWhole(outside) == "keep", "nothing outside the session's folders goes");
            break;
        }
        default: {
            std::string who;
            dovo::shared::FindOpenFile("/loads/a.dlf", who);
            dovo::shared::RemoveOpenFile("/loads/a.dlf");
            DOVO_FUZZ_CHECK(!dovo::shared::FindOpenFile("/loads/a.dlf", who) ||
                                CountOf(bytes, dovo::shared::kOpenFileRecordLength) == 0,
                            "cwpp.dul: the path removed");
            break;
        }
        }
    } catch (const dovo::win::SuiteError&) {
        // a file error goes to the caller
    }
    return 0;
}
