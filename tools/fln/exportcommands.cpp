// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Redadar Doravi developers
#include "exportcommands.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cstdio>

#include <sys/stat.h>
#include <unistd.h>

#include "document/qtext.h"
#include "export/bookpages.h"
#include "export/epubexport.h"
#include "export/xmltext.h"
#include "outputfile.h"
#include "view/layout.h"
#include "view/pageselect.h"

namespace fln {

namespace {

// True when stdio took all the bytes, which an empty array also meets. Output is buffered, so a
// full disk or a closed pipe may show only at a later flush.
bool write(const QByteArray& bytes)
{
    return std::fwrite(bytes.constData(), 1, std::size_t(bytes.size()), stdout)
        == std::size_t(bytes.size());
}

// The page's printed lines, each followed by a line end; undecodable bytes and control
// characters as U+FFFD.
std::u16string pageLines(redadar::docstore& store, std::int32_t n, epub::Replaced& replaced)
{
    // Changes the store: the layout below reads the page text and length from it, so the page must
    // be selected first.
    redadar::view::selectPage(store, n);
    const redadar::view::Drawing drawing =
        redadar::view::layoutPage(store.pagetext, store.pagelen, redadar::view::ViewMeasures{});
    std::u16string lines;
    for (const redadar::view::DrawOp& op : drawing.ops) {
        if (op.kind != redadar::view::DrawOp::Kind::Text)
            continue;
        // The same count is passed for each line and page, so the caller can warn once for the
        // whole run.
        lines += epub::printableText(redadar::view::lineText(drawing, op), replaced);
        lines += u'\n';
    }
    return lines;
}

void warn(const QString& book, const QString& what)
{
    std::fprintf(stderr, "fln: %s: %s\n", book.toLocal8Bit().constData(),
                 what.toLocal8Bit().constData());
}

}  // namespace

int textCommand(redadar::docstore& store, const Arguments& a)
{
    epub::Replaced replaced;
    bool written = true;
    if (a.pageGiven) {
        written = write(redadar::toQString(pageLines(store, a.page, replaced)).toUtf8());
    } else {
        // Page 0, the index, comes first with no form feed. Each numbered page brings its own in
        // front, so pages 1 and 2 give index, feed, page 1, feed, page 2, with none at the end.
        written = write(redadar::toQString(pageLines(store, 0, replaced)).toUtf8());
        for (const std::int32_t n : epub::numberedPages(store).numbers) {
            const QString page = redadar::toQString(pageLines(store, n, replaced));
            // Once a write has failed, the && keeps later pages from being written, so the output
            // has no gap followed by more text.
            written = written && write((QStringLiteral("\f") + page).toUtf8());
        }
    }
    // A failed write is reported once, by the check of standard output when fln ends.
    if (!written)
        return 1;
    std::fflush(stdout);  // the text before its warnings, where both go to one place
    // Replaced characters lead to warnings only; the command still returns 0.
    for (const epub::Warning& w : epub::replacementWarnings(QStringLiteral(""), replaced))
        warn(a.files.front(), w.what);
    return 0;
}

int exportCommand(redadar::docstore& store, const Arguments& a)
{
    const QString& book = a.files.at(0);
    const QString& out = a.files.at(1);
    const bool toStandardOutput = out == QStringLiteral("-");
    const QFileInfo info(book);
    // Checked before the export, so the work is not done for output that will be refused, and no
    // binary data reaches the terminal.
    if (toStandardOutput && ::isatty(STDOUT_FILENO)) {
        warn(QStringLiteral("-"),
             QStringLiteral("standard output is a terminal; redirect it to a file or a pipe"));
        return 1;
    }
    epub::ExportOptions options;
    options.styles = a.tagStyles ? epub::TextStyles::FromTags : epub::TextStyles::AsShown;
    const epub::ExportOutcome outcome =
        epub::exportEpub(store, {info.fileName(), info.lastModified()}, options);
    // The reason is reported under the output's name, while the warnings further down carry the
    // book's.
    if (!outcome.ok) {
        warn(out, outcome.reason);
        return 1;
    }
    // writeOutput returns a reason on failure and nothing on success, so a value there means
    // failure. It gets the book's identity to check again what it opens.
    if (toStandardOutput) {
        // The EPUB is the output; the warnings go to standard error alone.
        if (!write(outcome.epub))
            return 1;
    } else if (const auto failed = writeOutput(out, outcome.epub, identityOf(book))) {
        warn(out, *failed);
        return 1;
    }
    QJsonArray warnings;
    // Reached only when the EPUB has been handed over. Each warning goes to standard error at once
    // and is also kept for the report.
    for (const epub::Warning& w : outcome.warnings) {
        warn(book, w.where + QStringLiteral(": ") + w.what);
        warnings.append(
            QJsonObject{{QStringLiteral("where"), w.where}, {QStringLiteral("what"), w.what}});
    }
    // The JSON report would land behind the EPUB's bytes in the same stream and become part of the
    // archive, so it is left out.
    if (toStandardOutput)
        return 0;
    const QJsonObject report{{QStringLiteral("written"), out},
                             {QStringLiteral("documents"), outcome.documents},
                             {QStringLiteral("pictures"), outcome.pictures},
                             {QStringLiteral("warnings"), warnings}};
    return write(QJsonDocument(report).toJson(QJsonDocument::Indented)) ? 0 : 1;
}

}  // namespace fln
