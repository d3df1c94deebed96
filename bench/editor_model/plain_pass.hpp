#pragma once
// The editor model benchmarks' yardstick: one pass over every block of the load layers that reads its extents, as
// cheap as touching the load can be. Milliseconds per pass, the mean of `runs`.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>

#include "dovo/editor_model/load_model.hpp"

namespace dovo::editor::bench {

inline double PlainPassMs(const CLoadModel& m, int runs) {
    const auto start = std::chrono::steady_clock::now();
    for (int r = 0; r < runs; ++r) {
        int64_t sum = 0;
        for (std::size_t i = 1; i < m.layers.size(); ++i)
            for (const auto& b : m.layers[i]->blocks) sum += int64_t(b->x0) + b->x1 + b->y0 + b->y1 + b->z0 + b->z1;
        benchmark::DoNotOptimize(sum);
    }
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count() / runs;
}

}  // namespace dovo::editor::bench
