// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Redadar Doravi developers
#pragma once

#include <QString>

#include <cstdint>
#include <vector>

#include "document/docstore.h"

namespace fln {

// The pages page selection finds in the book, ascending: 0 for the index, then every
// page whose last opening marker comes before its last closing one.
std::vector<std::int32_t> pagesOf(const redadar::docstore& store);

// The pages in words: "the index and pages 1-3, 5", "page 2", "no page".
QString pagesInWords(const std::vector<std::int32_t>& pages);

// Says on standard error, naming the pages the book has, when page is not among them.
// Nothing else changes: a missing page still shows empty, as in the window.
void warnOfMissingPage(const redadar::docstore& store, std::int32_t page, const QString& book);

}  // namespace fln
