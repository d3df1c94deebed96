#include "dovo/viewer/state.hpp"

namespace dovo::viewer {

FolioState& Folio() {
    static FolioState state;
    return state;
}

void ResetFolio() { Folio() = FolioState{}; }

void ReportCommandHook(int32_t& value) { (void)value; }

}  // namespace dovo::viewer
