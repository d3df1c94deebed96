#include "dovo/pallet_file/entry.hpp"

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <limits>

#include "dovo/pallet_file/codec.hpp"
#include "dovo/pallet_file/format.hpp"
#include "dovo/pallet_file/share.hpp"
#include "dovo/win/error.hpp"
#include "dovo/win/paths.hpp"

namespace fs = std::filesystem;

namespace dovo::pallet_file {
namespace {

constexpr char kDamageFolder[] = "corrupt";

// A header measure as a single-precision value; a value beyond that range is an overflow, as the suite's reader
// raises it (the exporter's failure handler then ends the run with error 6).
float Single(double value) {
    if (!std::isfinite(value) || std::fabs(value) > std::numeric_limits<float>::max())
        throw win::SuiteError(win::kOverflow, win::ErrorDescription(win::kOverflow));
    return static_cast<float>(value);
}

// The kind as a 16-bit integer; a number beyond that range is an overflow.
int16_t Kind16(std::string_view line1) {
    const double kind = RoundHalfEven(ReadNumberField(Columns(line1, 2, 5)));
    if (kind < std::numeric_limits<int16_t>::min() || kind > std::numeric_limits<int16_t>::max())
        throw win::SuiteError(win::kOverflow, win::ErrorDescription(win::kOverflow));
    return static_cast<int16_t>(kind);
}

// The first three lines of the bytes (the header reader looks no further).
std::string_view FirstLines(std::string_view bytes, int count) {
    std::size_t pos = 0;
    for (int i = 0; i < count; ++i) {
        std::size_t lf = bytes.find('\n', pos);
        if (lf == std::string_view::npos) return bytes;
        pos = lf + 1;
    }
    return bytes.substr(0, pos);
}

// The entry of a folder named `name`, matched ignoring case (exact spelling first).
std::optional<fs::path> FindInFolder(const fs::path& folder, std::string_view name) {
    return win::ResolvePath((folder / std::string(name)).string());
}

// The folder as a path: '\' accepted, an empty folder is the current one; matched ignoring case when it exists.
fs::path FolderPath(const std::string& folder) {
    std::string native = win::ToNativeSeparators(folder);
    if (native.empty()) native = ".";
    fs::path p(native);
    if (auto resolved = win::ResolvePath(p.string())) return *resolved;
    return p;
}

}  // namespace

bool IsBarePalletName(std::string_view name) {
    if (name.empty() || name == "." || name == "..") return false;
    if (name.find_first_of(std::string_view("/\\\0", 3)) != std::string_view::npos) return false;
    if (name.size() >= 2 && name[1] == ':' &&
        ((name[0] >= 'A' && name[0] <= 'Z') || (name[0] >= 'a' && name[0] <= 'z')))
        return false;
    return true;
}

std::optional<std::string> PalletFilePath(const std::string& pallet_folder, std::string_view name) {
    if (!IsBarePalletName(name)) return std::nullopt;
    fs::path folder = FolderPath(pallet_folder);
    if (auto found = FindInFolder(folder, name)) return found->string();
    return (folder / std::string(name)).string();
}

void ReadPA4HeaderBytes(PalletEntry& entry, std::string_view bytes) {
    const std::string_view head = FirstLines(bytes, 3);
    PalletHeader h = DecodeHeader(head);
    entry.Kind = Kind16(head.substr(0, head.find('\n')));
    entry.Description = h.description.empty() ? std::string(" ") : h.description;
    entry.Units = h.units_digit == kUnitsMetric ? kUnitsLetterMetric : kUnitsLetterEnglish;
    entry.Length = Single(h.length);
    entry.Width = Single(h.width);
    entry.Height = Single(h.height);
    entry.Weight = Single(h.weight);
    const int k = std::abs(h.kind);
    entry.MaxHeight = (k == kKindTruckHeader || k == kKindTruck) ? Single(h.load_space_height.value_or(0)) : 0.0f;
}

void ReadPA4Header(PalletEntry& entry, const std::string& pallet_folder) {
    if (!IsBarePalletName(entry.Name))
        throw win::SuiteError(win::kInvalidArgument, "Invalid procedure call or argument: '" + entry.Name +
                                                         "' is not a file name of the pallet folder");
    // Only the first three lines are used: the rest of the file (its board table) is never read. The name as the
    // folder spells it (as a scan of the folder gives it) is opened at once, without looking it up first.
    std::error_code ec;
    const std::string folder = win::ToNativeSeparators(pallet_folder);
    const std::string joined = folder.empty() ? entry.Name : folder + (folder.back() == '/' ? "" : "/") + entry.Name;
    if (auto bytes = ReadPalletFileHead(joined, 3, ec)) {
        ReadPA4HeaderBytes(entry, *bytes);
        return;
    }
    // Not there as spelled: matched ignoring case, and a failure told with the path that was tried.
    const auto path = PalletFilePath(pallet_folder, entry.Name);
    auto bytes = ReadPalletFileHead(*path, 3, ec);
    if (!bytes) win::ThrowFrom(ec, *path);
    ReadPA4HeaderBytes(entry, *bytes);
}

bool QuarantinePA4(const PalletEntry& entry, const std::string& pallet_folder) {
    if (entry.Length != 0 && entry.Width != 0) return true;
    if (!IsBarePalletName(entry.Name)) return false;
    std::error_code ec;
    const fs::path folder = FolderPath(pallet_folder);
    auto source = FindInFolder(folder, entry.Name);
    if (!source || !fs::is_regular_file(fs::symlink_status(*source, ec))) return false;
    // The damage folder must already be there, a real folder inside the pallet folder; it is never created.
    auto damage = FindInFolder(folder, kDamageFolder);
    if (!damage || !fs::is_directory(fs::symlink_status(*damage, ec))) return false;
    fs::path target = FindInFolder(*damage, entry.Name).value_or(*damage / entry.Name);
    if (fs::exists(fs::symlink_status(target, ec)) && !fs::is_regular_file(fs::symlink_status(target, ec)))
        return false;
    auto bytes = win::ReadFileBytes(source->string(), ec);
    if (!bytes || !win::WriteFileAtomic(target.string(), *bytes)) return false;
    win::DeleteFileNoCase(source->string());
    return false;
}

}  // namespace dovo::pallet_file
