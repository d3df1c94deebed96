#pragma once
// Environment helpers of the exporters, over the platform layer. Paths use '/' natively and accept '\' too; a ':'
// is a separator only in a drive prefix (a letter and ':' at the start of a path), as Linux allows ':' in names.
// Short forms and lower-case forms are identity here: a real path keeps its own spelling.
#include <cstdint>
#include <string>

#include "dovo/win/paths.hpp"

namespace dovo::exportkit {

// Trimmed text with a trailing separator ('/'), unless blank (then empty). A trailing '\' becomes '/'.
using dovo::win::AddBackslash;
// True when the path names an existing folder (matched ignoring case).
using dovo::win::FolderExists;

// Splits at the last separator ('\' or '/', or the ':' of a drive prefix). The separator belongs to neither part;
// folder = AddBackslash(what comes before it). No separator: empty folder, the whole path as file.
void SplitPath(const std::string& path, std::string& folder, std::string& file);

// The root keys of the registry store.
enum class RegistryRoot : uint32_t {
    ClassesRoot = 0x80000000u,
    CurrentUser = 0x80000001u,
    LocalMachine = 0x80000002u,
    Users = 0x80000003u,
};

// One registry value as text. False with an empty result when the key or value is missing or the value is blank;
// the store keeps every value as text, so a number comes back as its decimal text.
bool ReadRegistryValue(RegistryRoot root, const std::string& sub_key, const std::string& value_name,
                       std::string& result);

// The user's suite folder: AppData & "dovo pack/", created when missing (a failure to create is ignored). Empty
// text when it does not exist afterwards. Without an AppData value the folder is relative to the current folder.
std::string GetUserSuiteFolder();

// The form of a folder path the programs hold: the existing path as it is spelled on disk, with a trailing '/'.
// Empty stays empty; a path that does not exist gives an empty text.
std::string GetShortPath(const std::string& path);

// The "Windows folder" with a trailing '/'.
std::string GetWindowsFolder();

// Where both exporters keep the suite's exchange file: the Windows folder when "dvExt.ini" exists there (matched
// ignoring case), otherwise the user's suite folder; the file name "dvext.ini".
std::string ExchangeFilePath();

// A file name from a folder listing as program text (Windows-1252): names on disk are normally UTF-8 and are
// converted; a name that is not valid UTF-8 is taken as Windows-1252 bytes already.
std::string FileNameToText(const std::string& name);
// The same name as UTF-8 for the edges that show or write it whole (a label, a picture's name): a UTF-8 name as it
// is, with every character; any other name read as Windows-1252.
std::string FileNameToUtf8(const std::string& name);

}  // namespace dovo::exportkit
