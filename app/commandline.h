// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Redadar Doravi developers
#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace redadar::app {

class Form1;

// What the command line asks of a start: `redadar [BOOK]`, `--help` or `--version`.
struct CommandLine {
    enum class Outcome { Start, Help, Version, UsageError };
    Outcome outcome = Outcome::Start;
    QString book;   // absolute path; empty: start without a book
    QString error;  // for a usage error
};

CommandLine parseCommandLine(const QStringList& arguments);

// Everything after the program's name, as the system encodes file names.
QStringList argumentsOf(int argc, char** argv);

// Prints what help, the version or a usage error call for and gives the exit code;
// nothing when the program is to start. Needs no QApplication.
std::optional<int> answerWithoutWindow(const CommandLine& line);

// Opens book once the event loop runs, so after the window was shown and laid out;
// an empty book does nothing.
void openAtStart(Form1& window, const QString& book);

}  // namespace redadar::app
