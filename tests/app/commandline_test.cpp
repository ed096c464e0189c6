// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Redadar Doravi developers
#include <QDir>
#include <QFileInfo>
#include <QProcess>

#include <gtest/gtest.h>

#include "app/commandline.h"
#include "tests/support/process.h"

using namespace Qt::Literals::StringLiterals;

namespace redadar::app {
namespace {

using ProgramRun = redadar::test::ProcessRun;

using Outcome = CommandLine::Outcome;

TEST(CommandLine, ReadsOneBookOrOneRequest)
{
    struct Case {
        QStringList arguments;
        Outcome outcome;
        QString book;  // relative to the working directory
    };
    const Case cases[] = {
        {{}, Outcome::Start, {}},
        {{u"book.fln"_s}, Outcome::Start, u"book.fln"_s},
        {{u"/abs/book.fln"_s}, Outcome::Start, u"/abs/book.fln"_s},
        {{u"-"_s}, Outcome::Start, u"-"_s},
        {{u"--"_s, u"-odd.fln"_s}, Outcome::Start, u"-odd.fln"_s},
        {{u"--"_s, u"--help"_s}, Outcome::Start, u"--help"_s},
        {{u"--help"_s}, Outcome::Help, {}},
        {{u"-h"_s}, Outcome::Help, {}},
        {{u"book.fln"_s, u"--version"_s}, Outcome::Version, {}},
        {{u"--version"_s}, Outcome::Version, {}},
        {{u"a.fln"_s, u"b.fln"_s}, Outcome::UsageError, {}},
        {{u"--"_s, u"a.fln"_s, u"b.fln"_s}, Outcome::UsageError, {}},
        {{u"--bogus"_s}, Outcome::UsageError, {}},
        {{u"-platform"_s, u"xcb"_s}, Outcome::UsageError, {}},
        {{u""_s}, Outcome::UsageError, {}},
    };
    for (const Case& c : cases) {
        const CommandLine line = parseCommandLine(c.arguments);
        const std::string shown = c.arguments.join(u' ').toStdString();
        EXPECT_EQ(line.outcome, c.outcome) << shown;
        const QString expected =
            c.book.isEmpty() ? QString() : QDir::current().absoluteFilePath(c.book);
        EXPECT_EQ(line.book, expected) << shown;
        EXPECT_EQ(line.error.isEmpty(), c.outcome != Outcome::UsageError) << shown;
    }
}

// The real program, on a platform that has no display to reach: whatever it answers
// without a window, it must answer before it needs one.
ProgramRun runWithoutDisplay(const QStringList& arguments)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(u"QT_QPA_PLATFORM"_s, u"xcb"_s);
    environment.remove(u"DISPLAY"_s);
    environment.remove(u"WAYLAND_DISPLAY"_s);
    return redadar::test::runProcess(QStringLiteral(REDADAR_PATH), arguments, environment, 30000);
}

TEST(CommandLine, AnswersWithoutAWindow)
{
    const ProgramRun version = runWithoutDisplay({u"--version"_s});
    EXPECT_EQ(version.exitCode, 0) << version.err.toStdString();
    EXPECT_EQ(version.out, QByteArray("redadar " REDADAR_VERSION "\n"));

    const ProgramRun help = runWithoutDisplay({u"--help"_s});
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_TRUE(help.out.startsWith("usage: redadar [BOOK]\n")) << help.out.toStdString();
    EXPECT_TRUE(help.err.isEmpty()) << help.err.toStdString();

    // Help that cannot be delivered is no success.
    QProcess full;
    full.setStandardOutputFile(QStringLiteral("/dev/full"));
    full.start(QStringLiteral(REDADAR_PATH), {u"--version"_s});
    ASSERT_TRUE(full.waitForFinished(30000));
    EXPECT_EQ(full.exitCode(), 1);
    EXPECT_TRUE(full.readAllStandardError().contains("cannot write standard output"));

    for (const QStringList& wrong :
         {QStringList{u"a.fln"_s, u"b.fln"_s}, QStringList{u"--bogus"_s}}) {
        const ProgramRun run = runWithoutDisplay(wrong);
        EXPECT_EQ(run.exitCode, 2) << wrong.join(u' ').toStdString();
        EXPECT_TRUE(run.out.isEmpty());
        EXPECT_TRUE(run.err.startsWith("redadar: ")) << run.err.toStdString();
        EXPECT_TRUE(run.err.contains("usage: redadar [BOOK]"));
    }
}

// A start that needs a window, where none can be shown: one line saying why, and 1. A
// display that cannot be reached is said so; any other cause in the toolkit's own words.
TEST(CommandLine, SaysInOneLineWhyNoWindowCanBeShown)
{
    struct Case {
        const char* display;  // nullptr: not set
        const char* platform;
        QStringList arguments;
        QString said;  // the line, or its start when it ends in "..."
    };
    const QString noPlugin = QStringLiteral(
        "redadar: Could not find the Qt platform plugin \"nosuch\" in \"\"; This application "
        "failed to start because no Qt platform plugin could be initialized. Reinstalling the "
        "application may fix this problem. Available platform plugins are: ...");
    const QString noDisplay = u"redadar: cannot reach a display (DISPLAY is not set)"_s;
    const Case cases[] = {
        {nullptr, "xcb", {u"book.fln"_s}, noDisplay},
        {nullptr, "xcb", {}, noDisplay},
        // A display no server answers.
        {":987", "xcb", {u"book.fln"_s}, u"redadar: cannot reach the display :987"_s},
        // The toolkit's own choice of platform.
        {":987", nullptr, {}, u"redadar: cannot reach the display :987"_s},
        // No such platform: the display is not the reason, though none could be reached.
        {":987", "nosuch", {u"book.fln"_s}, noPlugin},
        {nullptr, "nosuch", {}, noPlugin},
    };
    for (const Case& c : cases) {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.remove(u"DISPLAY"_s);
        environment.remove(u"WAYLAND_DISPLAY"_s);
        environment.remove(u"QT_QPA_PLATFORM"_s);
        if (c.display)
            environment.insert(u"DISPLAY"_s, QLatin1String(c.display));
        if (c.platform)
            environment.insert(u"QT_QPA_PLATFORM"_s, QLatin1String(c.platform));
        const ProgramRun run = redadar::test::runProcess(QStringLiteral(REDADAR_PATH), c.arguments,
                                                         environment, 30000);
        SCOPED_TRACE(std::string(c.display ? c.display : "no DISPLAY") + " "
                     + (c.platform ? c.platform : "no platform"));
        EXPECT_EQ(run.exitCode, 1) << run.err.toStdString();
        EXPECT_TRUE(run.out.isEmpty());
        EXPECT_EQ(run.err.count('\n'), 1) << run.err.toStdString();
        EXPECT_TRUE(run.err.endsWith('\n'));
        const QString line = QString::fromLocal8Bit(run.err).chopped(1);
        if (c.said.endsWith(QLatin1String("...")))
            EXPECT_TRUE(line.startsWith(c.said.chopped(3))) << line.toStdString();
        else
            EXPECT_EQ(line, c.said);
    }
}

}  // namespace
}  // namespace redadar::app
