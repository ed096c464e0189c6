// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Redadar Doravi developers
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "document/docstore.h"
#include "view/layout.h"

namespace fln::epub {

// The numbered pages a reader of the book can turn to, 1 up to the last one the next
// arrow reaches, that the book has an opening marker for. The others show empty and are
// left out, which keeps the pages taken within what a book can hold.
struct BookPages {
    std::vector<std::int32_t> numbers;  // ascending
    // The runs of reachable pages without a marker, first and last page of each.
    std::vector<std::pair<std::int64_t, std::int64_t>> unmarked;
};
BookPages numberedPages(const redadar::docstore& store);

// One element of a page as another reader shows it.
struct Block {
    enum class Kind { Text, Picture };
    Kind kind = Kind::Text;
    std::optional<redadar::Alignment> align;
    // Text: the run the element prints, whole, since a reflowing reader has no line cuts
    // to lose a tail in, and also when its size gives the page no line to print it on.
    // It lies in the store's document text, which must stay as it is while it is used.
    std::u16string_view text;
    double size = 0;                      // text: the point size the tag gives
    std::optional<std::uint32_t> colour;  // text: 0xRRGGBB when the tag names one
    bool lined = true;                    // text: false when the page prints it on no line
    std::u16string name;                  // picture: the file name as written
    std::int64_t width = 0;               // picture: the size the page copies
    std::int64_t height = 0;
};

struct PageContent {
    std::int32_t number = 0;
    std::vector<Block> blocks;
    // Characters of the blocks' text that the page's lines never print: the tail its
    // line count leaves over, and the text of elements printed on no line.
    std::int64_t unshownCharacters = 0;
    std::u16string firstLine;  // the first printed line with more than blanks in it
};

// Selects page n and takes its elements from the layout at the default view measures.
// Calls on copies of one store may run on several threads at once.
PageContent pageContent(redadar::docstore& store, std::int32_t n);

}  // namespace fln::epub
