// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Redadar Doravi developers
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace redadar::view {

// A run of the page text: where it starts and how many characters it has.
struct PageRun {
    std::size_t pos = 0;
    std::size_t length = 0;
};

// What the height estimate needs of a whole page, taken in one pass over its text:
// the byte length of each run and every place where needle starts.
struct PageScan {
    std::vector<std::int64_t> runBytes;  // one per run given
    std::vector<std::size_t> found;      // in order, overlapping ones too
};

// runs lie in the page, in increasing order, none overlapping another. A large page is
// scanned in parts on several threads. Bytes are counted by character ranges alone
// (sjis::byteLengthByRange): the page holds only characters the code page holds.
PageScan scanPage(std::u16string_view page, const std::vector<PageRun>& runs,
                  std::u16string_view needle);

}  // namespace redadar::view
