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
constexpr std::size_t kPartsEach = 4;

}  // namespace

PageScan scanPage(std::u16string_view page, const std::vector<PageRun>& runs,
                  std::u16string_view needle)
{
    const std::size_t n = page.size();
    const std::size_t m = needle.size();
    const std::size_t blocks = (n + kBlock - 1) / kBlock;
    const int threads = workersFor(n, kCharactersEach);
    // Several parts to a thread, taken in turn, so that the others take over from a
    // thread the system holds back.
    const std::size_t parts = std::min(blocks, std::size_t(threads) * kPartsEach);
    // A part's byte counts for the runs from the first that ends past its start.
    struct Part {
        std::size_t firstRun = 0;
        std::vector<std::int64_t> bytes;
        std::vector<std::size_t> found;
    };
    std::vector<Part> results(parts);
    runParts(threads, static_cast<int>(parts), [&](int p) {
        const std::size_t firstBlock = blocks * std::size_t(p) / parts;
        const std::size_t endBlock = blocks * std::size_t(p + 1) / parts;
        Part& part = results[std::size_t(p)];
        const std::size_t from = firstBlock * kBlock;
        std::size_t r =
            static_cast<std::size_t>(std::partition_point(runs.begin(), runs.end(),
                                                          [from](const PageRun& run) {
                                                              return run.pos + run.length <= from;
                                                          })
                                     - runs.begin());
        part.firstRun = r;
        for (std::size_t b = firstBlock; b < endBlock; ++b) {
            const std::size_t start = b * kBlock;
            const std::size_t end = std::min(n, start + kBlock);
            if (m > 0 && m <= n) {
                // Matches that start in the block; they may run on into the next.
                const std::u16string_view within = page.substr(0, std::min(n, end + m - 1));
                for (std::size_t at = findText(within, needle, start);
                     at != std::u16string_view::npos && at < end;
                     at = findText(within, needle, at + 1))
                    part.found.push_back(at);
            }
            while (r < runs.size() && runs[r].pos + runs[r].length <= start)
                ++r;
            for (std::size_t k = r; k < runs.size() && runs[k].pos < end; ++k) {
                const std::size_t a = std::max(start, runs[k].pos);
                const std::size_t z = std::min(end, runs[k].pos + runs[k].length);
                if (a < z) {
                    if (part.bytes.size() <= k - part.firstRun)
                        part.bytes.resize(k - part.firstRun + 1, 0);
                    part.bytes[k - part.firstRun] += sjis::byteLengthByRange(page.substr(a, z - a));
                }
            }
        }
    });
    PageScan scan;
    scan.runBytes.assign(runs.size(), 0);
    for (const Part& part : results) {
        for (std::size_t i = 0; i < part.bytes.size(); ++i)
            scan.runBytes[part.firstRun + i] += part.bytes[i];
        scan.found.insert(scan.found.end(), part.found.begin(), part.found.end());
    }
    return scan;
}

}  // namespace redadar::view
