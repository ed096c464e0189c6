// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Redadar Doravi developers
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "docstore.h"
#include "progress.h"
#include "segmentscan.h"

namespace redadar {

// Reads the book file at path (in the file system's own encoding) into doctext,
// doclen and the head fields, as the reader does; only on success is store changed.
// The file is opened without blocking and must be a regular file; a file that changes
// while it is read is refused. threads is how many threads decode (0: as many as the
// file's size repays, up to the machine's cores, at most 8); the text is the same
// whatever it is. Progress counts bytes of the file and is reported on the calling
// thread only. Where tags is given it receives, for each segment, whether the file had it
// as a tag or as a text run. chunkBytes, for tests and fuzzers, cuts the file into smaller
// chunks than the reader's own (0).
std::optional<Refusal> loadBook(const std::string& path, docstore& store,
                                const ScanProgress& progress = {},
                                std::vector<bool>* tags = nullptr, int threads = 0,
                                std::int64_t chunkBytes = 0);

}  // namespace redadar
