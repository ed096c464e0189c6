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

using namespace redadar::test;

namespace {

// The usage notes that come with what readers were asked to find: the page list and the
// navigation file of older readers.
const QStringList kWantedUsage = {"NAV-002", "HTM-010"};

// Every message of epubcheck's JSON report that is not merely informative.
QStringList complaints(const QString& epub, const QString& report)
{
    QProcess check;
    check.start(QStringLiteral(JAVA_PATH),
                {"-jar", QStringLiteral(EPUBCHECK_JAR), epub, "-u", "--json", report});
    if (!check.waitForFinished(150000))
        return {"epubcheck did not finish"};
    const QJsonObject json = QJsonDocument::fromJson(readBytes(report)).object();
    if (json.isEmpty())
        return {"no report: " + QString::fromLocal8Bit(check.readAllStandardError())};
    QStringList out;
    for (const QJsonValue message : json.value("messages").toArray()) {
        const QString severity = message["severity"].toString();
        const QString id = message["ID"].toString();
        if (severity != u"INFO" && !(severity == u"USAGE" && kWantedUsage.contains(id)))
            out << severity + " " + id + ": " + message["message"].toString();
    }
    if (check.exitCode() != 0 && out.isEmpty())
        out << "epubcheck exited " + QString::number(check.exitCode());
    return out;
}

// Every violation in Ace's report, by document and rule.
QStringList violations(const QString& epub, const QString& outdir)
{
    QProcess ace;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("PUPPETEER_EXECUTABLE_PATH", QStringLiteral(CHROMIUM_PATH));
    ace.setProcessEnvironment(env);
    ace.start(QStringLiteral(ACE_PATH), {"-s", "-f", "-o", outdir, epub});
    if (!ace.waitForFinished(150000))
        return {"ace did not finish"};
    const QJsonObject json =
        QJsonDocument::fromJson(readBytes(outdir + "/report.json")).object();
    if (json.isEmpty())
        return {"no report: " + QString::fromLocal8Bit(ace.readAllStandardError())};
    QStringList out;
    for (const QJsonValue document : json.value("assertions").toArray())
        for (const QJsonValue a : document["assertions"].toArray())
            out << document["earl:testSubject"]["url"].toString() + ": "
                    + a["earl:test"]["dct:title"].toString() + " ("
                    + a["earl:test"]["earl:impact"].toString() + ")";
    if (out.isEmpty() && json.value("earl:result")["earl:outcome"].toString() != u"pass")
        out << "the outcome is not pass";
    return out;
}

void exportEach(const std::function<QString(const QDir&)>& makeBook,
                const std::function<void(const QString& epub, const QDir& dir)>& look)
{
    QTemporaryDir dir;
    const QString book = makeBook(QDir(dir.path()));
    for (const QStringList& options : {QStringList{}, QStringList{"--tag-styles"}}) {
        const QString epub = dir.filePath("book.epub");
        const FlnRun run = runFln(QStringList{"export", book, epub} + options);
        ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
        SCOPED_TRACE(options.join(' ').toStdString());
        look(epub, QDir(dir.path()));
    }
}

void expectValid(const std::function<QString(const QDir&)>& makeBook)
{
    ASSERT_STRNE(JAVA_PATH, "")
        << "java is missing: scripts/setup installs epubcheck and its runtime";
    ASSERT_STRNE(EPUBCHECK_JAR, "") << "epubcheck is missing: scripts/setup installs it";
    exportEach(makeBook, [](const QString& epub, const QDir& dir) {
        const QStringList found = complaints(epub, dir.filePath("report.json"));
        EXPECT_TRUE(found.isEmpty()) << found.join('\n').toStdString();
    });
}

void expectAccessible(const std::function<QString(const QDir&)>& makeBook)
{
    if (QByteArray(ACE_PATH).isEmpty() || QByteArray(CHROMIUM_PATH).isEmpty())
        GTEST_SKIP() << "Ace (ace-puppeteer) or chromium was not found when the tests were "
                        "configured: scripts/setup installs them";
    exportEach(makeBook, [](const QString& epub, const QDir& dir) {
        const QStringList found = violations(epub, dir.filePath("ace"));
        EXPECT_TRUE(found.isEmpty()) << found.join('\n').toStdString();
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
