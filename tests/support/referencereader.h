// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Redadar Doravi developers
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "document/docstore.h"
#include "document/progress.h"
#include "document/segmentscan.h"

// A plain reader that holds the whole text: decode the bytes, join the lines, scan the
// joined text. The program reads through loadBook instead; tests and fuzzers hold its
// results against this one.
namespace redadar::reference {

// Code page 932 to UTF-16 by the codec's tables, one character at a time. Invalid bytes
// become the escape characters U+DC80..U+DCFF, one per byte.
std::u16string decode(std::string_view bytes);

// Decodes and appends to out, dropping every CR and LF: the lines of a file joined
// with nothing between them.
void decodeJoined(std::string_view bytes, std::u16string& out);

// The scan alone, without the format's checks beyond what the tables can hold:
// fills doctext and doclen exactly as the reader's character loop does. Progress
// counts characters of the joined text.
struct ScanResult {
    std::u16string doctext;
    LengthTable doclen{};
    std::vector<bool> tags;  // per listed segment: a tag's inside (true) or a text run
};
std::optional<Refusal> scanSegments(std::u16string joined, ScanResult& out,
                                    const ScanProgress& progress = {});

// Scans the joined text of a file into segments (doctext, doclen) and takes the head
// fields, as the reader does. Only on success is the result moved into store; on a
// refusal store is untouched and the reason returned.
// The joined text is taken over: its memory becomes doctext. Where tags is given it
// receives, for each listed segment, whether it was a tag's inside or a text run.
std::optional<Refusal> scanBook(std::u16string joined, docstore& store,
                                const ScanProgress& progress = {},
                                std::vector<bool>* tags = nullptr);

// The writer's text before encoding: one line per segment, bare before "/font" (but
// never the first line nor right after another bare line), otherwise in angle brackets,
// CR LF after each line. Walks the list on its own, apart from the writer's walk.
std::u16string bookLines(const docstore& store);

}  // namespace redadar::reference
