// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Redadar Doravi developers
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "runfln.h"

using namespace redadar::test;

namespace {

// What bash offers for the line typed so far (its last word being completed), with the
// completion file sourced and fln on the PATH, in a folder of a few files.
QStringList offered(const QTemporaryDir& dir, const QString& typed)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("PATH", dir.filePath("bin") + ':' + environment.value("PATH"));
    environment.insert("TYPED", typed);
    const QString script = QStringLiteral(
        "source '" COMPLETION_FILE "'\n"
        "cd '%1/files'\n"
        "read -ra COMP_WORDS <<<\"$TYPED\"\n"
        "[[ $TYPED == *' ' ]] && COMP_WORDS+=('')\n"
        "COMP_CWORD=$((${#COMP_WORDS[@]} - 1))\n"
        "_fln\n"
        "printf '%s\\n' \"${COMPREPLY[@]}\"\n")
                               .arg(dir.path());
    const ProcessRun run = runProcess("bash", {"-c", script}, environment);
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(run.err, "");
    QStringList words = QString::fromUtf8(run.out).split('\n', Qt::SkipEmptyParts);
    words.sort();
    return words;
}

}  // namespace

// Subcommands, the options of the one typed, and books or outputs of the kinds it takes.
TEST(FlnCompletion, SubcommandsOptionsAndBooks)
{
    QTemporaryDir dir;
    ASSERT_TRUE(QDir(dir.path()).mkpath("bin"));
    ASSERT_TRUE(QDir(dir.path()).mkpath("files/folder"));
    ASSERT_TRUE(QFile::link(QStringLiteral(FLN_PATH), dir.filePath("bin/fln")));
    for (const char* name : {"a.fln", "B.FLN", "notes.txt", "page.png"}) {
        QFile file(dir.filePath(QString("files/") + name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }

    struct Case {
        const char* typed;
        QStringList wanted;
    };
    const Case cases[] = {
        {"fln re", {"render", "resave"}},
        {"fln i", {"info"}},
        {"fln --v", {"--version"}},
        {"fln render a.fln --", {"--help", "--page", "--scroll", "--view-inner", "--view-width"}},
        {"fln render a.fln -", {"--help", "--page", "--scroll", "--view-inner", "--view-width", "-o"}},
        {"fln info --", {"--help", "--json"}},
        {"fln export a.fln out.epub --", {"--help", "--tag-styles"}},
        {"fln check ", {"B.FLN", "a.fln", "folder"}},
        {"fln check a.fln ", {"B.FLN", "a.fln", "folder"}},
        {"fln info --json a.fln ", {"B.FLN", "a.fln", "folder"}},
        {"fln page ", {"B.FLN", "a.fln", "folder"}},
        {"fln page a.fln ", {}},
        {"fln page a.fln --page ", {}},
        {"fln render a.fln -o ", {"folder", "page.png"}},
        {"fln render a.fln --page 2 ", {}},
        {"fln thumbnail a.fln ", {"folder", "page.png"}},
        {"fln resave a.fln ", {"B.FLN", "a.fln", "folder", "notes.txt", "page.png"}},
        {"fln bogus ", {}},
    };
    for (const Case& c : cases) {
        QStringList wanted = c.wanted;
        wanted.sort();
        EXPECT_EQ(offered(dir, c.typed), wanted) << c.typed;
    }
    // Every subcommand, as the help lists them.
    const QStringList all = offered(dir, "fln ");
    for (const char* name : {"segments", "page", "layout", "render", "check", "info", "resave",
                             "thumbnail", "text", "export", "--help", "--version"})
        EXPECT_TRUE(all.contains(name)) << name;
}
