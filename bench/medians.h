// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Redadar Doravi developers
#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "runkey.h"

// The machine may be busy with other work: each benchmark runs in several rounds,
// interleaved in random order, and a ratio compares the medians of the rounds; the
// spread printed is the lowest and highest round, in the benchmarks' own time unit.
class MedianReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs)
            if (run.run_type == Run::RT_Iteration && !run.error_occurred)
                times_[runKey(run)].push_back(run.GetAdjustedRealTime());
        ConsoleReporter::ReportRuns(runs);
    }

    void printRatio(const std::string& subject, const std::string& baseline, double goal)
    {
        const double a = median(subject);
        const double b = median(baseline);
        if (a <= 0 || b <= 0)
            return;
        std::printf("ratio %s / %s = %.3f (medians of %zu rounds: %.3g [%.3g, %.3g] and %.3g "
                    "[%.3g, %.3g]; goal at most %.2f)%s\n",
                    subject.c_str(), baseline.c_str(), a / b, times_[subject].size(), a,
                    lowest(subject), highest(subject), b, lowest(baseline), highest(baseline), goal,
                    a / b <= goal ? "" : "  MISSED");
    }

private:
    std::map<std::string, std::vector<double>> times_;

    double median(const std::string& name)
    {
        std::vector<double> t = times_[name];
        if (t.empty())
            return 0;
        std::sort(t.begin(), t.end());
        return t[t.size() / 2];
    }
    double lowest(const std::string& name)
    {
        const auto& t = times_[name];
        return t.empty() ? 0 : *std::min_element(t.begin(), t.end());
    }
    double highest(const std::string& name)
    {
        const auto& t = times_[name];
        return t.empty() ? 0 : *std::max_element(t.begin(), t.end());
    }
};

// Runs the registered benchmarks in `rounds` interleaved rounds (unless the command line
// asks for repetitions itself) and prints each (subject, baseline) ratio of medians.
inline int runWithMedians(int argc, char** argv, int rounds,
                          const std::vector<std::pair<std::string, std::string>>& pairs,
                          const std::vector<double>& goals)
{
    std::vector<char*> args(argv, argv + argc);
    std::string repetitions = "--benchmark_repetitions=" + std::to_string(rounds);
    std::string interleave = "--benchmark_enable_random_interleaving=true";
    bool chosen = false;
    for (int i = 1; i < argc; ++i)
        chosen = chosen || std::strstr(argv[i], "repetitions") != nullptr;
    if (!chosen) {
        args.push_back(repetitions.data());
        args.push_back(interleave.data());
    }
    int count = int(args.size());
    benchmark::Initialize(&count, args.data());
    MedianReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    for (std::size_t i = 0; i < pairs.size(); ++i)
        reporter.printRatio(pairs[i].first, pairs[i].second, goals[i]);
    return 0;
}
