// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Redadar Doravi developers
#include "bookinput.h"

#include <QDir>
#include <QFileInfo>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "document/bookfile.h"

namespace fln {

namespace {

// One byte past the largest book the reader takes, so that it names a longer input as
// too large rather than reading it whole.
constexpr qint64 kMostCopied = (qint64(1) << 30) + 1;

QString reasonOf(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

// Standard input as a file the reader can open: itself where it is a regular file,
// else what it delivers copied into a memory file of this process, held open in fd.
QString standardInputFile(int& fd, QString& failed)
{
    struct stat status {};
    if (::fstat(STDIN_FILENO, &status) != 0) {
        failed = reasonOf(errno);
        return {};
    }
    if (S_ISREG(status.st_mode))
        return QStringLiteral("/proc/self/fd/0");
    fd = ::memfd_create("fln-book", MFD_CLOEXEC);
    if (fd < 0) {
        failed = reasonOf(errno);
        return {};
    }
    char buffer[1 << 16];
    qint64 copied = 0;
    while (copied < kMostCopied) {
        const ssize_t n = ::read(STDIN_FILENO, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            failed = reasonOf(errno);
            return {};
        }
        if (n == 0)
            break;
        for (ssize_t done = 0; done < n;) {
            const ssize_t w = ::write(fd, buffer + done, std::size_t(n - done));
            if (w < 0 && errno == EINTR)
                continue;
            if (w <= 0) {
                failed = reasonOf(w < 0 ? errno : EIO);
                return {};
            }
            done += w;
        }
        copied += n;
    }
    return QStringLiteral("/proc/self/fd/") + QString::number(fd);
}

}  // namespace

BookInput readBookArgument(const QString& name)
{
    BookInput book;
    const bool standardInput = name == QLatin1String("-");
    int copy = -1;
    const QString path = standardInput ? standardInputFile(copy, book.refusal)
                                       : QFileInfo(name).absoluteFilePath();
    if (book.refusal.isEmpty()) {
        auto store = std::make_unique<redadar::docstore>();
        const redadar::BookResult result = redadar::readBook(path, *store, {}, &book.tags);
        if (result.ok) {
            book.bytes = QFileInfo(path).size();
            if (standardInput) {
                QString folder = QDir::currentPath();
                if (!folder.endsWith(u'/'))
                    folder += u'/';
                store->docdir = folder.toStdU16String();
            }
            book.store = std::move(store);
        } else {
            book.refusal = QString::fromStdString(result.reason);
        }
    }
    if (copy >= 0)
        ::close(copy);
    if (!book.store)
        std::fprintf(stderr, "fln: %s: %s\n", name.toLocal8Bit().constData(),
                     book.refusal.toLocal8Bit().constData());
    return book;
}

}  // namespace fln
