// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Redadar Doravi developers
// Exported books as the EPUB validator and the accessibility checker see them: no
// error, no warning, no usage note the export could avoid, no accessibility violation.
#include <gtest/gtest.h>

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

#include <functional>

#include "exportbooks.h"
#include "runfln.h"

using namespace Qt::Literals::StringLiterals;

using namespace redadar::test;

namespace {

// The usage notes that come with what readers were asked to find: the page list and the
// navigation file of older readers.
const QStringList kWantedUsage = {u"NAV-002"_s, u"HTM-010"_s};

// Every message of epubcheck's JSON report that is not merely informative.
QStringList complaints(const QString& epub, const QString& report)
{
    QProcess check;
    // A run of a few seconds: the optimising compiler and the parallel collector would
    // cost more processor time than they save.
    check.start(QStringLiteral(JAVA_PATH),
                {u"-XX:TieredStopAtLevel=1"_s, u"-XX:+UseSerialGC"_s, u"-jar"_s,
                 QStringLiteral(EPUBCHECK_JAR), epub, u"-u"_s, u"--json"_s, report});
    if (!check.waitForFinished(150000))
        return {u"epubcheck did not finish"_s};
    const QJsonObject json = QJsonDocument::fromJson(readBytes(report)).object();
    if (json.isEmpty())
        return {u"no report: "_s + QString::fromLocal8Bit(check.readAllStandardError())};
    QStringList out;
    for (const QJsonValue message : json.value(u"messages"_s).toArray()) {
        const QString severity = message[u"severity"_s].toString();
        const QString id = message[u"ID"_s].toString();
        if (severity != u"INFO" && !(severity == u"USAGE" && kWantedUsage.contains(id)))
            out << severity + u" "_s + id + u": "_s + message[u"message"_s].toString();
    }
    if (check.exitCode() != 0 && out.isEmpty())
        out << u"epubcheck exited "_s + QString::number(check.exitCode());
    return out;
}

// Every violation in Ace's report, by document and rule.
QStringList violations(const QString& epub, const QString& outdir)
{
    QProcess ace;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(u"PUPPETEER_EXECUTABLE_PATH"_s, QStringLiteral(CHROMIUM_PATH));
    ace.setProcessEnvironment(env);
    ace.start(QStringLiteral(ACE_PATH), {u"-s"_s, u"-f"_s, u"-o"_s, outdir, epub});
    if (!ace.waitForFinished(150000))
        return {u"ace did not finish"_s};
    const QJsonObject json =
        QJsonDocument::fromJson(readBytes(outdir + u"/report.json"_s)).object();
    if (json.isEmpty())
        return {u"no report: "_s + QString::fromLocal8Bit(ace.readAllStandardError())};
    QStringList out;
    for (const QJsonValue document : json.value(u"assertions"_s).toArray())
        for (const QJsonValue a : document[u"assertions"_s].toArray())
            out << document[u"earl:testSubject"_s][u"url"_s].toString() + u": "_s
                    + a[u"earl:test"_s][u"dct:title"_s].toString() + u" ("_s
                    + a[u"earl:test"_s][u"earl:impact"_s].toString() + u")"_s;
    if (out.isEmpty() && json.value(u"earl:result"_s)[u"earl:outcome"_s].toString() != u"pass")
        out << u"the outcome is not pass"_s;
    return out;
}

void exportEach(const std::function<QString(const QDir&)>& makeBook,
                const std::function<void(const QString& epub, const QDir& dir)>& look)
{
    QTemporaryDir dir;
    const QString book = makeBook(QDir(dir.path()));
    for (const QStringList& options : {QStringList{}, QStringList{u"--tag-styles"_s}}) {
        const QString epub = dir.filePath(u"book.epub"_s);
        const FlnRun run = runFln(QStringList{u"export"_s, book, epub} + options);
        ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
        SCOPED_TRACE(options.join(u' ').toStdString());
        look(epub, QDir(dir.path()));
    }
}

// With REDADAR_EXPORT_ONLY set (the sanitized pass) the books are exported, under the
// sanitizers, and not handed to the checkers, which the normal pass runs.
bool exportOnly()
{
    return qEnvironmentVariableIsSet("REDADAR_EXPORT_ONLY");
}

void expectValid(const std::function<QString(const QDir&)>& makeBook)
{
    if (exportOnly()) {
        exportEach(makeBook, [](const QString&, const QDir&) {});
        return;
    }
    ASSERT_STRNE(JAVA_PATH, "")
        << "java is missing: scripts/setup installs epubcheck and its runtime";
    ASSERT_STRNE(EPUBCHECK_JAR, "") << "epubcheck is missing: scripts/setup installs it";
    exportEach(makeBook, [](const QString& epub, const QDir& dir) {
        const QStringList found = complaints(epub, dir.filePath(u"report.json"_s));
        EXPECT_TRUE(found.isEmpty()) << found.join(u'\n').toStdString();
    });
}

void expectAccessible(const std::function<QString(const QDir&)>& makeBook)
{
    if (exportOnly())
        GTEST_SKIP() << "exported by the epubcheck case";
    if (QByteArray(ACE_PATH).isEmpty() || QByteArray(CHROMIUM_PATH).isEmpty())
        GTEST_SKIP() << "Ace (ace-puppeteer) or chromium was not found when the tests were "
                        "configured: scripts/setup installs them";
    exportEach(makeBook, [](const QString& epub, const QDir& dir) {
        const QStringList found = violations(epub, dir.filePath(u"ace"_s));
        EXPECT_TRUE(found.isEmpty()) << found.join(u'\n').toStdString();
    });
}

const struct {
    const char* name;
    std::function<QString(const QDir&)> make;
} kBooks[] = {
    {"TheSampleBook", [](const QDir&) { return samplePath("sample.fln"); }},
    {"PicturesCutMissingAndShared", exportbooks::picturesBook},
    {"ColoursSizesAlignmentsAndMarkupCharacters", exportbooks::stylesBook},
    {"EmptyIndexEmptyPagesNoHead", exportbooks::emptyPagesBook},
    {"UndecodableBytesAndControlCharacters", exportbooks::bytesBook},
};

class Checked : public testing::TestWithParam<int> {};

TEST_P(Checked, ByEpubcheck)
{
    expectValid(kBooks[GetParam()].make);
}

TEST_P(Checked, ByAce)
{
    expectAccessible(kBooks[GetParam()].make);
}

INSTANTIATE_TEST_SUITE_P(Books, Checked, testing::Range(0, int(std::size(kBooks))),
                         [](const testing::TestParamInfo<int>& info) {
                             return std::string(kBooks[info.param].name);
                         });

}  // namespace
