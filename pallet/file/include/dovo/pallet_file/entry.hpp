#pragma once
// The pallet entry that a pallet file's first three lines fill, and the small routines of the pallet folder.
// Safety: every routine here that turns a name into a path accepts only a bare file name (no folder part, no drive,
// not "." or "..") and resolves it inside the given pallet folder; anything else is refused.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace dovo::pallet_file {

struct PalletEntry {
    int16_t Kind = 0;         // pallet kind from line 1; 0 for pseudo entries
    std::string Name;         // the .pa4 file name with its extension, or a pseudo name
    std::string Description;  // line 2 columns 2-26 without trailing blanks; one blank when the field is all blank
    std::string Units;        // "M" (mm, kg) or "E" (in, lb)
    float Length = 0, Width = 0, Height = 0, Weight = 0;
    float MaxHeight = 0;    // line 3 columns 47-56, for kinds 4 and 6 (and -4, -6) only, else 0
    int16_t SolidDeck = 0;  // nothing sets it
};

// The path of a bare file name inside the pallet folder ('\' or '/' as separators, the folder may lack its trailing
// separator). An existing file is matched ignoring case; otherwise the name as given. std::nullopt when the name is
// not a bare file name.
std::optional<std::string> PalletFilePath(const std::string& pallet_folder, std::string_view name);
// True for a bare file name: not empty, not "." or "..", no '/', '\', NUL, and no drive prefix.
bool IsBarePalletName(std::string_view name);

// Fills Kind, Description, Units, Length, Width, Height, Weight and MaxHeight from the first three lines of the bytes
// of a pallet file; leaves Name and SolidDeck. Lines are found by their line ends (CR LF or LF), so an LF file reads
// exactly as its CR LF form. Fields that the bytes do not reach read as 0 (Units "E", Description one blank).
void ReadPA4HeaderBytes(PalletEntry& entry, std::string_view bytes);
// The same for the file entry.Name in the pallet folder. A name that is not bare throws SuiteError 5; a missing or
// unreadable file throws SuiteError (53 not found, 75 access). Opens for reading only.
void ReadPA4Header(PalletEntry& entry, const std::string& pallet_folder);

// True when the entry's Length and Width are both non-zero. Otherwise false, and the file entry.Name is copied into
// the folder "corrupt" below the pallet folder (replacing a file of that name there) and deleted from the pallet
// folder only after a good copy. A missing damage folder, a name that is not bare, a file that is not a regular file
// or any failure leaves the file where it is; nothing is reported and the damage folder is never created.
bool QuarantinePA4(const PalletEntry& entry, const std::string& pallet_folder);

}  // namespace dovo::pallet_file
