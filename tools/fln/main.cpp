// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Redadar Doravi developers
//
// fln: the companion tool for authors and scripts. Reads a book with the program's own
// reader and prints what the program makes of it, as JSON.
#include <QGuiApplication>

#include <cstdio>

#include "arguments.h"
#include "commands.h"
#include "document/shortage.h"
#include "document/workers.h"
#include "outputfile.h"
#include "qtsetup.h"
#include "standardoutput.h"

namespace {

QByteArray usage(const fln::Subcommand* subcommand)
{
    return (subcommand ? fln::usageText(*subcommand) : fln::usageText()).toLocal8Bit();
}

int run(const QStringList& args)
{
    const auto parsed = fln::parseArguments(args);
    if (const auto* help = std::get_if<fln::HelpWanted>(&parsed)) {
        std::fputs(usage(help->subcommand).constData(), stdout);
        return 0;
    }
    if (std::holds_alternative<fln::VersionWanted>(parsed)) {
        std::fputs("fln " REDADAR_VERSION "\n", stdout);
        return 0;
    }
    if (const auto* error = std::get_if<fln::UsageError>(&parsed)) {
        std::fprintf(stderr, "fln: %s\n%s", error->reason.toLocal8Bit().constData(),
                     usage(error->subcommand).constData());
        return 2;
    }
    const auto& arguments = std::get<fln::Arguments>(parsed);
    if (!fln::outputsAllowed(arguments))
        return 1;
    return arguments.subcommand->run(arguments);
}

// Says so with nothing left to allocate.
int shortage()
{
    std::fputs("fln: ", stderr);
    std::fputs(redadar::kShortageReason, stderr);
    std::fputs("\n", stderr);
    return 1;
}

int runTool(int argc, char** argv)
{
    fln::endByBrokenPipe();
    if (!fln::standardOutputOpen()) {
        std::fputs("fln: standard output is closed\n", stderr);
        return 1;
    }

    // Taken before Qt sees them, so that no book name is read as a Qt option.
    QStringList args;
    for (int i = 1; i < argc; ++i)
        args.push_back(QString::fromLocal8Bit(argv[i]));

    fln::prepareQt();
    int qtArgc = 1;
    QGuiApplication app(qtArgc, argv);

    const int status = run(args);
    redadar::WorkerPool::shared().endThreads();
    return fln::finishStandardOutput(status);
}

}  // namespace

// A shortage of memory or threads anywhere, in the reader, the layout, a picture, the
// JSON or Qt itself, ends the run with the refusal and exit 1, never with a signal. Any
// other exception is a fault of the program's and ends it as one.
// NOLINTNEXTLINE(bugprone-exception-escape)
int main(int argc, char** argv)
{
    return redadar::refusingShortage([&] { return runTool(argc, argv); }, shortage);
}
