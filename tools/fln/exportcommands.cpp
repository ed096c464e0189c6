// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Redadar Doravi developers
#include "exportcommands.h"

#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cstdio>

#include "document/qtext.h"
#include "export/bookpages.h"
#include "export/epubexport.h"
#include "export/xmltext.h"
#include "view/layout.h"
#include "view/pageselect.h"

namespace fln {

namespace {

bool write(const QByteArray& bytes)
{
    return std::fwrite(bytes.constData(), 1, std::size_t(bytes.size()), stdout)
        == std::size_t(bytes.size());
}

// The page's printed lines, each followed by a line end; undecodable bytes as U+FFFD.
std::u16string pageLines(redadar::docstore& store, std::int32_t n, epub::Replaced& replaced)
{
    redadar::view::selectPage(store, n);
    const redadar::view::Drawing drawing =
        redadar::view::layoutPage(store.pagetext, store.pagelen, redadar::view::ViewMeasures{});
    std::u16string lines;
    for (const redadar::view::DrawOp& op : drawing.ops) {
        if (op.kind != redadar::view::DrawOp::Kind::Text)
            continue;
        lines += epub::withoutEscapes(redadar::view::lineText(drawing, op), replaced);
        lines += u'\n';
    }
    return lines;
}

}  // namespace

int textCommand(redadar::docstore& store, const Arguments& a)
{
    epub::Replaced replaced;
    bool written = true;
    if (a.pageGiven) {
        written = write(redadar::toQString(pageLines(store, a.page, replaced)).toUtf8());
    } else {
        written = write(redadar::toQString(pageLines(store, 0, replaced)).toUtf8());
        for (const std::int32_t n : epub::numberedPages(store).numbers) {
            const QString page = redadar::toQString(pageLines(store, n, replaced));
            written = written && write(("\f" + page).toUtf8());
        }
    }
    // A failed write is reported once, by the check of standard output when fln ends.
    if (!written)
        return 1;
    std::fflush(stdout);  // the text before its warnings, where both go to one place
    if (replaced.undecodable > 0)
        std::fprintf(stderr, "fln: %s: bytes that are not Shift-JIS, shown as U+FFFD: %lld\n",
                     a.files.front().toLocal8Bit().constData(), (long long)replaced.undecodable);
    return 0;
}

int exportCommand(redadar::docstore& store, const Arguments& a)
{
    const QString& book = a.files.at(0);
    const QString& out = a.files.at(1);
    const QFileInfo info(book);
    // Writing over the book itself would lose it for an EPUB.
    if (QFileInfo(out).exists() && QFileInfo(out).canonicalFilePath() == info.canonicalFilePath()) {
        std::fprintf(stderr, "fln: %s: is the book itself\n", out.toLocal8Bit().constData());
        return 1;
    }
    const epub::ExportOutcome outcome =
        epub::exportEpub(store, {info.fileName(), info.lastModified()}, out);
    if (!outcome.ok) {
        std::fprintf(stderr, "fln: %s: %s\n", out.toLocal8Bit().constData(),
                     outcome.reason.toLocal8Bit().constData());
        return 1;
    }
    QJsonArray warnings;
    for (const epub::Warning& w : outcome.warnings) {
        std::fprintf(stderr, "fln: %s: %s: %s\n", book.toLocal8Bit().constData(),
                     w.where.toLocal8Bit().constData(), w.what.toLocal8Bit().constData());
        warnings.append(QJsonObject{{"where", w.where}, {"what", w.what}});
    }
    const QJsonObject report{{"written", out},
                             {"documents", outcome.documents},
                             {"pictures", outcome.pictures},
                             {"warnings", warnings}};
    return write(QJsonDocument(report).toJson(QJsonDocument::Indented)) ? 0 : 1;
}

}  // namespace fln
