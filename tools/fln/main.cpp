// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Redadar Doravi developers
//
// fln: the companion tool for authors and scripts. Reads a book with the program's own
// reader and prints what the program makes of it, as JSON.
#include <QGuiApplication>

#include <cstdio>

#include "arguments.h"
#include "commands.h"

int main(int argc, char** argv)
{
    // Taken before Qt sees them, so that no book name is read as a Qt option.
    QStringList args;
    for (int i = 1; i < argc; ++i)
        args.push_back(QString::fromLocal8Bit(argv[i]));

    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    int qtArgc = 1;
    QGuiApplication app(qtArgc, argv);

    const auto parsed = fln::parseArguments(args);
    if (std::holds_alternative<fln::HelpWanted>(parsed)) {
        std::fputs(fln::usageText().toLocal8Bit().constData(), stdout);
        return 0;
    }
    if (const auto* error = std::get_if<fln::UsageError>(&parsed)) {
        std::fprintf(stderr, "fln: %s\n%s", error->reason.toLocal8Bit().constData(),
                     fln::usageText().toLocal8Bit().constData());
        return 2;
    }
    return fln::runCommand(std::get<fln::Arguments>(parsed));
}
