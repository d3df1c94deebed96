#include "dovo/shared/module.hpp"

namespace dovo::shared {

SharedModule& Shared() {
    static SharedModule module;
    return module;
}

void ResetSharedModule() { Shared() = SharedModule{}; }

}  // namespace dovo::shared
