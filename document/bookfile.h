// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Redadar Doravi developers
#pragma once

#include <QString>

#include <string>
#include <vector>

#include "atomicsave.h"
#include "fileformat.h"

namespace redadar {

struct BookResult {
    bool ok = true;
    std::string reason;  // UTF-8, short, in Japanese; empty on success
};

// Reads, decodes and scans a book. Only after the whole read succeeded is store
// filled: doctext, doclen, the head fields and docdir (the file's folder with its
// trailing separator). Nothing else of the store changes. Where tags is given it
// receives, for each segment, whether the file had it as a tag or as a text run.
BookResult readBook(const QString& path, docstore& store, const ScanProgress& progress = {},
                    std::vector<bool>* tags = nullptr);

// Writes the store as the writer lays it out and replaces path atomically: a failed
// write, flush or close leaves any existing file as it was, and the reason is the
// system's. Leftover temporaries of earlier saves that were killed are removed.
BookResult writeBook(const QString& path, const docstore& store,
                     LinkAtPath links = LinkAtPath::Follow);

// The folder part of a path, up to and including its last '/' or '\'.
std::u16string folderOf(std::u16string_view path);

}  // namespace redadar
