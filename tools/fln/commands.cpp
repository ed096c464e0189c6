// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Redadar Doravi developers
#include "commands.h"

#include <QFileInfo>
#include <QImage>
#include <QImageWriter>
#include <QJsonDocument>
#include <QSaveFile>

#include <cstdio>
#include <memory>
#include <vector>

#include "bookjson.h"
#include "document/bookfile.h"
#include "document/qtext.h"
#include "exportcommands.h"
#include "picturelookup.h"
#include "problems.h"
#include "view/canvas.h"
#include "view/pageselect.h"
#include "view/viewport.h"

namespace fln {

using redadar::toQString;

namespace {

void print(const QJsonObject& object)
{
    const QByteArray bytes = QJsonDocument(object).toJson(QJsonDocument::Indented);
    std::fwrite(bytes.constData(), 1, std::size_t(bytes.size()), stdout);
}

int fail(const QString& file, const QString& reason)
{
    std::fprintf(stderr, "fln: %s: %s\n", file.toLocal8Bit().constData(),
                 reason.toLocal8Bit().constData());
    return 1;
}

// The book read as the window reads it, or none after reporting why it was refused;
// tags tells, for each segment, whether the file had it as a tag. An absolute path
// gives the book its folder, whatever the working directory.
std::unique_ptr<redadar::docstore> readOrReport(const QString& path, std::vector<bool>& tags)
{
    auto store = std::make_unique<redadar::docstore>();
    const redadar::BookResult result =
        redadar::readBook(QFileInfo(path).absoluteFilePath(), *store, {}, &tags);
    if (!result.ok) {
        fail(path, QString::fromStdString(result.reason));
        return nullptr;
    }
    return store;
}

int layout(redadar::docstore& store, const Arguments& a)
{
    redadar::view::selectPage(store, a.page);
    const redadar::view::Drawing drawing = redadar::view::visual(store, a.measures);
    PictureLookup pictures(toQString(store.docdir));
    auto found = [&](const std::u16string& name) {
        return pictures.find(name).verdict == PictureLookup::Verdict::Found;
    };
    print(layoutJson(drawing, found));
    return 0;
}

// The band that shadow(scroll) shows of the page, at the view's inner size.
QImage viewBand(redadar::docstore& store, std::int32_t page, std::int64_t top,
                const redadar::view::ViewMeasures& measures)
{
    redadar::view::selectPage(store, page);
    redadar::view::PageCanvas canvas;
    canvas.setDrawing(redadar::view::visual(store, measures, redadar::view::TextOps::Deferred),
                      toQString(store.docdir));
    QImage band(measures.innerWidth, measures.innerHeight, QImage::Format_RGB32);
    canvas.paintBand(band, top);
    return band;
}

// Written whole or not at all: a failed write leaves no half picture behind.
int writePng(const QImage& image, const QString& output)
{
    QSaveFile file(output);
    if (!file.open(QIODevice::WriteOnly))
        return fail(output, file.errorString());
    QImageWriter writer(&file, "png");
    if (!writer.write(image)) {
        file.cancelWriting();
        return fail(output, writer.errorString());
    }
    if (!file.commit())
        return fail(output, file.errorString());
    return 0;
}

int render(redadar::docstore& store, const Arguments& a)
{
    const std::int64_t top = redadar::view::bandTop(a.scroll);
    const QImage band = viewBand(store, a.page, top, a.measures);
    if (const int failed = writePng(band, a.output))
        return failed;
    print(QJsonObject{{QStringLiteral("output"), a.output},
                      {QStringLiteral("top"), qint64(top)},
                      {QStringLiteral("width"), band.width()},
                      {QStringLiteral("height"), band.height()}});
    return 0;
}

// The index's first screen at the view's size, fitted into size x size.
int thumbnail(redadar::docstore& store, const Arguments& a)
{
    const QString& output = a.files.at(1);
    const QImage band = viewBand(store, 0, 0, redadar::view::ViewMeasures{});
    const QImage small = band.scaled(a.size, a.size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    if (const int failed = writePng(small, output))
        return failed;
    print(QJsonObject{{QStringLiteral("output"), output},
                      {QStringLiteral("width"), small.width()},
                      {QStringLiteral("height"), small.height()}});
    return 0;
}

int check(const Arguments& a)
{
    std::vector<bool> tags;
    const std::unique_ptr<redadar::docstore> store = readOrReport(a.files.front(), tags);
    if (!store)
        return 1;
    std::vector<SegmentKind> kinds;
    for (const bool tag : tags)
        kinds.push_back(tag ? SegmentKind::Tag : SegmentKind::Text);
    const std::vector<Problem> problems = findProblems(*store, std::move(kinds));
    print(problemsJson(problems));
    return problems.empty() ? 0 : 1;
}

int resave(redadar::docstore& store, const Arguments& a)
{
    const QString& out = a.files.at(1);
    const redadar::BookResult result = redadar::writeBook(out, store);
    if (!result.ok)
        return fail(out, QString::fromStdString(result.reason));
    print(QJsonObject{{QStringLiteral("written"), out},
                      {QStringLiteral("segments"), redadar::segmentCount(store.doclen)}});
    return 0;
}

int segments(redadar::docstore& store, const Arguments&)
{
    print(segmentsJson(store));
    return 0;
}

int page(redadar::docstore& store, const Arguments& a)
{
    redadar::view::selectPage(store, a.page);
    print(pageJson(store));
    return 0;
}

// A subcommand on the one book that comes first among its files.
template <int (*onBook)(redadar::docstore&, const Arguments&)>
int withBook(const Arguments& a)
{
    std::vector<bool> tags;
    const std::unique_ptr<redadar::docstore> store = readOrReport(a.files.front(), tags);
    return store ? onBook(*store, a) : 1;
}

const Subcommand kSubcommands[] = {
    {"segments", "BOOK", {}, "the head fields and every segment, as JSON", withBook<segments>},
    {"page",
     "BOOK",
     {{"--page"}},
     "the text and segment lengths of one page, as JSON",
     withBook<page>},
    {"layout",
     "BOOK",
     {{"--page"}, {"--view-width"}, {"--view-inner"}},
     "the laid-out page: its height, scroll range and drawing operations, as JSON",
     withBook<layout>},
    {"render",
     "BOOK",
     {{"--page"}, {"--scroll"}, {"--view-width"}, {"--view-inner"}, {"-o", true}},
     "writes the band of the page that the view shows, as a PNG picture",
     withBook<render>},
    {"check",
     "BOOK",
     {},
     "the problems found in the book, as JSON; exits 1 when there is any",
     check},
    {"resave", "BOOK OUT", {}, "writes OUT exactly as overwrite-save would", withBook<resave>},
    {"thumbnail",
     "BOOK OUT.png",
     {{"--size"}},
     "writes the index's first screen scaled to fit N x N pixels, for file managers",
     withBook<thumbnail>},
    {"text",
     "BOOK",
     {{"--page"}},
     "the lines the pages print, as UTF-8 text, pages parted by a form feed",
     withBook<textCommand>},
    {"export",
     "BOOK OUT.epub",
     {{"--tag-styles"}},
     "writes the book as EPUB 3 (to standard output for OUT -) and prints its warnings as JSON",
     withBook<exportCommand>},
};

}  // namespace

std::span<const Subcommand> subcommands()
{
    return kSubcommands;
}

}  // namespace fln
