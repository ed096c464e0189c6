// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Redadar Doravi developers
#pragma once

#include <QString>

#include <cstdint>
#include <set>

#include "bookpages.h"

namespace fln::epub {

// The classes that give each block its alignment, size and colour, and the style sheet
// that defines the ones used. Sizes are relative to the page's base of 12 points, so a
// reader's own font size still scales the book.
class StyleSheet {
public:
    // The class attribute's value for a block (may be empty); remembers what it used.
    QString classesOf(const Block& block);
    QString css() const;

private:
    std::set<double> sizes_;
    std::set<std::uint32_t> colours_;
};

}  // namespace fln::epub
