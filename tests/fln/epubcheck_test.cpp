// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Redadar Doravi developers
// Exported books as the EPUB validator sees them: no error and no warning.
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

// Every message of epubcheck's JSON report that is not merely informative.
QStringList complaints(const QString& epub, const QString& report)
{
    QProcess check;
    check.start(QStringLiteral(JAVA_PATH),
                {"-jar", QStringLiteral(EPUBCHECK_JAR), epub, "--json", report});
    if (!check.waitForFinished(150000))
        return {"epubcheck did not finish"};
    const QJsonObject json = QJsonDocument::fromJson(readBytes(report)).object();
    if (json.isEmpty())
        return {"no report: " + QString::fromLocal8Bit(check.readAllStandardError())};
    QStringList out;
    for (const QJsonValue message : json.value("messages").toArray()) {
        const QString severity = message["severity"].toString();
        if (severity != u"INFO" && severity != u"USAGE")
            out << severity + " " + message["ID"].toString() + ": " + message["message"].toString();
    }
    if (check.exitCode() != 0 && out.isEmpty())
        out << "epubcheck exited " + QString::number(check.exitCode());
    return out;
}

void expectValid(const std::function<QString(const QDir&)>& makeBook)
{
    ASSERT_STRNE(JAVA_PATH, "")
        << "java is missing: scripts/setup installs epubcheck and its runtime";
    ASSERT_STRNE(EPUBCHECK_JAR, "") << "epubcheck is missing: scripts/setup installs it";
    QTemporaryDir dir;
    const QString book = makeBook(QDir(dir.path()));
    const QString epub = dir.filePath("book.epub");
    const FlnRun run = runFln({"export", book, epub});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    const QStringList found = complaints(epub, dir.filePath("report.json"));
    EXPECT_TRUE(found.isEmpty()) << found.join('\n').toStdString();
}

TEST(Epubcheck, TheSampleBook)
{
    expectValid([](const QDir&) { return samplePath("sample.fln"); });
}

TEST(Epubcheck, PicturesCutMissingAndShared)
{
    expectValid(exportbooks::picturesBook);
}

TEST(Epubcheck, ColoursSizesAlignmentsAndMarkupCharacters)
{
    expectValid(exportbooks::stylesBook);
}

TEST(Epubcheck, EmptyIndexEmptyPagesNoHead)
{
    expectValid(exportbooks::emptyPagesBook);
}

TEST(Epubcheck, UndecodableBytesAndControlCharacters)
{
    expectValid(exportbooks::bytesBook);
}

}  // namespace
