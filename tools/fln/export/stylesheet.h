// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Redadar Doravi developers
#pragma once

#include <QString>

#include <cstdint>
#include <functional>
#include <set>

#include "bookpages.h"

namespace fln::epub {

// How the text looks: as the page shows it (one size, the page's colour), or with the
// font tags' sizes and colours, held to what stays readable.
enum class TextStyles { AsShown, FromTags };

// The classes that give each block its alignment (and, from tags, its size and colour),
// and the style sheet that defines the ones used and no others. Sizes are relative to
// the page's base of 12 points, so a reader's own font size still scales the book.
class StyleSheet {
public:
    // Called once for each tag colour that is replaced by the page's, with its contrast.
    using ColourNote = std::function<void(std::uint32_t rgb, double contrast)>;

    explicit StyleSheet(TextStyles styles = TextStyles::AsShown, ColourNote note = {})
        : styles_(styles)
        , note_(std::move(note))
    {}
    // The class attribute's value for a block (may be empty); remembers what it used.
    QString classesOf(const Block& block);
    // The same without remembering: safe on several threads at once. note() then
    // remembers the block's classes, in the order the blocks come.
    QString classesFor(const Block& block) const;
    void note(const Block& block);
    QString css() const;

private:
    TextStyles styles_;
    ColourNote note_;
    std::set<QString> used_;  // "p.al", "div.picture", "div.picture.ar" ...
    std::set<double> sizes_;
    std::set<std::uint32_t> colours_;
    std::set<std::uint32_t> replaced_;
};

// The sizes readers can still read, in points: a tag's size is held between them.
constexpr double kLeastTagSize = 9;
constexpr double kMostTagSize = 24;

// The contrast ratio of two colours 0xRRGGBB, 1 to 21, as accessibility checkers count it.
double contrastRatio(std::uint32_t a, std::uint32_t b);

}  // namespace fln::epub
