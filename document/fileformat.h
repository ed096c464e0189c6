// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Redadar Doravi developers
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "docstore.h"
#include "progress.h"
#include "segmentscan.h"
#include "sjis.h"

namespace redadar {

// Scans the joined text of a file into segments (doctext, doclen) and takes the head
// fields, as the reader does. Only on success is the result moved into store; on a
// refusal store is untouched and the reason returned.
// The joined text is taken over: its memory becomes doctext. Where tags is given it
// receives, for each listed segment, whether it was a tag's inside or a text run.
std::optional<Refusal> scanBook(std::u16string joined, docstore& store,
                                const ScanProgress& progress = {},
                                std::vector<bool>* tags = nullptr);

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

// The format's checks on a scanned list: seven head segments, each long enough.
std::optional<Refusal> checkHead(const LengthTable& doclen);

// The head fields by fixed offsets from the first seven segments. The caller has
// checked that the head block is long enough.
void readHead(docstore& store);

// The writer's text: one line per segment, bare before "/font" (but never the first line
// nor right after another bare line), otherwise in angle brackets, CR LF after each line.
std::u16string bookLines(const docstore& store);

// The writer's bytes; reports the first character that Shift-JIS cannot hold.
std::optional<sjis::EncodeError> encodeBook(const docstore& store, std::string& out);

}  // namespace redadar
