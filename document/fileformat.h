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

// The format's checks on a scanned list: seven head segments, each long enough.
std::optional<Refusal> checkHead(const LengthTable& doclen);

// The head fields by fixed offsets from the first seven segments. The caller has
// checked that the head block is long enough.
void readHead(docstore& store);

// The writer's bytes: one line per segment, bare before "/font" (but never the first line
// nor right after another bare line), otherwise in angle brackets, CR LF after each line.
// Reports the first character that Shift-JIS cannot hold.
std::optional<sjis::EncodeError> encodeBook(const docstore& store, std::string& out);

}  // namespace redadar
