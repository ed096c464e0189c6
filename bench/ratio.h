// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Redadar Doravi developers
#pragma once

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "runkey.h"

// Runs the registered benchmarks and then prints, for each (subject, baseline) pair,
// the ratio of their mean real times measured in this same run, and for each time goal
// the benchmark's mean time in its own unit against it.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const auto& run : runs)
            if (run.run_type == Run::RT_Iteration && !run.error_occurred)
                times_[runKey(run)] = run.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }
    double time(const std::string& name) const
    {
        auto it = times_.find(name);
        return it == times_.end() ? 0 : it->second;
    }

private:
    std::map<std::string, double> times_;
};

inline int runWithRatios(int argc, char** argv,
                         const std::vector<std::pair<std::string, std::string>>& pairs,
                         const std::vector<double>& goals,
                         const std::vector<std::pair<std::string, double>>& timeGoals = {})
{
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    for (std::size_t i = 0; i < pairs.size(); ++i) {
        const double a = reporter.time(pairs[i].first);
        const double b = reporter.time(pairs[i].second);
        if (a <= 0 || b <= 0)
            continue;
        const double ratio = a / b;
        std::printf("ratio %s / %s = %.3f (goal at most %.2f)%s\n", pairs[i].first.c_str(),
                    pairs[i].second.c_str(), ratio, goals[i], ratio <= goals[i] ? "" : "  MISSED");
    }
    for (const auto& [name, goal] : timeGoals) {
        const double t = reporter.time(name);
        if (t > 0)
            std::printf("time %s = %.3f (goal at most %.2f)%s\n", name.c_str(), t, goal,
                        t <= goal ? "" : "  MISSED");
    }
    return 0;
}
