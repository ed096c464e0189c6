// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Redadar Doravi developers
#include "commands.h"

#include <QFileInfo>
#include <QBuffer>
#include <QImage>
#include <QImageWriter>
#include <QJsonArray>
#include <QJsonDocument>

#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include "bookinput.h"
#include "bookjson.h"
#include "document/atomicsave.h"
#include "document/bookfile.h"
#include "document/fileformat.h"
#include "document/qtext.h"
#include "exportcommands.h"
#include "infocommand.h"
#include "outputfile.h"
#include "pagelist.h"
#include "picturelookup.h"
#include "problems.h"
#include "view/canvas.h"
#include "view/pageselect.h"
#include "view/paintshortage.h"
#include "view/viewport.h"

namespace fln {

using redadar::toQString;

namespace {

// Carries out the subcommands and holds the table that ties their names to functions. A caller
// takes a row from subcommands() and calls its run with the parsed arguments. For most rows that
// is withBook or paintingBook, which read the first file and pass the loaded store on to a
// handler; check and info get the arguments directly. The store carries the selected page, so
// handlers that work on one page call selectPage before they lay out or print it. Handlers here
// that write a file print their JSON only after the write has succeeded.
void print(const QJsonObject& object)
{
    const QByteArray bytes = QJsonDocument(object).toJson(QJsonDocument::Indented);
    std::fwrite(bytes.constData(), 1, std::size_t(bytes.size()), stdout);
}

// Returns the exit code for a failure, so that a caller can report and leave in one statement. The
// message goes to standard error and keeps standard output free for JSON.
int fail(const QString& file, const QString& reason)
{
    std::fprintf(stderr, "fln: %s: %s\n", file.toLocal8Bit().constData(),
                 reason.toLocal8Bit().constData());
    return 1;
}

int layout(redadar::docstore& store, const Arguments& a)
{
    // visual and pageJson take no page number: they work on the page that selectPage has put into
    // the store, so this call has to come first.
    redadar::view::selectPage(store, a.page);
    const redadar::view::Drawing drawing = redadar::view::visual(store, a.measures);
    PictureLookup pictures(toQString(store.docdir));
    auto found = [&](const std::u16string& name) {
        // Only Found counts as found. A picture that is outside the folder, missing, unreadable or
        // over the budget is reported as false, without the reason; check is the subcommand that
        // tells these apart.
        return pictures.find(name).verdict == PictureLookup::Verdict::Found;
    };
    print(layoutJson(drawing, found));
    return 0;
}

// The band that shadow(scroll) shows of the page, at the view's inner size.
QImage viewBand(redadar::docstore& store, std::int32_t page, std::int64_t top,
                const redadar::view::ViewMeasures& measures)
{
    // This changes the store's selected page, which is why the store is not const here.
    redadar::view::selectPage(store, page);
    redadar::view::PageCanvas canvas;
    canvas.setDrawing(redadar::view::visual(store, measures, redadar::view::TextOps::Deferred),
                      toQString(store.docdir));
    QImage band = redadar::view::existingImage(
        QImage(measures.innerWidth, measures.innerHeight, QImage::Format_RGB32));
    // top is the page position shown at the band's upper edge. The image has the view's inner
    // size, so the height of the page does not change the size of the result.
    canvas.paintBand(band, top);
    return band;
}

// The picture as a PNG file's bytes; empty when it cannot be encoded. Written into
// memory, a picture that exists fails to encode only for want of memory.
QByteArray pngBytes(const QImage& image)
{
    QByteArray bytes;
    // The buffer writes straight into bytes, so the array holds the encoded picture as soon as the
    // writer is done.
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "png");
    if (!writer.write(image)) {
        // A null image is the one failure reported by an empty result, which writePng turns into a
        // message. For a real image the failure is thrown as bad_alloc, so it does not pass for a
        // picture that cannot be encoded.
        if (!image.isNull())
            throw std::bad_alloc();
        return {};
    }
    return bytes;
}

// Written whole or not at all: a failed write leaves no half picture behind.
int writePng(const QImage& image, const QString& output, const QString& book,
             Placement placement = Placement::NewFile)
{
    // The picture is encoded in full before the output is touched, so a failure here leaves the
    // file as it was.
    const QByteArray bytes = pngBytes(image);
    if (bytes.isEmpty())
        return fail(output, QStringLiteral("the picture cannot be encoded"));
    // writeOutput gives a reason only when it fails; an empty optional means that the bytes are
    // written.
    if (const auto reason = writeOutput(output, bytes, identityOf(book), placement))
        return fail(output, *reason);
    return 0;
}

int render(redadar::docstore& store, const Arguments& a)
{
    // The band starts at the value bandTop makes of the scroll argument. That value, not the
    // argument, is printed as "top", so the reader learns which band the picture shows.
    const std::int64_t top = redadar::view::bandTop(a.scroll);
    const QImage band = viewBand(store, a.page, top, a.measures);
    // writePng returns 0 when it succeeds, so a nonzero value is the exit code to hand on.
    if (const int failed = writePng(band, a.output, a.files.front()))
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
    // Position 1 is the second operand. at() relies on the parser having demanded both files named
    // in the table row.
    const QString& output = a.files.at(1);
    // Page 0 from its top, with default measures: the thumbnail does not depend on any page or
    // view given in the arguments.
    const QImage band = viewBand(store, 0, 0, redadar::view::ViewMeasures{});
    // The longer side becomes a.size and the other follows in proportion. With size 256, a band of
    // 800 x 400 would become 256 x 128, and those are the numbers printed below.
    const QImage small = redadar::view::existingImage(
        band.scaled(a.size, a.size, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    // Thumbnailing services make the file and read the picture back through it.
    if (const int failed = writePng(small, output, a.files.front(), Placement::InPlace))
        return failed;
    print(QJsonObject{{QStringLiteral("output"), output},
                      {QStringLiteral("width"), small.width()},
                      {QStringLiteral("height"), small.height()}});
    return 0;
}

// Needs a book that was not refused, since the store is dereferenced; check tests for that before
// both of its calls. The kinds keep the order of the tags, one for each segment.
std::vector<Problem> problemsOf(const BookInput& book)
{
    std::vector<SegmentKind> kinds;
    for (const bool tag : book.tags)
        kinds.push_back(tag ? SegmentKind::Tag : SegmentKind::Text);
    return findProblems(*book.store, std::move(kinds));
}

// One book: its problems. Several: one result each, in order, a refused one with its reason.
int check(const Arguments& a)
{
    // A single book prints a bare object, several print an array whose entries name their file. A
    // single refused book prints no JSON, as readBookArgument has already given the reason on
    // standard error.
    if (a.files.size() == 1) {
        const BookInput book = readBookArgument(a.files.front());
        if (!book.store)
            return 1;
        const std::vector<Problem> problems = problemsOf(book);
        print(problemsJson(problems));
        return problems.empty() ? 0 : 1;
    }
    QJsonArray results;
    bool clean = true;
    for (const QString& name : a.files) {
        const BookInput book = readBookArgument(name);
        // A refused book takes its place in the array and the loop goes on. With three books of
        // which the second is refused, three entries are printed and the exit code is 1.
        if (!book.store) {
            results.append(QJsonObject{{QStringLiteral("file"), name}, {QStringLiteral("refused"), book.refusal}});
            clean = false;
            continue;
        }
        const std::vector<Problem> problems = problemsOf(book);
        QJsonObject result = problemsJson(problems);
        result.insert(QStringLiteral("file"), name);
        results.append(result);
        clean = clean && problems.empty();
    }
    // print takes an object, so the array is serialised here in the same indented form.
    const QByteArray bytes = QJsonDocument(results).toJson(QJsonDocument::Indented);
    std::fwrite(bytes.constData(), 1, std::size_t(bytes.size()), stdout);
    return clean ? 0 : 1;
}

int resave(redadar::docstore& store, const Arguments& a)
{
    const QString& out = a.files.at(1);
    std::string bytes;
    // Encoding comes before any writing, so a character that Shift-JIS lacks leaves OUT untouched.
    // Its code is padded to four hexadecimal digits: 0xE9 is shown as U+00E9.
    if (const auto error = redadar::encodeBook(store, bytes))
        return fail(out, QStringLiteral("Shift-JISで書けない文字があります (U+%1)")
                             .arg(uint(error->character), 4, 16, QLatin1Char('0'))
                             .toUpper());
    if (const auto reason = writeOutput(out, QByteArray::fromStdString(bytes),
                                        identityOf(a.files.front())))
        return fail(out, *reason);
    // Reached only once OUT has been written; a failed write returns above and removes nothing.
    redadar::removeStaleTemporaries(QFile::encodeName(out).toStdString());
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

// A subcommand on the one book that comes first among its files; a page it asks for
// that the book lacks is warned of, and shows empty as in the window.
template <int (*onBook)(redadar::docstore&, const Arguments&)>
int withBook(const Arguments& a)
{
    // book owns the store until the handler returns, so a handler must not keep a reference to it.
    // Though book is const, the store behind its pointer is not, and handlers may select pages in
    // it.
    const BookInput book = readBookArgument(a.files.front());
    if (!book.store)
        return 1;
    // The warning does not alter the exit code. Without a page option nothing is checked, and the
    // page stays at its default of 0.
    if (a.pageGiven)
        warnOfMissingPage(*book.store, a.page, a.files.front());
    return onBook(*book.store, a);
}

// A subcommand that paints: the fonts start before the book is read, while the room
// they need is surely there.
template <int (*onBook)(redadar::docstore&, const Arguments&)>
int paintingBook(const Arguments& a)
{
    redadar::view::startFonts();
    return withBook<onBook>(a);
}

// Each row gives the name, operands, options, synopsis and function in that order. Handlers trust
// the operands column: those that read files.at(1) need a row with two operands. The handler is a
// template argument, so withBook<page> is a plain function that fits run.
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
     paintingBook<render>},
    {"check",
     "BOOK...",
     {},
     "the problems found in each book, as JSON; exits 1 when there is any",
     check},
    {"info", "BOOK...", {{"--json"}},
     "each book's head fields, pages, segments and size, one \"Key: value\" a line",
     infoCommand},
    {"resave", "BOOK OUT", {}, "writes OUT exactly as overwrite-save would", withBook<resave>},
    {"thumbnail",
     "BOOK OUT.png",
     {{"--size"}},
     "writes the index's first screen scaled to fit N x N pixels, for file managers",
     paintingBook<thumbnail>},
    {"text",
     "BOOK",
     {{"--page"}},
     "the lines the pages print, as UTF-8 text, pages parted by a form feed",
     withBook<textCommand>},
    {"export",
     "BOOK OUT.epub",
     {{"--tag-styles"}},
     "writes the book as EPUB 3 (to standard output for OUT -) and prints its warnings as JSON",
     paintingBook<exportCommand>},
};

}  // namespace

std::span<const Subcommand> subcommands()
{
    // The span refers to a static array, so pointers to its rows, such as the one in Arguments,
    // stay valid while the program runs.
    return kSubcommands;
}

}  // namespace fln
