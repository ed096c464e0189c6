// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Redadar Doravi developers
#pragma once

namespace fln {

// Whether descriptor 1 is open. A closed one would be handed to the next file the
// tool opens, and the printed JSON would land in it.
bool standardOutputOpen();

// Flushes standard output; on a failed write says so on standard error and turns
// the exit code into 1.
int finishStandardOutput(int exitCode);

// A reader that closes the pipe early ends the tool by SIGPIPE, as it ends any
// filter; an inherited "ignore" is undone so that this holds however fln is started.
void endByBrokenPipe();

}  // namespace fln
