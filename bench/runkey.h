// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Redadar Doravi developers
#pragma once

#include <benchmark/benchmark.h>

#include <string>

// A run by the names the benchmark file gives it: the function, then its arguments
// ("Open/4"), without the suffixes the library adds for timing options.
inline std::string runKey(const benchmark::BenchmarkReporter::Run& run)
{
    const auto& name = run.run_name;
    return name.args.empty() ? name.function_name : name.function_name + "/" + name.args;
}
