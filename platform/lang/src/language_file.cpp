#include "dovo/lang/language_file.hpp"

#include <fstream>
#include <vector>

#include "dovo/win/paths.hpp"

namespace dovo::lang {
namespace {

uint32_t ReadLe32(const unsigned char* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

void AppendLe32(std::string& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(char((v >> (8 * i)) & 0xFF));
}

std::ifstream OpenForRead(const std::string& path) {
    std::ifstream in;
    if (auto resolved = win::ResolvePath(path)) in.open(*resolved, std::ios::binary);
    return in;
}

}  // namespace

bool LanguageFile::Open(const std::string& path) {
    Close();
    std::ifstream in = OpenForRead(path);
    if (!in.is_open()) return false;
    std::vector<unsigned char> bytes(kIndexBytes);
    in.read(reinterpret_cast<char*>(bytes.data()), std::streamsize(bytes.size()));
    if (std::size_t(in.gcount()) != kIndexBytes) return false;  // shorter than its index
    for (int i = 0; i < kIndexEntries; ++i) index_[i] = ReadLe32(&bytes[std::size_t(i) * 4]);
    path_ = path;
    return true;
}

void LanguageFile::Close() {
    path_.clear();
    index_.fill(0);
}

uint32_t LanguageFile::IndexEntry(int i) const { return (i >= 0 && i < kIndexEntries) ? index_[std::size_t(i)] : 0; }

LookupResult LanguageFile::Find(int id) const {
    LookupResult result;
    if (id < 0 || id >= kTextCount) {
        result.status = LookupStatus::OutOfRange;
        return result;
    }
    if (!IsOpen()) return result;  // NotLoaded
    const uint32_t begin = index_[std::size_t(id) + 1];
    const uint32_t end = index_[std::size_t(id) + 2];
    if (begin == end) {
        result.status = LookupStatus::Absent;
        return result;
    }
    if (end < begin) {
        result.status = LookupStatus::BadOffsets;
        return result;
    }
    std::ifstream in = OpenForRead(path_);
    if (!in.is_open()) {
        result.status = LookupStatus::CannotOpen;
        return result;
    }
    // Never read past the end of the file, whatever the index claims.
    in.seekg(0, std::ios::end);
    const std::streamoff file_size = in.tellg();
    if (file_size < 0 || std::streamoff(end) > file_size) {
        result.status = LookupStatus::BadOffsets;
        return result;
    }
    std::string record(end - begin, '\0');
    in.seekg(std::streamoff(begin));
    in.read(record.data(), std::streamsize(record.size()));
    if (std::size_t(in.gcount()) != record.size()) {
        result.status = LookupStatus::BadOffsets;
        return result;
    }
    const std::size_t first_end = record.find('\0');
    if (first_end == std::string::npos) {
        result.status = LookupStatus::Unterminated;
        return result;
    }
    const std::size_t second_end = record.find('\0', first_end + 1);
    if (second_end == std::string::npos) {
        result.status = LookupStatus::Unterminated;
        return result;
    }
    result.text = record.substr(first_end + 1, second_end - first_end - 1);
    result.status = result.text.empty() ? LookupStatus::Empty : LookupStatus::Found;
    return result;
}

std::string BuildLanguageFile(const std::map<int, std::string>& texts) {
    std::string body;
    std::vector<uint32_t> index(kIndexEntries, 0);
    index[0] = uint32_t(kIndexBytes);
    for (int n = 0; n < kTextCount; ++n) {
        index[std::size_t(n) + 1] = uint32_t(kIndexBytes + body.size());
        auto it = texts.find(n);
        if (it == texts.end()) continue;
        body += std::to_string(n);
        body.push_back('\0');
        body += it->second;
        body.push_back('\0');
    }
    index[kIndexEntries - 1] = uint32_t(kIndexBytes + body.size());
    std::string out;
    out.reserve(kIndexBytes + body.size());
    for (uint32_t v : index) AppendLe32(out, v);
    out += body;
    return out;
}

}  // namespace dovo::lang
