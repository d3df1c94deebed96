#pragma once
// The console reporter of the shared module's benchmarks: it keeps each benchmark's time per iteration and items per
// second, so the program can print its goal lines, each against its yardstick of the same run.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace dovo::shared::bench {

class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.run_type != Run::RT_Iteration || run.error_occurred) {
                continue;
            }
            seconds_[run.benchmark_name()] = run.real_accumulated_time / static_cast<double>(run.iterations);
            const auto items = run.counters.find("items_per_second");
            if (items != run.counters.end()) {
                items_per_second_[run.benchmark_name()] = items->second.value;
            }
        }
    }

    // 0 for a benchmark that did not run.
    double Seconds(const std::string& name) const { return Find(seconds_, name); }
    double ItemsPerSecond(const std::string& name) const { return Find(items_per_second_, name); }

    // "<what>: 1.234 ms (target <= 5 ms, met), 2.5 times <yardstick>", or nothing when either did not run.
    void PrintTimeRatio(const char* what, const char* name, const char* yardstick_name, const char* yardstick,
                        double target, int ratio_digits = 1) const {
        const double seconds = Seconds(name);
        const double plain = Seconds(yardstick_name);
        if (seconds <= 0 || plain <= 0) {
            return;
        }
        std::printf("%s: %.3f ms (target <= %.0f ms, %s), %.*f times %s\n", what, seconds * 1e3, target * 1e3,
                    seconds <= target ? "met" : "MISSED", ratio_digits, seconds / plain, yardstick);
    }

private:
    static double Find(const std::map<std::string, double>& m, const std::string& name) {
        const auto it = m.find(name);
        return it == m.end() ? 0.0 : it->second;
    }

    std::map<std::string, double> seconds_;
    std::map<std::string, double> items_per_second_;
};

}  // namespace dovo::shared::bench
