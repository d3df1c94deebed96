#pragma once
// Shared pieces of the fuzz targets: a scratch folder for readers that take a path, a check that stops the run with
// a message when an oracle finds two sides that disagree, and a host that answers every message box at once.
//
// A target is one function, LLVMFuzzerTestOneInput. Built with clang and -fsanitize=fuzzer it is a libFuzzer
// program (./dev fuzz); built by any compiler with replay_main.cpp it is an ordinary program that feeds it each file
// it is given (the CI replay).
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace dovo::fuzz {

// A folder of this process under the temp folder (TMPDIR), made on first use and removed at a normal exit; ends in
// '/'.
const std::string& ScratchFolder();

// Writes the bytes to the scratch folder under the name (plain write: these files hold no one's work) and gives the
// path.
std::string WriteScratch(const std::string& name, std::string_view bytes);

// The whole file, or an empty text when it cannot be read.
std::string ReadWhole(const std::string& path);

// A settings file of the load editor in the scratch folder, made once per process: the sample installation's
// dvsetup.ini (its colours and grid) with the pallet folder and the nested-load folder pointing at copies of the
// sample pallets and loads, so the pallet-file reader and the nested loads take part. Gives its path.
const std::string& EditorSettingsFile();

// Installs, once per process, a host that answers every message box with its first button and writes nothing, so
// readers that tell a person about bad input run without waiting.
void InstallQuietHost();

// Prints the message and aborts, so libFuzzer keeps the input as a finding and the replay fails.
[[noreturn]] void Fail(const char* file, int line, const std::string& what);

// Splits the input into small numbers and the rest, for targets that need a few parameters beside their bytes.
class InputSplitter {
public:
    InputSplitter(const uint8_t* data, std::size_t size) : data_(data), size_(size) {}
    // The next byte, or 0 when the input is used up.
    uint8_t Byte();
    // The next two bytes as a little-endian number.
    uint16_t Word();
    // The next eight bytes as a double (any bit pattern, NaN and infinities included).
    double Double();
    // Everything not taken yet.
    std::string_view Rest() const;

private:
    const uint8_t* data_;
    std::size_t size_;
    std::size_t at_ = 0;
};

}  // namespace dovo::fuzz

#define DOVO_FUZZ_CHECK(condition, what)                                                                               \
    do {                                                                                                               \
        if (!(condition)) ::dovo::fuzz::Fail(__FILE__, __LINE__, std::string(what));                                   \
    } while (false)
