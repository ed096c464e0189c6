// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Redadar Doravi developers
#pragma once

#include <cstdint>
#include <functional>

namespace redadar {

// Called on the reading thread with how far the reader has come: position of total,
// in units the reader chooses (characters of a text, bytes of a file). The loading
// window turns it into its caption and bar.
using ScanProgress = std::function<void(std::int64_t position, std::int64_t total)>;

// Hands a ScanProgress the positions at which one of kSteps equal parts of the total is
// reached (every position when the total is smaller), so that every percentage and bar
// width of a track narrower than kSteps is shown, at little cost on a large file.
class ProgressSteps {
public:
    static constexpr std::int64_t kSteps = 1 << 16;

    ProgressSteps(const ScanProgress& progress, std::int64_t total)
        : progress_(progress)
        , total_(total)
    {}

    // The position of the next report.
    std::int64_t next() const { return next_; }

    void report(std::int64_t position)
    {
        if (!progress_ || total_ <= 0 || position < next_)
            return;
        progress_(position, total_);
        // Smallest position past this one whose step is a later one.
        const std::int64_t step = position * kSteps / total_ + 1;
        const std::int64_t at = (step * total_ + kSteps - 1) / kSteps;
        next_ = at > position ? at : position + 1;
    }

private:
    const ScanProgress& progress_;
    std::int64_t total_;
    std::int64_t next_ = 1;
};

}  // namespace redadar
