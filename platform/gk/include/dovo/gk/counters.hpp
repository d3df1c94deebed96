// Counters of the kernel's picture work, for tests and benchmarks: the bounds the drawing keeps (the solids of a
// page, the memory of the pictures kept for later paints, one decoding of each picture file) are checked by counting,
// never by timing or by the process's memory. Not kernel calls: the call trace does not record them.
#pragma once

#include <cstdint>

namespace dovo::gk {

// The most solids a picture of an outer is made of, and all the pictures of outers of one report page together.
inline constexpr uint64_t kGkPageSolids = 4096;

struct GkPictureCounters {
    uint64_t decodes = 0;     // picture files decoded
    uint64_t solids = 0;      // solids drawn in pictures of outers (GkLoadDraw and report pages)
    uint64_t kept_bytes = 0;  // bytes of the pictures kept for later paints, now
    uint64_t kept_peak = 0;   // the most kept_bytes has been since the counters were reset
    uint64_t kept_bound = 0;  // the most kept_bytes may ever be
};

GkPictureCounters GkGetPictureCounters();
// Starts the counts again from 0 and the peak from what is kept now; what is kept stays.
void GkResetPictureCounters();

}  // namespace dovo::gk
