// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Redadar Doravi developers
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include "runfln.h"

using namespace redadar::test;

namespace {

using ShellRun = ProcessRun;

// One shell line with $FLN standing for the tool, so that redirections and pipes are
// the shell's own; env adds to (or, with an empty value, removes from) the environment.
ShellRun shell(const QString& line, const QList<std::pair<QString, QString>>& env = {})
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("FLN", QStringLiteral(FLN_PATH));
    for (const auto& [name, value] : env) {
        if (value.isEmpty())
            environment.remove(name);
        else
            environment.insert(name, value);
    }
    return runProcess("bash", {"-c", line}, environment);
}

const QString sample = samplePath("sample.fln");

}  // namespace

// Output the tool cannot deliver is a failure, whatever the command.
TEST(FlnOutput, LostOutputExitsOneWithAMessage)
{
    struct Case {
        const char* redirect;
        const char* said;
    };
    const Case cases[] = {
        {">&-", "standard output is closed"},
        {">/dev/full", "cannot write standard output"},
    };
    QTemporaryDir dir;
    for (const Case& c : cases) {
        for (const QString& command :
             {"segments '" + sample + "'", "check '" + sample + "'", QString("--help"),
              QString("--version"), "resave '" + sample + "' '" + dir.filePath("out.fln") + "'"}) {
            const QString line = "\"$FLN\" " + command + " " + c.redirect;
            const ShellRun run = shell(line);
            EXPECT_EQ(run.exitCode, 1) << line.toStdString();
            EXPECT_TRUE(run.err.contains(c.said))
                << line.toStdString() << ": " << run.err.toStdString();
        }
        // A closed output is found before anything is written.
        if (c.redirect == QLatin1String(">&-")) {
            EXPECT_FALSE(QFile::exists(dir.filePath("out.fln")));
        }
    }
}

// The reader's own choice to stop reading: the tool ends as any filter does, by
// SIGPIPE and without a message, even when it was started with SIGPIPE ignored.
TEST(FlnOutput, AReaderThatStopsEndsTheToolQuietly)
{
    QTemporaryDir dir;
    // Enough segments that the JSON outgrows any pipe buffer.
    QByteArray book = "<Redadar Document 1.0>\r\n<head>\r\n<title=\"\">\r\n<wrote\"\">\r\n"
                      "<HMpages=\"\">\r\n<HMindex=\"\">\r\n<DATE=\"\">\r\n</head>\r\n<index>\r\n";
    for (int i = 0; i < 4000; ++i)
        book += QByteArray(150, 'a') + "<p align=\"c\">";
    book += "</index>\r\n";
    const QString path = dir.filePath("big.fln");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write(book), book.size());
    file.close();

    const ShellRun run = shell("trap '' PIPE; \"$FLN\" segments '" + path
                               + "' | head -c 10 >/dev/null; echo \"${PIPESTATUS[0]}\"");
    EXPECT_EQ(run.out.trimmed(), "141") << run.err.toStdString();
    EXPECT_FALSE(run.err.contains("fln:")) << run.err.toStdString();

    // Read to the end, the same output is complete and the tool succeeds.
    const ShellRun whole = shell("\"$FLN\" segments '" + path + "' | wc -c");
    EXPECT_GT(whole.out.trimmed().toLongLong(), 600000);
}

// The tool never needs a display, whatever platform the session names.
TEST(FlnOutput, RunsWithAnInheritedPlatformAndNoDisplay)
{
    QTemporaryDir dir;
    const QString png = dir.filePath("band.png");
    for (const char* platform : {"xcb", "wayland", "nosuchplatform"}) {
        const QList<std::pair<QString, QString>> env = {
            {"QT_QPA_PLATFORM", platform}, {"DISPLAY", ""}, {"WAYLAND_DISPLAY", ""}};
        const ShellRun check = shell("\"$FLN\" check '" + sample + "'", env);
        EXPECT_EQ(check.exitCode, 0) << platform << ": " << check.err.toStdString();
        EXPECT_TRUE(check.out.contains("\"problems\"")) << platform;
        QFile::remove(png);
        const ShellRun render = shell("\"$FLN\" render '" + sample + "' -o '" + png + "'", env);
        EXPECT_EQ(render.exitCode, 0) << platform << ": " << render.err.toStdString();
        EXPECT_TRUE(QFile::exists(png)) << platform;
    }
}

TEST(FlnOutput, VersionIsTheProjectsVersion)
{
    const FlnRun run = runFln({"--version"});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.out, QByteArray("fln " REDADAR_VERSION "\n"));
    // Only alone: as a subcommand's option it is a usage error.
    EXPECT_EQ(runFln({"check", sample, "--version"}).exitCode, 2);
}

// Where the session gives no runtime folder (cron, a root shell, a sandbox) or one Qt
// cannot use, fln still says nothing but its own lines and leaves nothing in the
// temporary folder, where Qt would otherwise make one and keep it.
TEST(FlnOutput, NoRuntimeFolderLeavesNothingBehindAndSaysNothing)
{
    QTemporaryDir dir;
    const QString temporary = dir.filePath("tmp");
    const QString open = dir.filePath("open");  // a folder others may enter
    ASSERT_TRUE(QDir(dir.path()).mkpath("tmp"));
    ASSERT_TRUE(QDir(dir.path()).mkpath("open"));
    ASSERT_TRUE(QFile::setPermissions(open, QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                                | QFileDevice::ExeOwner | QFileDevice::ReadOther
                                                | QFileDevice::ExeOther));
    const QString png = dir.filePath("out.png");
    for (const QString& runtime : {QString(), open}) {
        for (const QString& command :
             {"segments '" + sample + "'", "check '" + sample + "'", "text '" + sample + "'",
              "render '" + sample + "' -o '" + png + "'",
              "thumbnail '" + sample + "' '" + png + "'", QString("--help")}) {
            const QString line = "\"$FLN\" " + command + " >/dev/null";
            const ShellRun run = shell(line, {{"XDG_RUNTIME_DIR", runtime}, {"TMPDIR", temporary}});
            EXPECT_EQ(run.exitCode, 0) << line.toStdString();
            EXPECT_EQ(run.err.toStdString(), "") << line.toStdString();
            EXPECT_EQ(QDir(temporary).entryList(QDir::AllEntries | QDir::NoDotAndDotDot
                                                | QDir::Hidden | QDir::System),
                      QStringList())
                << line.toStdString();
        }
    }
}
