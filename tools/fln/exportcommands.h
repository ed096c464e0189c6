// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Redadar Doravi developers
#pragma once

#include "arguments.h"
#include "document/docstore.h"

namespace fln {

// fln text: the printed lines of the index and every page (or of --page N alone) as UTF-8,
// one a line, pages parted by a form feed.
int textCommand(redadar::docstore& store, const Arguments& arguments);

// fln export: the book as EPUB 3 at OUT; warnings on standard error and in the JSON.
int exportCommand(redadar::docstore& store, const Arguments& arguments);

}  // namespace fln
