#pragma once
// Environment helpers of the exporters, over the platform layer. Paths use '/' natively and accept '\' too; a ':'
// is a separator only in a drive prefix (a letter and ':' at the start of a path), as Linux allows ':' in names.
// Short forms and lower-case forms are identity here: a real path keeps its own spelling. The registry, folder and
// path helpers live in the platform layer (every program reaches them there); the kit keeps their names.
#include <string>

#include "dovo/win/folders.hpp"
#include "dovo/win/paths.hpp"
#include "dovo/win/registry.hpp"

namespace dovo::exportkit {

// Trimmed text with a trailing separator ('/'), unless blank (then empty). A trailing '\' becomes '/'.
using dovo::win::AddBackslash;
// True when the path names an existing folder (matched ignoring case).
using dovo::win::FolderExists;
// Splits at the last separator into folder (with its trailing separator) and file.
using dovo::win::SplitPath;
// The root keys of the registry store, and one value as text.
using dovo::win::ReadRegistryValue;
using dovo::win::RegistryRoot;
// The user's suite folder, the on-disk form of a folder, the "Windows folder".
using dovo::win::GetShortPath;
using dovo::win::GetUserSuiteFolder;
using dovo::win::GetWindowsFolder;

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
