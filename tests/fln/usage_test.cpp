// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Redadar Doravi developers
#include <gtest/gtest.h>

#include <QMap>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>

#include "runfln.h"

using namespace Qt::Literals::StringLiterals;

using namespace redadar::test;

namespace {

// The usage lines that `fln --help` gives for its subcommands, as "fln NAME ...".
QStringList subcommandLines()
{
    const FlnRun help = runFln({u"--help"_s});
    EXPECT_EQ(help.exitCode, 0);
    QStringList lines;
    for (const QString& line : QString::fromUtf8(help.out).split(u'\n'))
        if (line.startsWith(QLatin1String("  fln ")) && !line.contains(u"SUBCOMMAND"_s)
            && !line.contains(u"--version"_s))
            lines += line.trimmed();
    return lines;
}

// The options a usage line shows, with the placeholders of their values ("" for none).
QMap<QString, QString> optionsOf(const QString& line)
{
    QMap<QString, QString> options;
    static const QRegularExpression option(QStringLiteral("(--?[a-z-]+)(?: ([A-Z][A-Za-z.]*))?"));
    for (auto it = option.globalMatch(line); it.hasNext();) {
        const auto match = it.next();
        options[match.captured(1)] = match.captured(2);
    }
    return options;
}

}  // namespace

// Every call the usage shows is one the parser takes, with every option it lists; an
// option the line does not list is refused. The help, the parser and the dispatch read
// one table, so they cannot drift apart.
TEST(FlnUsage, EveryCallTheUsageShowsRuns)
{
    const QStringList lines = subcommandLines();
    ASSERT_GE(lines.size(), 9) << "too few subcommands in --help";
    QTemporaryDir dir;
    const QMap<QString, QString> values = {{u"N"_s, u"1"_s},
                                           {u"STEP"_s, u"0"_s},
                                           {u"U"_s, u"401.02"_s},
                                           {u"WxH"_s, u"401x255"_s},
                                           {u"OUT.png"_s, dir.filePath(u"out.png"_s)},
                                           {u""_s, u""_s}};
    QSet<QString> allOptions;
    for (const QString& line : lines) {
        const QMap<QString, QString> options = optionsOf(line);
        allOptions.unite(QSet<QString>(options.keyBegin(), options.keyEnd()));
    }

    for (const QString& line : lines) {
        const QStringList words = line.split(u' ');
        const QString& name = words.at(1);
        SCOPED_TRACE(line.toStdString());

        const FlnRun own = runFln({name, u"--help"_s});
        EXPECT_EQ(own.exitCode, 0);
        EXPECT_TRUE(own.out.startsWith((u"usage: "_s + line + u'\n').toUtf8()))
            << own.out.toStdString();

        QStringList call = {name};
        for (const QString& word : words.mid(2)) {
            if (word.startsWith(u'-') || word.startsWith(u'['))
                break;
            call += word.startsWith(u"BOOK"_s) ? samplePath("sample.fln")
                                               : dir.filePath(u"out-"_s + word);
        }
        const QMap<QString, QString> options = optionsOf(line);
        for (auto it = options.begin(); it != options.end(); ++it) {
            ASSERT_TRUE(values.contains(it.value())) << it.value().toStdString();
            call += it.key();
            if (!it.value().isEmpty())
                call += values[it.value()];
        }
        const FlnRun run = runFln(call);
        EXPECT_EQ(run.exitCode, 0)
            << call.join(u' ').toStdString() << ": " << run.err.toStdString();

        for (const QString& other : allOptions) {
            if (options.contains(other))
                continue;
            const FlnRun refused = runFln({name, samplePath("sample.fln"), other, u"1"_s});
            EXPECT_EQ(refused.exitCode, 2) << other.toStdString();
            EXPECT_TRUE(refused.err.contains((u"is no option of "_s + name).toUtf8()))
                << refused.err.toStdString();
        }
    }
}

// A subcommand's usage error shows that subcommand's usage, not the whole tool's.
TEST(FlnUsage, AUsageErrorShowsTheSubcommandsUsage)
{
    const FlnRun run = runFln({u"thumbnail"_s, samplePath("sample.fln")});
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_TRUE(run.err.contains("usage: fln thumbnail BOOK OUT.png [--size N]\n"))
        << run.err.toStdString();
    EXPECT_FALSE(run.err.contains("fln render")) << run.err.toStdString();
    EXPECT_TRUE(runFln({u"help"_s, u"thumbnail"_s}).out.startsWith("usage: fln thumbnail "));
}
