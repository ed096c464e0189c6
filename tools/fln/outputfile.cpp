// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Redadar Doravi developers
#include "outputfile.h"

#include <QFile>

#include <fcntl.h>
#include <sys/types.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "document/atomicsave.h"

namespace fln {

namespace {

// Inode numbers are unique only within one device, so both must match. A book without an identity
// matches nothing.
bool same(const struct stat& status, const std::optional<FileIdentity>& book)
{
    return book && status.st_dev == book->device && status.st_ino == book->inode;
}

QString reasonOf(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

// Repeats a system call for as long as a signal interrupts it. The call must return a negative
// number on failure; errno is then still that of the last try, for the caller to read.
template <typename Call>
auto retrying(Call call)
{
    decltype(call()) result;
    do
        result = call();
    while (result < 0 && errno == EINTR);
    return result;
}

std::optional<QString> writeAll(int fd, const QByteArray& bytes)
{
    const char* data = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        // A write may take less than it was given, as a pipe often does: if 65,536 of 100,000
        // bytes go through, the next round offers the remaining 34,464.
        const ssize_t n = retrying([&] { return ::write(fd, data, std::size_t(left)); });
        if (n < 0)
            return reasonOf(errno);
        // Nothing written and no error would keep the loop going forever. No errno belongs to this
        // case, so EIO is given.
        if (n == 0)
            return reasonOf(EIO);
        data += n;
        left -= n;
    }
    return std::nullopt;
}

}  // namespace

std::optional<FileIdentity> identityOf(const QString& book)
{
    struct stat status {};
    // Standard input redirected from a file has that file's identity. For a name, stat follows
    // links, so a link to the book gives the book's own.
    const int got = book == QLatin1String("-")
        ? ::fstat(STDIN_FILENO, &status)
        : ::stat(QFile::encodeName(book).constData(), &status);
    if (got != 0)
        return std::nullopt;
    return FileIdentity{status.st_dev, status.st_ino};
}

std::optional<QString> refusedOutput(const QString& out, const std::optional<FileIdentity>& book)
{
    struct stat status {};
    if (out == QLatin1String("-")) {
        // Catches output that the shell has redirected into the book.
        if (::fstat(STDOUT_FILENO, &status) == 0 && same(status, book))
            return QStringLiteral("standard output is the book itself");
        return std::nullopt;
    }
    const QByteArray native = QFile::encodeName(out);
    // What is not there, or cannot be looked at, is for the write to report.
    if (::lstat(native.constData(), &status) != 0)
        return std::nullopt;
    // lstat describes the link and stat what it leads to. Comparing both before the link check
    // gives a link to the book the more telling reason.
    struct stat followed {};
    if (same(status, book)
        || (::stat(native.constData(), &followed) == 0 && same(followed, book)))
        return QStringLiteral("is the book itself");
    if (S_ISLNK(status.st_mode))
        return QStringLiteral("is a symbolic link, which is not written through");
    if (S_ISDIR(status.st_mode))
        return QStringLiteral("is a folder");
    return std::nullopt;
}

bool outputsAllowed(const Arguments& a)
{
    // The first file is taken as the book, so a call with outputs must name at least one file.
    if (a.outputs.isEmpty())
        return true;
    const std::optional<FileIdentity> book = identityOf(a.files.front());
    for (const QString& out : a.outputs) {
        if (const std::optional<QString> reason = refusedOutput(out, book)) {
            std::fprintf(stderr, "fln: %s: %s\n", out.toLocal8Bit().constData(),
                         reason->toLocal8Bit().constData());
            return false;
        }
    }
    return true;
}

namespace {

std::optional<QString> newFile(const QByteArray& native, const QByteArray& bytes)
{
    // An empty name fails lstat in writeOutput and so ends up here; it gets the reason that
    // opening it would give.
    if (native.isEmpty())
        return reasonOf(ENOENT);
    const int error = redadar::replaceFile(
        native.toStdString(), std::string_view(bytes.constData(), std::size_t(bytes.size())),
        redadar::LinkAtPath::Replace);
    return error ? std::optional<QString>(reasonOf(error)) : std::nullopt;
}

// The opened file checked as refusedOutput checks the name, then written from its start.
std::optional<QString> intoOpened(int fd, const QByteArray& bytes,
                                  const std::optional<FileIdentity>& book)
{
    struct stat status {};
    // Asks about the descriptor, not the name, so the answer holds even if the path has come to
    // mean another file since it was looked at.
    if (::fstat(fd, &status) != 0)
        return reasonOf(errno);
    // Must come before the truncation below, which would empty the book.
    if (same(status, book))
        return QStringLiteral("is the book itself");
    // Cuts the old content so that a shorter new one leaves no tail behind. Pipes and devices have
    // no length to cut.
    if (S_ISREG(status.st_mode) && retrying([&] { return ::ftruncate(fd, 0); }) != 0)
        return reasonOf(errno);
    // Opened without waiting for a reader; the writes may wait for one.
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    if (std::optional<QString> reason = writeAll(fd, bytes))
        return reason;
    // Some write errors show only when the data is forced to disk. Pipes and many devices do not
    // support this, so it is asked of regular files alone.
    if (S_ISREG(status.st_mode) && retrying([&] { return ::fsync(fd); }) != 0)
        return reasonOf(errno);
    return std::nullopt;
}

}  // namespace

std::optional<QString> writeOutput(const QString& out, const QByteArray& bytes,
                                   const std::optional<FileIdentity>& book, Placement placement)
{
    // A name of "-" has no special meaning here; exportCommand writes to standard output itself.
    const QByteArray native = QFile::encodeName(out);
    struct stat status {};
    const bool exists = ::lstat(native.constData(), &status) == 0;
    // When lstat fails for another reason than a missing file, newFile is tried too, and its error
    // is the one reported.
    if (!exists || (S_ISREG(status.st_mode) && placement == Placement::NewFile))
        return newFile(native, bytes);
    if (S_ISLNK(status.st_mode))
        return QStringLiteral("is a symbolic link, which is not written through");
    if (S_ISDIR(status.st_mode))
        return QStringLiteral("is a folder");
    // A regular file to write in place, or a device or a pipe, opened as it was looked at.
    const int fd = retrying([&] {
        // O_NONBLOCK keeps the open from hanging on a pipe that has no reader; it fails instead.
        // O_NOFOLLOW makes a link put there since lstat fail with ELOOP. O_TRUNC is left out
        // because the file must be checked before it is emptied.
        return ::open(native.constData(),
                      O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    });
    if (fd < 0)
        return errno == ELOOP ? QStringLiteral("is a symbolic link, which is not written through")
                              : reasonOf(errno);
    // Kept rather than returned at once, so that the descriptor is closed on failure too.
    std::optional<QString> failed = intoOpened(fd, bytes, book);
    // Closed once, whatever it returns: the descriptor is gone even after EINTR.
    const int closed = ::close(fd) == 0 || errno == EINTR ? 0 : errno;
    // The earlier failure wins. An error from close alone still counts, since some file systems
    // report a lost write only then.
    if (failed)
        return failed;
    if (closed)
        return reasonOf(closed);
    return std::nullopt;
}

}  // namespace fln
