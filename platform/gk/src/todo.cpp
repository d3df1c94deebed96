#include "dovo/gk/gk.hpp"
#pragma GCC diagnostic ignored "-Wunused-parameter"
namespace dovo::gk {
int32_t GkFileLoad(int32_t file, const std::string& path) { return kGkBadHandle; }
int32_t GkFileSave(int32_t file, const std::string& path) { return kGkBadHandle; }
}
