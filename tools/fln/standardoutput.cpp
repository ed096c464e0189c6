// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Redadar Doravi developers
#include "standardoutput.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>

namespace fln {

bool standardOutputOpen()
{
    return fcntl(STDOUT_FILENO, F_GETFD) != -1;
}

void endByBrokenPipe()
{
    std::signal(SIGPIPE, SIG_DFL);
}

int finishStandardOutput(int exitCode)
{
    errno = 0;
    const bool failed = std::fflush(stdout) != 0 || std::ferror(stdout);
    if (!failed)
        return exitCode;
    const int error = errno;
    // The reason is known only when the last flush is the write that failed.
    if (error)
        std::fprintf(stderr, "fln: cannot write standard output: %s\n", std::strerror(error));
    else
        std::fputs("fln: cannot write standard output\n", stderr);
    return 1;
}

}  // namespace fln
