#pragma once
// Integer helpers of the model's arithmetic: values read from a file may lie anywhere in 32 bits, so products and
// sums are taken wide and narrowed only at the end, and a division by 0 gives 0.
#include <cmath>
#include <cstdint>
#include <limits>

namespace dovo::editor {

inline int64_t ClampToInt64(__int128 v) {
    constexpr __int128 lo = std::numeric_limits<int64_t>::min(), hi = std::numeric_limits<int64_t>::max();
    return int64_t(v < lo ? lo : v > hi ? hi : v);
}

inline int32_t ClampToInt32(__int128 v) {
    constexpr __int128 lo = std::numeric_limits<int32_t>::min(), hi = std::numeric_limits<int32_t>::max();
    return int32_t(v < lo ? lo : v > hi ? hi : v);
}

// a x b / c, truncated toward zero as C divides; 0 when c is 0.
inline int64_t MulDiv(int64_t a, int64_t b, int64_t c) {
    if (c == 0) return 0;
    return ClampToInt64(__int128(a) * b / c);
}

// a / b truncated toward zero; 0 when b is 0.
inline int64_t Div(int64_t a, int64_t b) {
    if (b == 0) return 0;
    if (b == -1) return ClampToInt64(-__int128(a));
    return a / b;
}

// trunc(v) as a 32-bit integer: beyond the range the nearest end, NaN 0.
inline int32_t TruncToInt32(double v) {
    if (std::isnan(v)) return 0;
    if (v <= double(std::numeric_limits<int32_t>::min())) return std::numeric_limits<int32_t>::min();
    if (v >= double(std::numeric_limits<int32_t>::max())) return std::numeric_limits<int32_t>::max();
    return int32_t(std::trunc(v));
}

// a / b in double; 0 when b is 0.
inline double SafeRatio(double a, double b) { return b == 0 ? 0 : a / b; }

// A double as the file's single precision: beyond its range an infinity of the same sign.
inline float ToFloat(double v) {
    constexpr double kMax = std::numeric_limits<float>::max();
    if (v > kMax) return std::numeric_limits<float>::infinity();
    if (v < -kMax) return -std::numeric_limits<float>::infinity();
    return float(v);
}

}  // namespace dovo::editor
