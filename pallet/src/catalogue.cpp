// The pallet catalogue: list builders, use-lists, size limits and membership tests.
#include "dovo/pallet/catalogue.hpp"

#include <algorithm>
#include <limits>
#include <optional>
#include <stdexcept>
#include <utility>

#include "dovo/pallet/kernel_helpers.hpp"
#include "dovo/pallet_file/entry.hpp"
#include "dovo/ui/hooks.hpp"
#include "dovo/win/error.hpp"
#include "dovo/win/file_lock.hpp"
#include "dovo/win/paths.hpp"
#include "dovo/win/profile.hpp"
#include "dovo/win/strings.hpp"

namespace dovo::pallet {

using dovo::win::SuiteError;

namespace {

bool ListModeIn(int16_t mode, std::initializer_list<int16_t> modes) {
    for (int16_t m : modes)
        if (m == mode) return true;
    return false;
}

// The catalogue's own hooks when a caller installed them, else the program's host hooks, so a program installs
// one set for everything.
void SetPointer(int16_t pointer) {
    if (CatalogueHost().set_pointer) {
        CatalogueHost().set_pointer(pointer);
    } else {
        dovo::ui::SetPointer(pointer);
    }
}

void RunPendingMessages() {
    if (CatalogueHost().run_pending_messages) {
        CatalogueHost().run_pending_messages();
    } else {
        dovo::ui::RunPendingMessages();
    }
}

// Puts the default pointer back when a builder ends, also when it ends with a failure.
struct PointerGuard {
    explicit PointerGuard(bool hourglass) {
        if (hourglass) SetPointer(kPointerHourglass);
    }
    ~PointerGuard() { SetPointer(kPointerDefault); }
    PointerGuard(const PointerGuard&) = delete;
    PointerGuard& operator=(const PointerGuard&) = delete;
};

// ---- What differs between the builders -----------------------------------------------------------------------

// How a builder treats a list before it adds entries.
enum class Start {
    Untouched,  // the builder does not fill this list
    Fresh,      // the list starts anew with the lead entries
    Keep,       // the list keeps as many leading entries as the lead has
};
// The lead entries of a list.
enum class Lead {
    Top,          // "" (5808)
    TopWithBale,  // "" (5808), then "BALE" (7493) in ListMode 27, 28
    Custom123,    // "123" (5809)
    BlankSlot,    // one blank entry whose place the first entry found takes
};
// The entries added at the end.
enum class End {
    Nothing,
    ZeroThenEnd,        // "0" (4522), "" (1962)
    ListEnd,            // "" (1962)
    Custom123ThenZero,  // "123" (5809), "0" (4522)
};
struct ListPlan {
    Start start = Start::Untouched;
    Lead lead = Lead::Top;
    End end = End::Nothing;
};

enum class LimitsFrom { MaxPalDims, Fixed, None };
enum class Source {
    Folder,             // every .pa4 file of the pallet folder: header, quarantine, size test
    FolderHeaderOnly,   // every .pa4 file, header only
    UseList,            // the names of the builder's use-list
    UseListsThenFolder  // both lists: from their use-lists when those are active, the rest from the folder
};
enum class UseListReaders { None, ByListMode, AlwaysDirect };

// Keep rules: whether an entry goes into a list, from its size test and its signed kind.
using KeepRule = bool (*)(bool size_ok, int16_t kind);
bool SizedNot4Nor6(bool ok, int16_t k) { return ok && k != 4 && k != 6; }
bool SizedNot4(bool ok, int16_t k) { return ok && k != 4; }
bool Always(bool, int16_t) { return true; }
bool SizedOr4Or6(bool ok, int16_t k) { return ok || k == 4 || k == 6; }
bool SizedOr4(bool ok, int16_t k) { return ok || k == 4; }
bool Sized(bool ok, int16_t) { return ok; }
bool NotSizedNot4Nor6(bool ok, int16_t k) { return !SizedNot4Nor6(ok, k); }
bool NotSizedNot4(bool ok, int16_t k) { return !SizedNot4(ok, k); }

struct BuilderRow {
    Builder id;
    ListPlan pallets;
    ListPlan trucks;
    LimitsFrom limits;
    Source source;
    KeepRule keep_pallet;  // tried first
    KeepRule keep_truck;
    UseListReaders readers = UseListReaders::None;
    bool quiet_in_modes_8_to_10 = false;  // no lead entry "" and no hourglass in ListMode 8, 9, 10
    bool run_pending_messages = false;    // after each file
};

constexpr ListPlan kNone{};

const BuilderRow kBuilders[] = {
    {Builder::ReadAllPA4,
     {Start::Fresh, Lead::TopWithBale, End::ZeroThenEnd},
     {Start::Fresh, Lead::Custom123, End::ListEnd},
     LimitsFrom::MaxPalDims,
     Source::UseListsThenFolder,
     SizedNot4Nor6,
     NotSizedNot4Nor6,
     UseListReaders::ByListMode},
    {Builder::ReadAllPA4DP,
     {Start::Fresh, Lead::Top, End::ZeroThenEnd},
     {Start::Fresh, Lead::BlankSlot, End::ListEnd},
     LimitsFrom::Fixed,
     Source::UseListsThenFolder,
     SizedNot4,
     NotSizedNot4,
     UseListReaders::AlwaysDirect},
    {Builder::GetPalletsOnly,
     {Start::Fresh, Lead::TopWithBale, End::ZeroThenEnd},
     kNone,
     LimitsFrom::MaxPalDims,
     Source::Folder,
     SizedNot4Nor6,
     nullptr,
     UseListReaders::None,
     true,
     true},
    {Builder::GetPalletsOnlyDP,
     {Start::Fresh, Lead::Top, End::ZeroThenEnd},
     kNone,
     LimitsFrom::Fixed,
     Source::Folder,
     SizedNot4,
     nullptr},
    {Builder::GetAllPallets,
     {Start::Fresh, Lead::Top, End::Custom123ThenZero},
     kNone,
     LimitsFrom::None,
     Source::FolderHeaderOnly,
     Always,
     nullptr},
    {Builder::GetPalletsINI,
     {Start::Keep, Lead::TopWithBale, End::Nothing},
     kNone,
     LimitsFrom::MaxPalDims,
     Source::UseList,
     SizedNot4Nor6,
     nullptr},
    {Builder::GetPalletsINIDP,
     {Start::Keep, Lead::Top, End::Nothing},
     kNone,
     LimitsFrom::Fixed,
     Source::UseList,
     SizedNot4,
     nullptr},
    {Builder::GetTrucksOnly,
     kNone,
     {Start::Fresh, Lead::Custom123, End::ListEnd},
     LimitsFrom::MaxPalDims,
     Source::Folder,
     nullptr,
     SizedOr4Or6},
    {Builder::GetTrucksOnlyDP,
     kNone,
     {Start::Fresh, Lead::BlankSlot, End::ListEnd},
     LimitsFrom::Fixed,
     Source::Folder,
     nullptr,
     SizedOr4},
    {Builder::GetTrucksINI,
     kNone,
     {Start::Keep, Lead::Custom123, End::Nothing},
     LimitsFrom::MaxPalDims,
     Source::UseList,
     nullptr,
     SizedOr4Or6},
    {Builder::GetTrucksINIDP,
     kNone,
     {Start::Keep, Lead::BlankSlot, End::Nothing},
     LimitsFrom::Fixed,
     Source::UseList,
     nullptr,
     Sized},
};

const BuilderRow& RowOf(Builder id) {
    for (const BuilderRow& row : kBuilders)
        if (row.id == id) return row;
    throw std::logic_error("pallet list builder without a row");
}

// ---- The core -------------------------------------------------------------------------------------------------

// One list being built: entries go after those present, except that a pending blank slot is replaced first.
struct ListSink {
    std::vector<PalletEntry> entries;
    bool replace_first = false;
    bool filled_from_use_list = false;

