// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Redadar Doravi developers
//
// Counting bytes and searching are each limited by how fast the text comes from
// memory, so both are done block by block: the search reads a block from memory and
// the count reads it again from the cache.
#include "view/pagescan.h"

#include <algorithm>

#include "document/sjis.h"
#include "document/textsearch.h"
#include "document/workers.h"

namespace redadar::view {
namespace {

constexpr std::size_t kBlock = std::size_t(1) << 14;  // characters: 32 KiB
constexpr std::size_t kCharactersEach = std::size_t(1) << 21;

}  // namespace

PageScan scanPage(std::u16string_view page, const std::vector<PageRun>& runs,
                  std::u16string_view needle)
{
    const std::size_t n = page.size();
    const std::size_t m = needle.size();
    const std::size_t blocks = (n + kBlock - 1) / kBlock;
    const int parts = workersFor(n, kCharactersEach);
    std::vector<std::vector<std::int64_t>> partBytes(static_cast<std::size_t>(parts));
    std::vector<std::vector<std::size_t>> partFound(static_cast<std::size_t>(parts));
    runParts(parts, [&](int p) {
        const std::size_t firstBlock = blocks * std::size_t(p) / std::size_t(parts);
        const std::size_t endBlock = blocks * std::size_t(p + 1) / std::size_t(parts);
        std::vector<std::int64_t>& bytes = partBytes[std::size_t(p)];
        std::vector<std::size_t>& found = partFound[std::size_t(p)];
        bytes.assign(runs.size(), 0);
        const std::size_t from = firstBlock * kBlock;
        // The first run that ends past this part's start.
        std::size_t r =
            static_cast<std::size_t>(std::partition_point(runs.begin(), runs.end(),
                                                          [from](const PageRun& run) {
                                                              return run.pos + run.length <= from;
                                                          })
                                     - runs.begin());
        for (std::size_t b = firstBlock; b < endBlock; ++b) {
            const std::size_t start = b * kBlock;
            const std::size_t end = std::min(n, start + kBlock);
            if (m > 0 && m <= n) {
                // Matches that start in the block; they may run on into the next.
                const std::u16string_view within = page.substr(0, std::min(n, end + m - 1));
                for (std::size_t at = findText(within, needle, start);
                     at != std::u16string_view::npos && at < end;
                     at = findText(within, needle, at + 1))
                    found.push_back(at);
            }
            while (r < runs.size() && runs[r].pos + runs[r].length <= start)
                ++r;
            for (std::size_t k = r; k < runs.size() && runs[k].pos < end; ++k) {
                const std::size_t a = std::max(start, runs[k].pos);
                const std::size_t z = std::min(end, runs[k].pos + runs[k].length);
                if (a < z)
                    bytes[k] += sjis::byteLength(page.substr(a, z - a));
            }
        }
    });
    PageScan scan;
    scan.runBytes.assign(runs.size(), 0);
    for (const auto& bytes : partBytes)
        for (std::size_t k = 0; k < runs.size(); ++k)
            scan.runBytes[k] += bytes[k];
    for (const auto& found : partFound)
        scan.found.insert(scan.found.end(), found.begin(), found.end());
    return scan;
}

}  // namespace redadar::view
