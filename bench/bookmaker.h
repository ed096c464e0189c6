// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Redadar Doravi developers
#pragma once

#include <QString>

// Writes an in-format book of about 48 MB: the head, an index and pages of mostly
// Japanese text in 10000 segments, one segment a line, CR LF. Returns its path (made
// once per process, in the temporary folder).
QString benchmarkBook();

// The same kind of book, of about 1 MB: an index and three pages.
QString smallBenchmarkBook();
