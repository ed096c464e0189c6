// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Redadar Doravi developers
#pragma once

#include <benchmark/benchmark.h>

#include "bookmaker.h"
#include "document/bookfile.h"

// The core open of the benchmark book into a fresh store: the baseline of every open.
inline void openBenchmarkBookEachIteration(benchmark::State& state)
{
    const QString path = benchmarkBook();
    for (auto _ : state) {
        redadar::docstore store;
        const auto r = redadar::readBook(path, store);
        if (!r.ok)
            state.SkipWithError(r.reason.c_str());
        benchmark::DoNotOptimize(store.doctext.data());
    }
}
