// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Redadar Doravi developers
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include "runfln.h"

using namespace Qt::Literals::StringLiterals;

using namespace redadar::test;

namespace {

using ShellRun = ProcessRun;

// One shell line with $FLN standing for the tool, so that redirections and pipes are
// the shell's own; env adds to (or, with an empty value, removes from) the environment.
ShellRun shell(const QString& line, const QList<std::pair<QString, QString>>& env = {})
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(u"FLN"_s, QStringLiteral(FLN_PATH));
    for (const auto& [name, value] : env) {
        if (value.isEmpty())
            environment.remove(name);
        else
            environment.insert(name, value);
    }
    return runProcess(u"bash"_s, {u"-c"_s, line}, environment);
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
             {u"segments '"_s + sample + u"'"_s, u"check '"_s + sample + u"'"_s, u"--help"_s,
              u"--version"_s,
              u"resave '"_s + sample + u"' '"_s + dir.filePath(u"out.fln"_s) + u"'"_s}) {
            const QString line = u"\"$FLN\" "_s + command + u" "_s + QLatin1String(c.redirect);
            const ShellRun run = shell(line);
            EXPECT_EQ(run.exitCode, 1) << line.toStdString();
            EXPECT_TRUE(run.err.contains(c.said))
                << line.toStdString() << ": " << run.err.toStdString();
        }
        // A closed output is found before anything is written.
        if (std::string_view(c.redirect) == ">&-") {
            EXPECT_FALSE(QFile::exists(dir.filePath(u"out.fln"_s)));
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
    const QString path = dir.filePath(u"big.fln"_s);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write(book), book.size());
    file.close();

    const ShellRun run = shell(u"trap '' PIPE; \"$FLN\" segments '"_s + path
                               + u"' | head -c 10 >/dev/null; echo \"${PIPESTATUS[0]}\""_s);
    EXPECT_EQ(run.out.trimmed(), "141") << run.err.toStdString();
    EXPECT_FALSE(run.err.contains("fln:")) << run.err.toStdString();

    // Read to the end, the same output is complete and the tool succeeds.
    const ShellRun whole = shell(u"\"$FLN\" segments '"_s + path + u"' | wc -c"_s);
    EXPECT_GT(whole.out.trimmed().toLongLong(), 600000);
}

// The tool never needs a display, whatever platform the session names.
TEST(FlnOutput, RunsWithAnInheritedPlatformAndNoDisplay)
{
    QTemporaryDir dir;
    const QString png = dir.filePath(u"band.png"_s);
    for (const char* platform : {"xcb", "wayland", "nosuchplatform"}) {
        const QList<std::pair<QString, QString>> env = {
            {u"QT_QPA_PLATFORM"_s, QLatin1String(platform)},
            {u"DISPLAY"_s, u""_s},
            {u"WAYLAND_DISPLAY"_s, u""_s}};
        const ShellRun check = shell(u"\"$FLN\" check '"_s + sample + u"'"_s, env);
        EXPECT_EQ(check.exitCode, 0) << platform << ": " << check.err.toStdString();
        EXPECT_TRUE(check.out.contains("\"problems\"")) << platform;
        QFile::remove(png);
        const ShellRun render =
            shell(u"\"$FLN\" render '"_s + sample + u"' -o '"_s + png + u"'"_s, env);
        EXPECT_EQ(render.exitCode, 0) << platform << ": " << render.err.toStdString();
        EXPECT_TRUE(QFile::exists(png)) << platform;
    }
}

TEST(FlnOutput, VersionIsTheProjectsVersion)
{
    const FlnRun run = runFln({u"--version"_s});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.out, QByteArray("fln " REDADAR_VERSION "\n"));
    // Only alone: as a subcommand's option it is a usage error.
    EXPECT_EQ(runFln({u"check"_s, sample, u"--version"_s}).exitCode, 2);
}

// Where the session gives no runtime folder (cron, a root shell, a sandbox) or one Qt
// cannot use, fln still says nothing but its own lines and leaves nothing in the
// temporary folder, where Qt would otherwise make one and keep it.
TEST(FlnOutput, NoRuntimeFolderLeavesNothingBehindAndSaysNothing)
{
    QTemporaryDir dir;
    const QString temporary = dir.filePath(u"tmp"_s);
    const QString open = dir.filePath(u"open"_s);  // a folder others may enter
    ASSERT_TRUE(QDir(dir.path()).mkpath(u"tmp"_s));
    ASSERT_TRUE(QDir(dir.path()).mkpath(u"open"_s));
    ASSERT_TRUE(QFile::setPermissions(open, QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                                | QFileDevice::ExeOwner | QFileDevice::ReadOther
                                                | QFileDevice::ExeOther));
    const QString png = dir.filePath(u"out.png"_s);
    for (const QString& runtime : {QString(), open}) {
        for (const QString& command :
             {u"segments '"_s + sample + u"'"_s, u"check '"_s + sample + u"'"_s,
              u"text '"_s + sample + u"'"_s, u"render '"_s + sample + u"' -o '"_s + png + u"'"_s,
              u"thumbnail '"_s + sample + u"' '"_s + png + u"'"_s, u"--help"_s}) {
            const QString line = u"\"$FLN\" "_s + command + u" >/dev/null"_s;
            const ShellRun run =
                shell(line, {{u"XDG_RUNTIME_DIR"_s, runtime}, {u"TMPDIR"_s, temporary}});
            EXPECT_EQ(run.exitCode, 0) << line.toStdString();
            EXPECT_EQ(run.err.toStdString(), "") << line.toStdString();
            EXPECT_EQ(QDir(temporary).entryList(QDir::AllEntries | QDir::NoDotAndDotDot
                                                | QDir::Hidden | QDir::System),
                      QStringList())
                << line.toStdString();
        }
    }
}
