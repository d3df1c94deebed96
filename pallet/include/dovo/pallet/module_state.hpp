#pragma once
// The pallet library's module state: one set per process. The exporter's main procedure sets the folder, the kernel
// handles and the scale and fills the pallet list; tests reset it between cases.
#include <cstdint>
#include <string>
#include <vector>

#include "dovo/pallet_file/entry.hpp"

namespace dovo::pallet {

using dovo::pallet_file::PalletEntry;

struct ModuleState {
    int16_t LastKernelResult = 0;  // status of the last kernel call (low 16 bits); nothing tests it
    int16_t LastApiResult = 0;     // result of the last message box or profile read
    std::string PalletFolder;      // folder of the .pa4 files, as stored (may end in '\' or '/')
    int32_t KernelFile = 0;        // kernel file
    int32_t KernelLoad = 0;        // the load in which every pallet outer is built
    double ModuleScale = 0;        // 1.0 in the exporter
    int16_t ProgramUnits = 0;      // 0 metric ("M": mm, kg), 1 English ("E": in, lb)
    int16_t ListMode = 0;          // mode of the list builders
    std::string UserIniFile;       // per-user settings file (use-lists)
    std::string LineBuffer;        // line buffer of the .pa4 line readers
    std::vector<PalletEntry> PalletList;
    int16_t PalletCount = 0;  // export run: number of entries; list builders: index of the last entry
    std::vector<PalletEntry> TruckList;
    int16_t TruckCount = 0;  // index of the last entry of TruckList
};

// The one instance.
ModuleState& Module();
// Back to the starting values (empty texts, zero numbers, empty lists).
void ResetModuleState();

// A fresh module state for the lifetime of a scope (tests); the state in force before comes back at its end.
class ScopedModuleState {
public:
    ScopedModuleState();
    ~ScopedModuleState();
    ScopedModuleState(const ScopedModuleState&) = delete;
    ScopedModuleState& operator=(const ScopedModuleState&) = delete;

private:
    ModuleState previous_;
};

// Program units values.
inline constexpr int16_t kUnitsMetric = 0;
inline constexpr int16_t kUnitsEnglish = 1;

}  // namespace dovo::pallet
