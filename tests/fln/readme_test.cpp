// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Redadar Doravi developers
#include <gtest/gtest.h>

#include "runfln.h"

using namespace Qt::Literals::StringLiterals;

using namespace redadar::test;

// The README shows what `fln check` prints for the broken fixture; it must stay true.
TEST(FlnReadme, TheCheckExampleIsTheRealOutput)
{
    const QByteArray readme = readBytes(samplePath("../README.md"));
    const QByteArray call = "$ build/tools/fln/fln check tests/fixtures/fln/broken.fln\n";
    const qsizetype from = readme.indexOf(call);
    ASSERT_GE(from, 0) << "the README shows no check example";
    const qsizetype start = from + call.size();
    const qsizetype end = readme.indexOf("```", start);
    ASSERT_GT(end, start);

    const FlnRun run = runFln({u"check"_s, fixturePath("fln/broken.fln")});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(readme.mid(start, end - start).toStdString(), run.out.toStdString());
}

// Every call --help shows is a row of the README's table, word for word, and every
// subcommand and option is in the manual page: a new one cannot go unmentioned.
TEST(FlnReadme, TheTableAndTheManualNameEveryCallAndOption)
{
    const QByteArray readme = readBytes(samplePath("../README.md"));
    const QByteArray manual = readBytes(QStringLiteral(MANUAL_FILE));
    ASSERT_FALSE(manual.isEmpty());
    const FlnRun help = runFln({u"--help"_s});
    ASSERT_EQ(help.exitCode, 0);
    int calls = 0;
    for (const QByteArray& raw : help.out.split('\n')) {
        if (!raw.startsWith("  fln "))
            continue;
        const QByteArray line = raw.trimmed();
        ++calls;
        EXPECT_TRUE(readme.contains("| `" + line + "` |")) << line.toStdString();
        const QList<QByteArray> words = line.split(' ');
        const QByteArray& name = words.at(1);
        if (!name.startsWith('-') && name != "SUBCOMMAND") {
            EXPECT_TRUE(manual.contains(".B fln " + name + "\n")) << name.toStdString();
        }
        for (QByteArray word : words) {
            word.replace("[", "").replace("]", "");
            if (!word.startsWith('-'))
                continue;
            // The manual writes each hyphen as \-.
            const QByteArray escaped = QByteArray(word).replace("-", "\\-");
            EXPECT_TRUE(manual.contains(".B " + escaped) || manual.contains(".BI " + escaped)
                        || manual.contains(".BR " + escaped))
                << word.toStdString();
        }
    }
    EXPECT_GE(calls, 12);
}
