// Replays inputs through a fuzz target without fuzzing: every file named on the command line, and every file below
// every folder named there, is handed once to LLVMFuzzerTestOneInput, in name order. CI runs each target over the
// seed corpora and the regression inputs this way, so a fault once fixed stays fixed; any compiler builds it.
// --max-len=N leaves out (and names) the inputs longer than N bytes, for a target that cannot take them in seconds.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size);
extern "C" __attribute__((weak)) int LLVMFuzzerInitialize(int* argc, char*** argv);

namespace {

void Collect(const std::filesystem::path& path, std::vector<std::filesystem::path>& files) {
    std::error_code ec;
    if (std::filesystem::is_regular_file(path, ec)) {
        files.push_back(path);
        return;
    }
    if (!std::filesystem::is_directory(path, ec)) {
        std::fprintf(stderr, "replay: %s is neither a file nor a folder\n", path.c_str());
        std::exit(2);
    }
    for (auto it = std::filesystem::recursive_directory_iterator(path, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
        if (it->is_regular_file(ec)) files.push_back(it->path());
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (LLVMFuzzerInitialize != nullptr) LLVMFuzzerInitialize(&argc, &argv);
    std::vector<std::filesystem::path> files;
    std::uintmax_t max_len = UINTMAX_MAX;
    const std::string max_len_flag = "--max-len=";
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg.rfind(max_len_flag, 0) == 0) {
            max_len = std::stoull(arg.substr(max_len_flag.size()));
        } else {
            Collect(arg, files);
        }
    }
    std::sort(files.begin(), files.end());
    std::size_t replayed = 0;
    for (const auto& file : files) {
        std::error_code ec;
        if (std::filesystem::file_size(file, ec) > max_len) {
            std::printf("%s: longer than %ju bytes, left out\n", file.c_str(), max_len);
            continue;
        }
        ++replayed;
        // The name goes out first, so a crash shows which input caused it.
        std::printf("%s\n", file.c_str());
        std::fflush(stdout);
        std::ifstream in(file, std::ios::binary);
        const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    }
    std::printf("replayed %zu inputs\n", replayed);
    return 0;
}
