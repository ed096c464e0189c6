// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Redadar Doravi developers
#include "commandline.h"

#include <QFileInfo>
#include <QMetaObject>

#include <cstdio>

#include "app/form1.h"

namespace redadar::app {

namespace {

const char kUsage[] =
    "usage: redadar [BOOK]\n"
    "Opens BOOK, a .fln e-book, as Files > Open would; without it starts with an empty book.\n"
    "  -h, --help     print this text and exit\n"
    "      --version  print the version and exit\n";

CommandLine usageError(const QString& error)
{
    return {CommandLine::Outcome::UsageError, {}, error};
}

}  // namespace

// Arguments are taken from left to right, and the first help, version or unknown option decides at
// once. Books are counted only after the loop, so "a.fln b.fln --help" still gives Help, while
// "--bad --help" is a usage error.
CommandLine parseCommandLine(const QStringList& arguments)
{
    QStringList books;
    bool optionsEnded = false;
    for (const QString& argument : arguments) {
        // Only the first "--" is swallowed; after it everything is a book, so "-- -h" names a file
        // called "-h".
        if (!optionsEnded && argument == QLatin1String("--")) {
            optionsEnded = true;
        } else if (!optionsEnded
                   && (argument == QLatin1String("-h") || argument == QLatin1String("--help"))) {
            return {CommandLine::Outcome::Help, {}, {}};
        } else if (!optionsEnded && argument == QLatin1String("--version")) {
            return {CommandLine::Outcome::Version, {}, {}};
        } else if (!optionsEnded && argument.startsWith(QLatin1Char('-')) && argument.size() > 1) {
            // A lone "-" is not an option: it falls through and is taken as a book's name.
            return usageError(QStringLiteral("unknown option \"%1\"").arg(argument));
        } else {
            books.push_back(argument);
        }
    }
    if (books.size() > 1)
        return usageError(QStringLiteral("only one book can be opened"));
    if (books.isEmpty())
        return {};
    // An empty book in the result means a start without one, so an empty argument has to be
    // refused here.
    if (books.front().isEmpty())
        return usageError(QStringLiteral("the book's name is empty"));
    // The open dialog answers with absolute paths too.
    return {CommandLine::Outcome::Start, QFileInfo(books.front()).absoluteFilePath(), {}};
}

QStringList argumentsOf(int argc, char** argv)
{
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments.push_back(QString::fromLocal8Bit(argv[i]));
    return arguments;
}

std::optional<int> answerWithoutWindow(const CommandLine& line)
{
    switch (line.outcome) {
    case CommandLine::Outcome::Start: return std::nullopt;
    case CommandLine::Outcome::Help: std::fputs(kUsage, stdout); break;
    case CommandLine::Outcome::Version: std::fputs("redadar " REDADAR_VERSION "\n", stdout); break;
    case CommandLine::Outcome::UsageError:
        std::fprintf(stderr, "redadar: %s\n%s", line.error.toLocal8Bit().constData(), kUsage);
        // Returns past the check below, which concerns standard output only.
        return 2;
    }
    // Output is buffered, so a full disk may show only at the flush; ferror also catches a write
    // that failed earlier.
    if (std::fflush(stdout) == 0 && !std::ferror(stdout))
        return 0;
    std::fputs("redadar: cannot write standard output\n", stderr);
    return 1;
}

void openAtStart(Form1& window, const QString& book)
{
    if (book.isEmpty())
        return;
    // The lambda holds its own copy of the path but only a reference to the window. With the
    // window as context, the queued call is dropped if the window is destroyed first.
    QMetaObject::invokeMethod(
        &window, [&window, book] { window.openFile(book); }, Qt::QueuedConnection);
}

}  // namespace redadar::app