    void Add(const PalletEntry& e) {
        if (replace_first && !entries.empty()) {
            entries[0] = e;
            replace_first = false;
            return;
        }
        entries.push_back(e);
    }
};

struct Work {
    ListSink pallets;
    ListSink trucks;
};

std::vector<PalletEntry> LeadEntries(Lead lead, bool quiet) {
    const int16_t mode = Module().ListMode;
    std::vector<PalletEntry> out;
    switch (lead) {
    case Lead::Top:
    case Lead::TopWithBale:
        if (!quiet) out.push_back(PseudoEntry("", kMsgNoPalletTop));
        if (lead == Lead::TopWithBale && ListModeIn(mode, {27, 28})) out.push_back(PseudoEntry("BALE", kMsgBale));
        break;
    case Lead::Custom123: out.push_back(PseudoEntry("123", kMsgCustomSize)); break;
    case Lead::BlankSlot: out.push_back(PalletEntry{}); break;
    }
    return out;
}

void StartList(const ListPlan& plan, ListSink& sink, bool quiet) {
    if (plan.start == Start::Untouched) return;
    std::vector<PalletEntry> lead = LeadEntries(plan.lead, quiet);
    if (plan.start == Start::Fresh) {
        sink.entries = std::move(lead);
    } else {
        // Keep the leading entries the lead would put there (blank ones where the list is shorter).
        sink.entries.resize(lead.size());
    }
    sink.replace_first = plan.lead == Lead::BlankSlot;
}

void EndList(const ListPlan& plan, ListSink& sink) {
    switch (plan.end) {
    case End::Nothing: break;
    case End::ZeroThenEnd:
        sink.entries.push_back(PseudoEntry("0", kMsgNoPallet));
        sink.entries.push_back(PseudoEntry("", kMsgListEnd));
        break;
    case End::ListEnd: sink.entries.push_back(PseudoEntry("", kMsgListEnd)); break;
    case End::Custom123ThenZero:
        sink.entries.push_back(PseudoEntry("123", kMsgCustomSize));
        sink.entries.push_back(PseudoEntry("0", kMsgNoPallet));
        break;
    }
}

std::optional<SizeLimits> LimitsOf(LimitsFrom from) {
    switch (from) {
    case LimitsFrom::MaxPalDims: return MaxPalDims(Module().ListMode);
    case LimitsFrom::Fixed: return kDirectListLimits;
    case LimitsFrom::None: break;
    }
    return std::nullopt;
}

// The file test and the keep rules for one file of the pallet folder; the entry goes to the first list that keeps it.
void Consider(const BuilderRow& row, const std::string& name, const std::optional<SizeLimits>& limits, bool full_test,
              ListSink* pallets, ListSink* trucks) {
    const std::string& folder = Module().PalletFolder;
    PalletEntry entry;
    entry.Name = name;
    pallet_file::ReadPA4Header(entry, folder);
    bool size_ok = true;
    if (full_test) {
        if (!pallet_file::QuarantinePA4(entry, folder)) return;
        size_ok = limits && PassesSizeTest(entry, *limits);
    }
    if (row.keep_pallet && row.keep_pallet(size_ok, entry.Kind)) {
        if (pallets) pallets->Add(entry);
    } else if (row.keep_truck && row.keep_truck(size_ok, entry.Kind)) {
        if (trucks) trucks->Add(entry);
    }
}

void Run(const BuilderRow& row, Work& work);

void ReadUseList(const BuilderRow& row, Work& work) {
    const bool for_pallets = row.pallets.start != Start::Untouched;
    const UseList& list = for_pallets ? kPalletsUsed : kTrucksUsed;
    ListSink& sink = for_pallets ? work.pallets : work.trucks;
    const auto limits = LimitsOf(row.limits);
    for (const std::string& name : UseListNames(list)) {
        if (win::Trim(name).empty() || !IsPalletFileName(name)) continue;
        const auto path = pallet_file::PalletFilePath(Module().PalletFolder, name);
        if (!path || !win::FileExists(*path)) continue;
        Consider(row, name, limits, true, for_pallets ? &sink : nullptr, for_pallets ? nullptr : &sink);
    }
}

void ScanFolder(const BuilderRow& row, ListSink* pallets, ListSink* trucks) {
    const auto limits = LimitsOf(row.limits);
    const bool full_test = row.source != Source::FolderHeaderOnly;
    for (const std::string& name : win::ListFiles(Module().PalletFolder, "pa4")) {
        Consider(row, name, limits, full_test, pallets, trucks);
        if (row.run_pending_messages) RunPendingMessages();
    }
}

void FromUseListsThenFolder(const BuilderRow& row, Work& work) {
    const bool direct = row.readers == UseListReaders::AlwaysDirect ||
                        (row.readers == UseListReaders::ByListMode && Module().ListMode == 12);
    if (UseListActive(kPalletsUsed)) {
        Run(RowOf(direct ? Builder::GetPalletsINIDP : Builder::GetPalletsINI), work);
        work.pallets.filled_from_use_list = true;
    }
    if (UseListActive(kTrucksUsed)) {
        Run(RowOf(direct ? Builder::GetTrucksINIDP : Builder::GetTrucksINI), work);
        work.trucks.filled_from_use_list = true;
    }
    if (work.pallets.filled_from_use_list && work.trucks.filled_from_use_list) return;
    ScanFolder(row, work.pallets.filled_from_use_list ? nullptr : &work.pallets,
               work.trucks.filled_from_use_list ? nullptr : &work.trucks);
}

void Run(const BuilderRow& row, Work& work) {
    const bool quiet = row.quiet_in_modes_8_to_10 && ListModeIn(Module().ListMode, {8, 9, 10});
    PointerGuard pointer(!quiet);
    StartList(row.pallets, work.pallets, quiet);
    StartList(row.trucks, work.trucks, quiet);
    switch (row.source) {
    case Source::Folder:
    case Source::FolderHeaderOnly:
        ScanFolder(row, row.pallets.start != Start::Untouched ? &work.pallets : nullptr,
                   row.trucks.start != Start::Untouched ? &work.trucks : nullptr);
        break;
    case Source::UseList: ReadUseList(row, work); break;
    case Source::UseListsThenFolder: FromUseListsThenFolder(row, work); break;
    }
    EndList(row.pallets, work.pallets);
    EndList(row.trucks, work.trucks);
}

// The index of the last entry as the 16-bit count holds it.
int16_t LastIndex(const std::vector<PalletEntry>& list) {
    const auto last = static_cast<int64_t>(list.size()) - 1;
    if (last > std::numeric_limits<int16_t>::max())
        throw SuiteError(win::kOverflow, "Overflow: the list holds more entries than its count can index");
    return static_cast<int16_t>(last);
}

}  // namespace

CatalogueHooks& CatalogueHost() {
    static CatalogueHooks hooks;
    return hooks;
}

ScopedCatalogueHooks::ScopedCatalogueHooks(CatalogueHooks hooks) : previous_(std::move(CatalogueHost())) {
    CatalogueHost() = std::move(hooks);
}

ScopedCatalogueHooks::~ScopedCatalogueHooks() { CatalogueHost() = std::move(previous_); }

PalletEntry PseudoEntry(const std::string& name, int16_t description_id) {
    PalletEntry e;
    e.Kind = 0;
    e.Name = name;
    e.Description = GetMessageText(description_id);
    e.Units = Module().ProgramUnits == kUnitsEnglish ? "E" : "M";
    return e;
}

SizeLimits MaxPalDims(int16_t list_mode) {
    return list_mode == 12 ? SizeLimits{3278.6f, 129.0f} : SizeLimits{4000.0f, 150.0f};
}

bool PassesSizeTest(const PalletEntry& entry, const SizeLimits& limits) {
    if (entry.Units == GetMessageText(kMsgMetricLetter)) return entry.Length <= limits.metric;
    if (entry.Units == GetMessageText(kMsgEnglishLetter)) return entry.Length <= limits.english;
    return false;
}

float MaxPalDim(int16_t list_mode, int16_t program_units) {
    if (list_mode == 12) return 1000000.0f;
    return program_units == kUnitsEnglish ? 150.0f : 4000.0f;
}

bool IsPalletFileName(std::string_view name) {
    if (!pallet_file::IsBarePalletName(name) || name.size() < 4) return false;
    return win::EqualsNoCase(std::string(name.substr(name.size() - 4)), ".pa4");
}

namespace {

int BoundedUseListCount(const win::ProfileSectionReader& section, const UseList& list) {
    return std::clamp(section.GetInt(list.count_key, 0), 0, kMaxUseListCount);
}

}  // namespace

int UseListCount(const UseList& list) {
    const std::string& ini = Module().UserIniFile;
    if (ini.empty()) return 0;
    return std::clamp(win::GetProfileInt(list.section, list.count_key, 0, ini), 0, kMaxUseListCount);
}

std::vector<std::string> UseListNames(const UseList& list) {
    const std::string& ini = Module().UserIniFile;
    std::vector<std::string> names;
    if (ini.empty()) return names;
    // One read of the settings file for the whole list, however long the count says it is.
    const win::ProfileSectionReader section(list.section, ini);
    const int n = BoundedUseListCount(section, list);
    names.reserve(static_cast<std::size_t>(n));
    for (int i = 1; i <= n; ++i) {
        // Read whole, so a longer name is skipped instead of being cut into another file's name.
        std::string name = section.GetString(std::to_string(i), "");
        if (name.size() > kMaxUseListName) name.clear();
        names.push_back(std::move(name));
    }
    return names;
}

bool UseListActive(const UseList& list) {
    const std::string& ini = Module().UserIniFile;
    if (ini.empty()) return false;
    return win::GetProfileInt("UseList", list.use_key, 0, ini) == 1 && UseListCount(list) != 0;
}

void RequireUseListName(const std::string& name) {
    const std::string trimmed = win::Trim(name);
    if (!IsPalletFileName(trimmed))
        throw SuiteError(win::kInvalidArgument,
                         "Invalid procedure call or argument: \"" + trimmed + "\" is not a pallet file name");
    if (trimmed.size() > kMaxUseListName)
        throw SuiteError(win::kInvalidArgument, "Invalid procedure call or argument: the pallet file name \"" +
                                                    trimmed + "\" is longer than " + std::to_string(kMaxUseListName) +
                                                    " characters");
}

void AppendUseListName(const UseList& list, const std::string& name) {
    RequireUseListName(name);
    const std::string trimmed = win::Trim(name);
    const std::string& ini = Module().UserIniFile;
    if (ini.empty()) return;
    // The count is read and raised under the file's lock: another program adding to the list at the same time
    // neither takes the same number nor loses its name.
    const win::ScopedFileLock lock(ini);
    if (!lock.Held()) win::ThrowWriteError(lock.Error(), ini);
    const int count = UseListCount(list);
    if (count >= kMaxUseListCount)
        throw SuiteError(win::kOverflow, std::string("Overflow: [") + list.section + "] already holds " +
                                             std::to_string(kMaxUseListCount) + " names, all a list can take");
    const int n = count + 1;
    // The count and the name land together or not at all.
    if (!win::WriteProfileStrings(
            {{list.section, list.count_key, std::to_string(n)}, {list.section, std::to_string(n), trimmed}}, ini))
        win::ThrowWriteError(win::LastWriteError(), ini);
}

bool UseListHolds(const UseList& list, const std::string& name) {
    const std::string wanted = win::Trim(name);
    for (const std::string& held : UseListNames(list))
        if (win::EqualsNoCase(win::Trim(held), wanted)) return true;
    return false;
}

void BuildLists(Builder builder) {
    ModuleState& m = Module();
    Work work;
    work.pallets.entries = m.PalletList;
    work.trucks.entries = m.TruckList;
    const BuilderRow& row = RowOf(builder);
    Run(row, work);
    const bool pallets = row.pallets.start != Start::Untouched;
    const bool trucks = row.trucks.start != Start::Untouched;
    // Counts first, so an overflow leaves everything as it was.
    const int16_t pallet_count =
        pallets && row.pallets.start == Start::Fresh ? LastIndex(work.pallets.entries) : m.PalletCount;
    const int16_t truck_count =
        trucks && row.trucks.start == Start::Fresh ? LastIndex(work.trucks.entries) : m.TruckCount;
    if (pallets) m.PalletList = std::move(work.pallets.entries);
    if (trucks) m.TruckList = std::move(work.trucks.entries);
    m.PalletCount = pallet_count;
    m.TruckCount = truck_count;
}

bool ListHolds(const std::vector<PalletEntry>& list, int last, const std::string& name) {
    if (last < 0) return false;
    const std::size_t end = std::min(list.size(), static_cast<std::size_t>(last) + 1);
    const std::string wanted = win::Trim(name);
    for (std::size_t i = 0; i < end; ++i)
        if (win::EqualsNoCase(win::Trim(list[i].Name), wanted)) return true;
    return false;
}

}  // namespace dovo::pallet
