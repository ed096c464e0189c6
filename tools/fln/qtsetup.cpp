// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Redadar Doravi developers
#include "qtsetup.h"

#include <QByteArray>
#include <QString>
#include <QtGlobal>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace fln {

namespace {

// A runtime folder as Qt accepts it: a folder of this user's that only it may enter.
bool usableRuntimeFolder(const char* path)
{
    struct stat status {};
    return path && *path && ::lstat(path, &status) == 0 && S_ISDIR(status.st_mode)
        && status.st_uid == ::geteuid() && (status.st_mode & 07777) == 0700;
}

// Qt looks into the runtime folder while it starts (for a sandbox's marker file) and,
// where the session names none, makes "runtime-USER" in the temporary folder and leaves
// it there, saying so on standard error. fln keeps nothing in it: a fresh folder is
// made, held open and removed at once, and Qt is given the open folder, which it finds
// valid and empty, and which vanishes with the process.
void giveAnonymousRuntimeFolder()
{
    const char* temporary = std::getenv("TMPDIR");
    std::string name = std::string(temporary && *temporary ? temporary : "/tmp")
        + "/.fln-runtime-XXXXXX";
    if (!::mkdtemp(name.data()))
        return;
    const int fd = ::open(name.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ::rmdir(name.c_str());
    if (fd < 0)
        return;
    // The trailing separator makes the check look at the folder, not at the descriptor's link.
    const std::string held = "/proc/self/fd/" + std::to_string(fd) + "/";
    if (usableRuntimeFolder(held.c_str()))
        ::setenv("XDG_RUNTIME_DIR", held.c_str(), 1);
    else
        ::close(fd);
}

void sayAsFln(QtMsgType, const QMessageLogContext&, const QString& message)
{
    std::fprintf(stderr, "fln: %s\n", message.toLocal8Bit().constData());
}

}  // namespace

void prepareQt()
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    if (!usableRuntimeFolder(std::getenv("XDG_RUNTIME_DIR")))
        giveAnonymousRuntimeFolder();
    qInstallMessageHandler(sayAsFln);
}

}  // namespace fln
