#pragma once
// The pallet catalogue: the module lists PalletList and TruckList as the list builders of dvPA4 fill them from the
// .pa4 files of the pallet folder or from the use-lists of the per-user settings file, the use-list readers and
// writers, and the size limits. The dvPA4 operations of the same names are thin calls into this.
//
// All builders share one core (BuildLists) driven by a table of what differs between them: the leading entries, the
// limits, the source, the keep rule and the closing entries. A builder fills local lists and puts them into the module
// state only when it has finished, so a failure (an unreadable file) leaves the lists as they were.
//
// Names that become paths: a use-list name, or a name taken from a kernel outer, is used only when it is a bare
// ".pa4" file name (no folder part, no drive); anything else is skipped. Use-list names are limited to
// kMaxUseListName characters for reading and writing alike: a longer stored name is skipped, a longer new one refused.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "dovo/pallet/module_state.hpp"

namespace dovo::pallet {

// ---- Screen hooks of the builders ------------------------------------------------------------------------------
// The mouse pointer values the builders set, and the "let pending window messages run" call of GetPalletsOnly.
// A hook left empty goes to the program's host hooks (dovo/ui/hooks.hpp), which do nothing until a program
// installs its host (the library links no widgets).
enum MousePointer : int16_t { kPointerDefault = 0, kPointerHourglass = 11 };
struct CatalogueHooks {  // "{}" on each: a caller names only the hooks it installs ({.set_pointer = ...})
    std::function<void(int16_t)> set_pointer{};
    std::function<void()> run_pending_messages{};
};
// The hooks in force; assign to install, assign {} to go back to doing nothing.
CatalogueHooks& CatalogueHost();

// Installs hooks for the lifetime of a scope (tests); the hooks in force before come back at its end.
class ScopedCatalogueHooks {
public:
    explicit ScopedCatalogueHooks(CatalogueHooks hooks);
    ~ScopedCatalogueHooks();
    ScopedCatalogueHooks(const ScopedCatalogueHooks&) = delete;
    ScopedCatalogueHooks& operator=(const ScopedCatalogueHooks&) = delete;

private:
    CatalogueHooks previous_;
};

// ---- Description ids of the pseudo entries ---------------------------------------------------------------------
inline constexpr int16_t kMsgNoPalletTop = 5808;  // "" at the top of the pallet list
inline constexpr int16_t kMsgListEnd = 1962;      // "" at the end of either list
inline constexpr int16_t kMsgNoPallet = 4522;     // "0"
inline constexpr int16_t kMsgBale = 7493;         // "BALE"
inline constexpr int16_t kMsgCustomSize = 5809;   // "123"

// A pseudo entry: all measures 0, Kind 0, Units the program's letter ("E" when ProgramUnits is 1, else "M"),
// Description GetMessageText(id).
PalletEntry PseudoEntry(const std::string& name, int16_t description_id);

// ---- Size limits (length only) ---------------------------------------------------------------------------------
struct SizeLimits {
    float metric = 0;
    float english = 0;
};
// GetMaxPalDims: 3278.6 / 129.0 in ListMode 12, 4000.0 / 150.0 otherwise.
SizeLimits MaxPalDims(int16_t list_mode);
// The fixed limits of the direct-list builders (names ending in DP).
inline constexpr SizeLimits kDirectListLimits{3276.8f, 129.0f};
// "M" entries need Length <= metric, "E" entries Length <= english; any other letter fails.
bool PassesSizeTest(const PalletEntry& entry, const SizeLimits& limits);
// GetMaxPalDim: 1,000,000 in ListMode 12; otherwise 150 for English program units, 4000 for metric.
float MaxPalDim(int16_t list_mode, int16_t program_units);

// ---- Names -----------------------------------------------------------------------------------------------------
// A bare file name (no folder part, no drive, not "." or "..") ending in ".pa4" (any case).
bool IsPalletFileName(std::string_view name);
// The longest use-list name read or written.
inline constexpr std::size_t kMaxUseListName = 12;

// ---- Use-lists in the per-user settings file (Module().UserIniFile) --------------------------------------------
// With no settings file named, reads give their defaults and writes are skipped.
struct UseList {
    const char* section;
    const char* count_key;
    const char* use_key;  // key of [UseList]
};
inline constexpr UseList kPalletsUsed{"PalletsUsed", "ActivePallets", "UsePalletList"};
inline constexpr UseList kTrucksUsed{"TrucksUsed", "ActiveTrucks", "UseTruckList"};

// The most names a use-list holds: the lists it fills count their entries in 16 bits.
inline constexpr int kMaxUseListCount = 32767;
// The count key (default 0), taken within 0 to kMaxUseListCount: a negative count lists nothing (and leaves the
// use-list inactive), a larger one lists the first kMaxUseListCount keys.
int UseListCount(const UseList& list);
// Keys 1 to the count as read (values trimmed); a key missing or longer than kMaxUseListName reads as empty text.
// The settings file is read once for the whole list.
std::vector<std::string> UseListNames(const UseList& list);
// [UseList] use_key is 1 and the count is not 0.
bool UseListActive(const UseList& list);
// SuiteError 5 unless the name, trimmed, is a bare ".pa4" name of at most kMaxUseListName characters.
void RequireUseListName(const std::string& name);
// Writes count + 1 and key count + 1 = the name trimmed. A name that is not a bare ".pa4" name, or is longer than
// kMaxUseListName, is refused with SuiteError 5 before anything is written, and so is any name (SuiteError 6) once the
// list holds kMaxUseListCount names; a settings file that cannot be written
// gives SuiteError 75.
void AppendUseListName(const UseList& list, const std::string& name);
// True when one of the names, trimmed, equals the name trimmed, ignoring case.
bool UseListHolds(const UseList& list, const std::string& name);

// ---- The list builders -----------------------------------------------------------------------------------------
enum class Builder {
    ReadAllPA4,
    ReadAllPA4DP,
    GetPalletsOnly,
    GetPalletsOnlyDP,
    GetAllPallets,
    GetPalletsINI,
    GetPalletsINIDP,
    GetTrucksOnly,
    GetTrucksOnlyDP,
    GetTrucksINI,
    GetTrucksINIDP,
};
// Runs one builder on the module state. Failures (SuiteError from an unreadable file, 6 when a list outgrows the
// 16-bit count) go to the caller with the lists unchanged.
void BuildLists(Builder builder);

// True when an entry 0 to last (inclusive, and never past the list's end) has the name, both trimmed, ignoring case.
bool ListHolds(const std::vector<PalletEntry>& list, int last, const std::string& name);

}  // namespace dovo::pallet
