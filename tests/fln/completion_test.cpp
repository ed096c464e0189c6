// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Redadar Doravi developers
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "runfln.h"

using namespace Qt::Literals::StringLiterals;

using namespace redadar::test;

namespace {

// What bash offers for the line typed so far (its last word being completed), with the
// completion file sourced and fln on the PATH, in a folder of a few files.
QStringList offered(const QTemporaryDir& dir, const QString& typed)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The folder's own bin comes first, so "fln" in the script means the link to the program under
    // test even where another one is installed.
    environment.insert(u"PATH"_s, dir.filePath(u"bin"_s) + u':' + environment.value(u"PATH"_s));
    // The line travels as an environment variable rather than being pasted into the script, so its
    // blanks and quotes need no escaping.
    environment.insert(u"TYPED"_s, typed);
    // Sets by hand what bash would set before calling _fln. read splits at blanks and drops a
    // trailing one, so a line ending in a blank gets an empty last word: "fln check " gives the
    // words fln, check and '', and COMP_CWORD is 2. arg() fills in %1 and leaves the %s of printf
    // alone.
    const QString script = QStringLiteral(
        "source '" COMPLETION_FILE "'\n"
        "cd '%1/files'\n"
        "read -ra COMP_WORDS <<<\"$TYPED\"\n"
        "[[ $TYPED == *' ' ]] && COMP_WORDS+=('')\n"
        "COMP_CWORD=$((${#COMP_WORDS[@]} - 1))\n"
        "_fln\n"
        "printf '%s\\n' \"${COMPREPLY[@]}\"\n")
                               .arg(dir.path());
    const ProcessRun run = runProcess(u"bash"_s, {u"-c"_s, script}, environment);
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(run.err, "");
    // With nothing offered, printf still prints one empty line, which SkipEmptyParts turns into
    // the empty list that cases such as "fln page a.fln " expect.
    QStringList words = QString::fromUtf8(run.out).split(u'\n', Qt::SkipEmptyParts);
    words.sort();
    return words;
}

}  // namespace

// Subcommands, the options of the one typed, and books or outputs of the kinds it takes.
TEST(FlnCompletion, SubcommandsOptionsAndBooks)
{
    QTemporaryDir dir;
    ASSERT_TRUE(QDir(dir.path()).mkpath(u"bin"_s));
    ASSERT_TRUE(QDir(dir.path()).mkpath(u"files/folder"_s));
    ASSERT_TRUE(QFile::link(QStringLiteral(FLN_PATH), dir.filePath(u"bin/fln"_s)));
    // Opening creates the file and leaves it empty. B.FLN is there to show that the ending counts
    // in capitals too.
    for (const char* name : {"a.fln", "B.FLN", "notes.txt", "page.png"}) {
        QFile file(dir.filePath(u"files/"_s + QLatin1String(name)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }

    struct Case {
        const char* typed;
        QStringList wanted;
    };
    const Case cases[] = {
        {"fln re", {u"render"_s, u"resave"_s}},
        {"fln i", {u"info"_s}},
        {"fln --v", {u"--version"_s}},
        {"fln render a.fln --",
         {u"--help"_s, u"--page"_s, u"--scroll"_s, u"--view-inner"_s, u"--view-width"_s}},
        {"fln render a.fln -",
         {u"--help"_s, u"--page"_s, u"--scroll"_s, u"--view-inner"_s, u"--view-width"_s, u"-o"_s}},
        {"fln info --", {u"--help"_s, u"--json"_s}},
        {"fln export a.fln out.epub --", {u"--help"_s, u"--tag-styles"_s}},
        {"fln check ", {u"B.FLN"_s, u"a.fln"_s, u"folder"_s}},
        {"fln check a.fln ", {u"B.FLN"_s, u"a.fln"_s, u"folder"_s}},
        {"fln info --json a.fln ", {u"B.FLN"_s, u"a.fln"_s, u"folder"_s}},
        {"fln page ", {u"B.FLN"_s, u"a.fln"_s, u"folder"_s}},
        {"fln page a.fln ", {}},
        {"fln page a.fln --page ", {}},
        {"fln render a.fln -o ", {u"folder"_s, u"page.png"_s}},
        {"fln render a.fln --page 2 ", {}},
        {"fln thumbnail a.fln ", {u"folder"_s, u"page.png"_s}},
        {"fln resave a.fln ", {u"B.FLN"_s, u"a.fln"_s, u"folder"_s, u"notes.txt"_s, u"page.png"_s}},
        {"fln bogus ", {}},
    };
    for (const Case& c : cases) {
        // Sorted as offered() sorts, capitals before small letters, so the table may list its
        // words in whatever order reads best.
        QStringList wanted = c.wanted;
        wanted.sort();
        EXPECT_EQ(offered(dir, QLatin1String(c.typed)), wanted) << c.typed;
    }
    // Every subcommand, as the help lists them.
    const QStringList all = offered(dir, u"fln "_s);
    // Asks with contains, not equality, so a further subcommand does not fail this loop.
    for (const char* name : {"segments", "page", "layout", "render", "check", "info", "resave",
                             "thumbnail", "text", "export", "--help", "--version"})
        EXPECT_TRUE(all.contains(QLatin1String(name))) << name;
}
