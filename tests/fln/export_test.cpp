// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Redadar Doravi developers
// fln export: what the exported documents hold, checked against the books.
#include <gtest/gtest.h>

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QJsonArray>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimeZone>

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include "epubfile.h"
#include "exportbooks.h"
#include "runfln.h"
#include "tests/support/imagecheck.h"

using namespace redadar::test;

namespace {

using namespace Qt::Literals::StringLiterals;
using epubfile::Block;

// Runs fln export on sample and specially made books and checks the resulting EPUB: pages, style
// sheet, package, navigation and pictures, along with the warnings and exit code. exportBook runs
// the program, reads the archive back and keeps both in an Exported, whose page and file look
// documents up by name; shape then reduces a page to pairs that compare in one step. The later
// tests look at refusals and failing outputs, where the exit code, the message and what is left on
// disk matter. Tests that write files do so in a temporary folder of their own.
struct Exported {
    FlnRun run;
    // Empty when the output could not be opened as an archive, which is why the tests assert the
    // exit code before they look at pages.
    std::vector<epubfile::Entry> entries;
    QStringList warnings;  // "where: what"

    // Takes a name below EPUB/. A missing document gives empty data, which is not well-formed XML,
    // so the expectation fails here and a missing page cannot pass for an empty one.
    std::vector<Block> page(const QString& file) const
    {
        QString error;
        std::vector<Block> out =
            epubfile::blocks(epubfile::data(entries, u"EPUB/"_s + file), &error);
        EXPECT_TRUE(error.isEmpty()) << file.toStdString() << ": " << error.toStdString();
        return out;
    }
    // Takes the full name within the archive, with EPUB/ in front, unlike page. A missing entry
    // gives empty data, which the tests also use to show that a file was not written.
    QByteArray file(const QString& name) const { return epubfile::data(entries, name); }
};

Exported exportBook(const QString& book, const QString& out)
{
    Exported e;
    e.run = runFln({u"export"_s, book, out});
    e.entries = epubfile::entries(out);
    // A run that printed no JSON report gives an empty array here and so no warnings.
    for (const QJsonValue w : e.run.json().value(u"warnings"_s).toArray())
        e.warnings << w[u"where"_s].toString() + u": "_s + w[u"what"_s].toString();
    return e;
}

// The labels of the navigation document's table of contents, joined with '|'.
QString tocLabels(const QByteArray& nav)
{
    const QString text = QString::fromUtf8(nav);
    const qsizetype from = text.indexOf(u"<nav epub:type=\"toc\""_s);
    // Cut off at the first </nav>, so that the links of the landmarks and of the page list are not
    // taken for contents.
    const QString toc = text.mid(from, text.indexOf(u"</nav>"_s, from) - from);
    QStringList labels;
    // Works on the raw markup: character references in a label stay as they are written.
    for (const auto& m : QRegularExpression(u"<a href=\"[^\"]*\">([^<]*)</a>"_s).globalMatch(toc))
        labels << m.captured(1);
    return labels.join(u'|');
}

// Joins a list for the message of a failed expectation.
std::string text(const QStringList& list)
{
    return list.join(u" / "_s).toStdString();
}

// p: [classes, text]; div: [classes, src WxH].
std::vector<std::pair<QString, QString>> shape(const std::vector<Block>& blocks)
{
    // Anything that is not a p is taken for a picture's division, as in "images/picture-1.png
    // 120x90"; text inside such a division is not compared.
    std::vector<std::pair<QString, QString>> out;
    for (const Block& b : blocks) {
        if (b.element == u"p")
            out.emplace_back(b.classes, b.text);
        else
            out.emplace_back(b.classes,
                             QStringLiteral("%1 %2x%3").arg(b.src).arg(b.width).arg(b.height));
    }
    return out;
}

using Shape = std::vector<std::pair<QString, QString>>;

TEST(FlnExport, TheSampleBooksPagesKeepTheirTextSizesAlignmentsAndPictures)
{
    QTemporaryDir dir;
    const Exported e = exportBook(samplePath("sample.fln"), dir.filePath(u"sample.epub"_s));
    ASSERT_EQ(e.run.exitCode, 0) << e.run.err.toStdString();
    EXPECT_TRUE(e.warnings.isEmpty()) << text(e.warnings);
    // The index and the 5 pages.
    EXPECT_EQ(e.run.json().value(u"documents"_s).toInt(), 6);
    EXPECT_EQ(e.run.json().value(u"pictures"_s).toInt(), 2);

    // The container: mimetype first and stored, then the rest compressed (the PNG files
    // stored, since they deflate no further), every file readable by all when unpacked.
    ASSERT_FALSE(e.entries.empty());
    EXPECT_EQ(e.entries[0].name, u"mimetype"_s);
    EXPECT_TRUE(e.entries[0].stored);
    // Compared whole, so a line end after the type would fail.
    EXPECT_EQ(e.entries[0].data, "application/epub+zip");
    EXPECT_FALSE(e.file(u"META-INF/container.xml"_s).isEmpty());
    for (const epubfile::Entry& entry : e.entries) {
        EXPECT_EQ(entry.stored, entry.name == u"mimetype" || entry.name.endsWith(u".png"_s))
            << entry.name.toStdString();
        // Octal for a regular file that its owner may write and others may read.
        EXPECT_EQ(entry.mode, 0100644) << entry.name.toStdString();
    }

    const Shape index = {
        {u"ac"_s, u"庭の一年"_s},
        {u"ac"_s, u"一　春の庭"_s},
        {u"ac"_s, u"二　夏の庭"_s},
        {u"ac"_s, u"三　秋の庭"_s},
        {u"ac"_s, u"四　冬の庭"_s},
        {u"ac"_s, u"五　ふたたび春"_s},
        {u"ar"_s, u"矢印で頁をめくってください"_s},
    };
    EXPECT_EQ(shape(e.page(u"index.xhtml"_s)), index);

    // Literals next to each other are one string: each long text here is a single paragraph, not
    // one per drawn line.
    const Shape page1 = {
        {u"ac"_s, u"一　春の庭"_s},
        {u"al"_s,
         u"三月の終わり、庭の隅の梅がようやく白い花を開いた。"
         u"冷たい風の中にも、どこか甘い匂いがまじっている。"_s},
        {u"picture ac"_s, u"images/picture-1.png 120x90"_s},
        {u"al"_s,
         u"土をやわらかく耕し、小さな畝を三本つくる。一本目には豆、"
         u"二本目には菜の花、三本目には何を蒔くか、まだ決めていない。"_s},
        {u"ar"_s, u"三月二十八日　晴れ"_s},
    };
    EXPECT_EQ(shape(e.page(u"page-1.xhtml"_s)), page1);

    const Shape page5 = {
        {u"ac"_s, u"五　ふたたび春"_s},
        {u"al"_s,
         u"梅が散るころ、三本目の畝に何を蒔くかをようやく決めた。"
         u"去年の秋に拾った、名前のわからない種である。"_s},
        {u"al"_s, u"どんな芽が出るのか、だれにもわからない。それでこそ庭は面白い。"_s},
        {u"ac"_s, u"おわり"_s},
    };
    EXPECT_EQ(shape(e.page(u"page-5.xhtml"_s)), page5);

    // The pictures are the sample's own pixels at the tag's size.
    const QImage garden = QImage::fromData(e.file(u"EPUB/images/picture-1.png"_s), "PNG");
    const QImage source(samplePath("garden.bmp"));
    ASSERT_EQ(garden.size(), QSize(120, 90));
    ASSERT_FALSE(source.isNull());
    // Two opposite corners and a point inside, enough to notice a picture that is shifted,
    // mirrored or upside down. pixel() gives the colour whatever format either image is held in.
    for (const QPoint p : {QPoint(0, 0), QPoint(119, 89), QPoint(60, 30)})
        EXPECT_EQ(garden.pixel(p), source.pixel(p));
    EXPECT_EQ(QImage::fromData(e.file(u"EPUB/images/picture-2.png"_s), "PNG").size(),
              QSize(120, 80));

    // One size and the page's colour for all text, as the view draws it; only the rules
    // that some element uses.
    const QByteArray css = e.file(u"EPUB/book.css"_s);
    // These are compared as text, line ends and indentation included, so a change in how the style
    // sheet is laid out has to be followed here.
    for (const char* rule : {"p.ac {\n  text-align: center;", "p.ar {\n  text-align: right;",
                             "p.al {\n  text-align: left;\n  padding-left: 0.5em;",
                             "div.picture.ac {\n  text-align: center;",
                             "overflow-wrap: anywhere;"})
        EXPECT_TRUE(css.contains(rule)) << rule;
    for (const char* absent : {"font-size", "color", "picture.al", "picture.ar"})
        EXPECT_FALSE(css.contains(absent)) << absent;
    for (const char* file : {"index.xhtml", "page-1.xhtml", "page-5.xhtml"}) {
        const QByteArray page = e.file(u"EPUB/"_s + QLatin1String(file));
        // The leading blank makes this match a size class that follows an alignment, as in "ac
        // s12".
        EXPECT_FALSE(page.contains(" s1")) << file;
        EXPECT_FALSE(page.contains("&quot;")) << file;
    }

    // The pictures' alternative text is their file's name without its extension, and
    // the package says the book is to be seen as well as read.
    EXPECT_TRUE(e.file(u"EPUB/page-1.xhtml"_s).contains("alt=\"garden\""));
    const QByteArray opf = e.file(u"EPUB/package.opf"_s);
    for (const char* property :
         {"schema:accessMode\">textual", "schema:accessMode\">visual",
          "schema:accessModeSufficient\">textual,visual",
          "schema:accessibilityFeature\">alternativeText"})
        EXPECT_TRUE(opf.contains(property)) << property;
}

TEST(FlnExport, PackageAndNavigationComeFromTheHead)
{
    QTemporaryDir dir;
    const QString book = dir.filePath(u"sample.fln"_s);
    // A copy, so that its modification time can be set without touching the sample itself.
    ASSERT_TRUE(QFile::copy(samplePath("sample.fln"), book));
    // A fixed time well in the past, so the modified date found in the package can come from the
    // book's file and not from the clock.
    const QDateTime changed(QDate(2020, 2, 3), QTime(4, 5, 6), QTimeZone::utc());
    {
        // The block closes the file before the export reads it, and setFileTime needs it open.
        QFile f(book);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.setFileTime(changed, QFileDevice::FileModificationTime));
    }
    const Exported e = exportBook(book, dir.filePath(u"a.epub"_s));
    ASSERT_EQ(e.run.exitCode, 0) << e.run.err.toStdString();
    const QByteArray opf = e.file(u"EPUB/package.opf"_s);
    EXPECT_EQ(epubfile::elementText(opf, u"title"_s), u"庭の一年"_s);
    EXPECT_EQ(epubfile::elementText(opf, u"creator"_s), u"名もなき庭師"_s);
    // The head gives the date as 2026年4月1日; the package has it in ISO form.
    EXPECT_EQ(epubfile::elementText(opf, u"date"_s), u"2026-04-01"_s);
    EXPECT_EQ(epubfile::elementText(opf, u"language"_s), u"ja"_s);
    EXPECT_TRUE(opf.contains("<meta property=\"dcterms:modified\">2020-02-03T04:05:06Z</meta>"));
    EXPECT_TRUE(opf.contains("<meta name=\"generator\" content=\"Redadar Doravi fln "));
    const QString id = epubfile::elementText(opf, u"identifier"_s);
    // 32 hexadecimal digits and 4 hyphens make 36 characters.
    EXPECT_TRUE(QRegularExpression(u"^urn:uuid:[0-9a-f-]{36}$"_s).match(id).hasMatch())
        << id.toStdString();
    // The spine reads the index first, then the pages in order.
    const QString spine = QString::fromUtf8(opf.mid(opf.indexOf("<spine>")));
    // Searched from <spine> on, so that matches earlier in the package do not count.
    QStringList order;
    for (const auto& m : QRegularExpression(u"idref=\"([^\"]+)\""_s).globalMatch(spine))
        order << m.captured(1);
    EXPECT_EQ(
        order,
        QStringList({u"index"_s, u"page-1"_s, u"page-2"_s, u"page-3"_s, u"page-4"_s, u"page-5"_s}));

    // The contents name each page by its first line; landmarks and a page list follow.
    const QByteArray nav = e.file(u"EPUB/nav.xhtml"_s);
    // The index is listed under 目次; a page's label is its number between hyphens, then its first
    // line.
    EXPECT_EQ(tocLabels(nav),
              u"目次|- 1 - 一　春の庭|- 2 - 二　夏の庭|- 3 - 三　秋の庭|- 4 - 四　冬の庭|"
              "- 5 - 五　ふたたび春"_s);
    EXPECT_TRUE(nav.contains("<nav epub:type=\"toc\" id=\"toc\" role=\"doc-toc\">"));
    EXPECT_TRUE(nav.contains("<a epub:type=\"toc\" href=\"index.xhtml\">"));
    EXPECT_TRUE(nav.contains("<a epub:type=\"bodymatter\" href=\"page-1.xhtml\">"));
    EXPECT_TRUE(nav.contains("<li><a href=\"page-5.xhtml\">5</a></li>"));
    // The older readers' contents say the same, under the package's identifier.
    const QByteArray ncx = e.file(u"EPUB/toc.ncx"_s);
    // The first text element is the book's title; the labels after it are the same as in the
    // navigation document.
    EXPECT_EQ(epubfile::elementText(ncx, u"text"_s),
              u"庭の一年|目次|- 1 - 一　春の庭|- 2 - 二　夏の庭|- 3 - 三　秋の庭|- 4 - 四　冬の庭|"
              "- 5 - 五　ふたたび春"_s);
    EXPECT_TRUE(opf.contains("<spine toc=\"ncx\">"));

    // What accessibility checkers look for in the package; the copy has no pictures
    // beside it, so it shows none and its text alone serves.
    for (const char* property :
         {"schema:accessMode\">textual", "schema:accessModeSufficient\">textual<",
          "schema:accessibilityFeature\">tableOfContents", "schema:accessibilityHazard\">none",
          "schema:accessibilitySummary\">"})
        EXPECT_TRUE(opf.contains(property)) << property;
    // One search covers both the access mode and the sufficient mode.
    EXPECT_FALSE(opf.contains("visual"));

    // The cover: the index's first screen, in its proportions, at e-readers' width.
    EXPECT_TRUE(opf.contains("href=\"images/cover.png\" media-type=\"image/png\" "
                             "properties=\"cover-image\""));
    const QImage cover = QImage::fromData(e.file(u"EPUB/images/cover.png"_s), "PNG");
    // The screen is 401 by 255, so at 800 wide the height is 255 * 800 / 401 = 508.7, rounded to
    // 509.
    EXPECT_EQ(cover.size(), QSize(800, 509));
    // A failed render leads to an empty path and so to a null image, which the size assertion
    // below catches.
    const QImage screen = QImage::fromData(
        readBytes(runFln({u"render"_s, book, u"-o"_s, dir.filePath(u"screen.png"_s)}).exitCode == 0
                      ? dir.filePath(u"screen.png"_s)
                      : QString()),
        "PNG");
    ASSERT_EQ(screen.size(), QSize(401, 255));
    // Scaling up and back again changes single pixels, so the two are compared by their mean
    // difference and not for equality.
    EXPECT_LT(meanDifference(cover.scaled(screen.size(), Qt::IgnoreAspectRatio,
                                          Qt::SmoothTransformation),
                             screen),
              8);
    // Without this, a blank cover next to a blank screen would pass the comparison above.
    QImage white(screen.size(), QImage::Format_RGB32);
    white.fill(Qt::white);
    EXPECT_GT(meanDifference(screen, white), 1) << "the screen is not blank";

    // The same book gives the same bytes; another book another identifier.
    const Exported again = exportBook(book, dir.filePath(u"b.epub"_s));
    // The two runs differ in output path and moment, so neither may leave a trace in the file.
    EXPECT_EQ(readBytes(dir.filePath(u"a.epub"_s)), readBytes(dir.filePath(u"b.epub"_s)));
    QByteArray changedText = readBytes(book);
    // One digit for another keeps the length, and the folder "other" lets the file keep its name,
    // so the identifier cannot rest on title, name and length alone.
    changedText.replace("size=\"10\"", "size=\"11\"");
    const QString other =
        exportbooks::writeFile(QDir(dir.path()), u"other/sample.fln"_s, changedText);
    const Exported third = exportBook(other, dir.filePath(u"c.epub"_s));
    ASSERT_EQ(third.run.exitCode, 0);
    EXPECT_NE(epubfile::elementText(third.file(u"EPUB/package.opf"_s), u"identifier"_s), id);
}

TEST(FlnExport, PicturesAreCutAsThePageCopiesThemAndMissingOnesReported)
{
    QTemporaryDir dir;
    const QString book = exportbooks::picturesBook(QDir(dir.path()));
    const Exported e = exportBook(book, dir.filePath(u"pictures.epub"_s));
    ASSERT_EQ(e.run.exitCode, 0) << e.run.err.toStdString();
    // In the order the page names them. A picture outside the book's folder is reported in the
    // same words as a missing one, while a file that is there but is no usable picture has words
    // of its own.
    EXPECT_EQ(e.warnings,
              QStringList({u"page 1: picture not found: missing.bmp"_s,
                           u"page 1: picture not found: ../outside.bmp"_s,
                           u"page 1: picture cannot be read: broken.bmp"_s}));
    // Reported on standard error as well.
    EXPECT_TRUE(e.run.err.contains("page 1: picture not found: missing.bmp"));
    EXPECT_TRUE(e.run.err.contains("page 1: picture cannot be read: broken.bmp"));

    // The three reported pictures leave no block behind; the text after them follows directly.
    const Shape page = {
        {u"picture ac"_s, u"images/picture-1.png 10x8"_s},
        // A tag larger than the picture: only the picture's own pixels.
        {u"picture al"_s, u"images/picture-2.png 20x16"_s},
        {u"picture ar"_s, u"images/picture-1.png 10x8"_s},
        {u"picture ar"_s, u"images/picture-3.png 5x5"_s},
        {u"ar"_s, u"after"_s},
    };
    EXPECT_EQ(shape(e.page(u"page-1.xhtml"_s)), page);
    // Four places but three files: picture-1 is stored once and shown twice.
    EXPECT_EQ(e.run.json().value(u"pictures"_s).toInt(), 3);

    const QImage cut = QImage::fromData(e.file(u"EPUB/images/picture-1.png"_s), "PNG");
    ASSERT_EQ(cut.size(), QSize(10, 8));
    // Pixel by pixel from the upper left corner: a picture scaled down to 10 by 8 would have the
    // right size and still fail here. ASSERT stops at the first wrong pixel instead of reporting
    // up to 80.
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 10; ++x)
            ASSERT_EQ(cut.pixel(x, y), exportbooks::gardenPixel(x, y)) << x << "," << y;
    EXPECT_EQ(QImage::fromData(e.file(u"EPUB/images/picture-2.png"_s), "PNG").size(),
              QSize(20, 16));
    EXPECT_EQ(QImage::fromData(e.file(u"EPUB/images/picture-3.png"_s), "PNG").size(), QSize(5, 5));
    // Pictures that could not be used take no number and leave no file.
    EXPECT_TRUE(e.file(u"EPUB/images/picture-4.png"_s).isEmpty());
    EXPECT_TRUE(
        e.file(u"EPUB/package.opf"_s)
            .contains(
                "<item id=\"picture-3\" href=\"images/picture-3.png\" media-type=\"image/png\"/>"));
}

TEST(FlnExport, AlignmentsAndMarkupCharactersCarryOverInThePagesOwnSizeAndColour)
{
    QTemporaryDir dir;
    const QString book = exportbooks::stylesBook(QDir(dir.path()));
    const Exported e = exportBook(book, dir.filePath(u"styles.epub"_s));
    ASSERT_EQ(e.run.exitCode, 0) << e.run.err.toStdString();
    const Shape page = {
        {u""_s, u"unset"_s},
        {u"al"_s, u"red"_s},
        {u"al"_s, u"blue"_s},  // u"x"_s is no alignment: left stays
        {u"ac"_s, u"black"_s},
        {u"ar"_s, u"no colour"_s},
        {u"ar"_s, u"a & b \"q\" 'r'"_s},
        {u"ar"_s, u"  two  spaces　全角"_s},
        {u"ar"_s, u"invisible"_s},  // size 00: the page prints one empty line, the text goes out
        {u"ar"_s, u"/font"_s},
        {u"ar"_s, u"\n"_s},  // the page's last segment: an empty run
    };
    EXPECT_EQ(shape(e.page(u"page-1.xhtml"_s)), page);
    // The 9 characters are "invisible", the run of size 00.
    EXPECT_EQ(e.warnings,
              QStringList({u"page 1: text the page never shows, exported all the same: 9 "
                           u"characters"_s}));

    const QByteArray css = e.file(u"EPUB/book.css"_s);
    EXPECT_TRUE(css.contains("white-space: pre-wrap;"));
    // The page has no picture, and without --tag-styles the tags' sizes and colours stay out, so
    // no rule for any of these is written.
    for (const char* absent : {"color", "font-size", "picture"})
        EXPECT_FALSE(css.contains(absent)) << absent;
    EXPECT_EQ(epubfile::elementText(e.file(u"EPUB/package.opf"_s), u"date"_s), u"2026-04-01"_s);
}

// With --tag-styles the tags' sizes and colours go out, held to what stays readable on
// the white page; every colour that is not is named once.
TEST(FlnExport, TagStylesKeepSizesWithinReadableBoundsAndOnlyColoursThatContrast)
{
    QTemporaryDir dir;
    std::vector<QByteArray> segments = exportbooks::head(u"色", u"", u"2", u"");
    segments.insert(segments.end(), {"index", "/index", "page 1"});
    // A size is two characters of the tag, so " 1" and "1." are valid entries that both read as 1.
    // The colours mix capitals and small letters, which the export has to treat alike.
    const struct {
        const char16_t* size;
        const char16_t* colour;
        const char* text;
    } elements[] = {
        {u" 1", u"000000", "tiny"},   {u"99", u"000000", "huge"},  {u"16", u"0000C0", "blue"},
        {u"12", u"FFFFFF", "white"},  {u"12", u"ff0000", "red"},   {u"10", u"FFFFFF", "again"},
        {u"1.", u"767676", "grey"},   {u"00", u"0000C0", "none"},
    };
    // An element is three segments: the tag, its text and the closing "/font".
    for (const auto& el : elements)
        segments.insert(segments.end(), {exportbooks::fontTag(el.size, el.colour), el.text, "/font"});
    segments.insert(segments.end(), {"/page 1", "page 2", exportbooks::fontTag(u"12", u"FFFF00"),
                                     "yellow", "/font", exportbooks::fontTag(u"12", u"FFFFFF"),
                                     "white", "/font", "/page 2"});
    const QString book =
        exportbooks::writeFile(QDir(dir.path()), u"tags.fln"_s, exportbooks::bookFile(segments));
    const QString out = dir.filePath(u"tags.epub"_s);
    Exported e;
    // exportBook passes no options, so its steps are repeated here with the switch added.
    e.run = runFln({u"export"_s, book, out, u"--tag-styles"_s});
    ASSERT_EQ(e.run.exitCode, 0) << e.run.err.toStdString();
    e.entries = epubfile::entries(out);
    for (const QJsonValue w : e.run.json().value(u"warnings"_s).toArray())
        e.warnings << w[u"where"_s].toString() + u": "_s + w[u"what"_s].toString();

    // Sizes are held between 9 and 24: 1 becomes s9 and 99 becomes s24. Black gets no colour
    // class, being the page's own, and neither do white and red, whose contrast is too low; the
    // grey 767676 just passes at about 4.54:1. Size 00 gets no class, as the page does not show
    // that text.
    EXPECT_EQ(shape(e.page(u"page-1.xhtml"_s)),
              Shape({
                  {u"s9"_s, u"tiny"_s},
                  {u"s24"_s, u"huge"_s},
                  {u"s16 k0000c0"_s, u"blue"_s},
                  {u"s12"_s, u"white"_s},
                  {u"s12"_s, u"red"_s},
                  {u"s10"_s, u"again"_s},
                  {u"s9 k767676"_s, u"grey"_s},
                  {u""_s, u"none"_s},
              }));
    EXPECT_EQ(shape(e.page(u"page-2.xhtml"_s)),
              Shape({{u"s12"_s, u"yellow"_s}, {u"s12"_s, u"white"_s}}));
    // White is used by three runs on two pages but is named where it first occurs; yellow, first
    // used on page 2, is named there. The 4 characters are "none", the run of size 00.
    EXPECT_EQ(e.warnings,
              QStringList({u"page 1: colour #FFFFFF has a contrast of 1.00:1 against the white "
                           u"page, below 4.5:1, and is shown in the page's black"_s,
                           u"page 1: colour #FF0000 has a contrast of 4.00:1 against the white "
                           u"page, below 4.5:1, and is shown in the page's black"_s,
                           u"page 1: text the page never shows, exported all the same: 4 "
                           u"characters"_s,
                           u"page 2: colour #FFFF00 has a contrast of 1.07:1 against the white "
                           u"page, below 4.5:1, and is shown in the page's black"_s}));
    const QByteArray css = e.file(u"EPUB/book.css"_s);
    // An em is 12 here: 9 / 12 = 0.75, 24 / 12 = 2, 16 / 12 = 1.3333 and 10 / 12 = 0.8333.
    for (const char* rule : {".s9 {\n  font-size: 0.75em;", ".s24 {\n  font-size: 2em;",
                             ".s16 {\n  font-size: 1.3333em;", ".s10 {\n  font-size: 0.8333em;",
                             ".k0000c0 {\n  color: #0000c0;", ".k767676 {\n  color: #767676;"})
        EXPECT_TRUE(css.contains(rule)) << rule;
    // The blank after "s1" keeps it from matching s10 and s16. Colours are sought in small
    // letters, as the style sheet writes them.
    for (const char* absent : {"ffffff", "ff0000", "ffff00", "s1 ", "s99"})
        EXPECT_FALSE(css.contains(absent)) << absent;

    // Usage errors: the switch takes no value and belongs to export alone.
    EXPECT_EQ(runFln({u"export"_s, book, out, u"--tag-styles=yes"_s}).exitCode, 2);
    EXPECT_EQ(runFln({u"text"_s, book, u"--tag-styles"_s}).exitCode, 2);
}

TEST(FlnExport, EmptyPagesStayPagesAndPagesWithoutMarkersAreLeftOut)
{
    QTemporaryDir dir;
    const QString book = exportbooks::emptyPagesBook(QDir(dir.path()));
    const Exported e = exportBook(book, dir.filePath(u"empty.epub"_s));
    ASSERT_EQ(e.run.exitCode, 0) << e.run.err.toStdString();
    // Page 4 lies between the two missing pages, so each has its own warning instead of one for a
    // range.
    EXPECT_EQ(e.warnings,
              QStringList({u"head: page 3 has no markers and is left out"_s,
                           u"head: page 5 has no markers and is left out"_s}));
    // The index and pages 1, 2 and 4.
    EXPECT_EQ(e.run.json().value(u"documents"_s).toInt(), 4);
    // page() also expects well-formed XML, so the empty index has to be a real document and not a
    // missing one.
    EXPECT_TRUE(e.page(u"index.xhtml"_s).empty());
    EXPECT_EQ(shape(e.page(u"page-1.xhtml"_s)), Shape({{u""_s, u"one"_s}}));
    EXPECT_TRUE(e.page(u"page-2.xhtml"_s).empty());
    EXPECT_EQ(shape(e.page(u"page-4.xhtml"_s)), Shape({{u""_s, u"four"_s}}));
    EXPECT_TRUE(e.file(u"EPUB/page-3.xhtml"_s).isEmpty());
    EXPECT_TRUE(e.file(u"EPUB/page-5.xhtml"_s).isEmpty());
    // A page without text is named by its number alone.
    EXPECT_EQ(tocLabels(e.file(u"EPUB/nav.xhtml"_s)), u"目次|- 1 - one|- 2 -|- 4 - four"_s);

    // No title: the file's name; no author, no date: none in the package.
    const QByteArray opf = e.file(u"EPUB/package.opf"_s);
    EXPECT_EQ(epubfile::elementText(opf, u"title"_s), u"empty"_s);
    EXPECT_FALSE(opf.contains("dc:creator"));
    EXPECT_FALSE(opf.contains("dc:date"));
}

// 990 one-byte characters at size 12 on the 405-pixel canvas: K = 49, L = 21 lines of 47,
// so the page draws 987 and drops the last 3. A reader without those line cuts gets all.
TEST(FlnExport, ATextRunIsExportedWholeWhereThePagesLinesDropItsTail)
{
    QTemporaryDir dir;
    QByteArray run;
    // The running alphabet makes a dropped or repeated line show: 47 is no multiple of 26, so the
    // letters after it would no longer fit.
    for (int i = 0; i < 990; ++i)
        run += char('a' + i % 26);
    std::vector<QByteArray> segments = exportbooks::head(u"長い", u"", u"1", u"");
    segments.insert(
        segments.end(),
        {"index", "/index", "page 1", exportbooks::fontTag(u"12"), run, "/font", "/page 1"});
    const QString book =
        exportbooks::writeFile(QDir(dir.path()), u"long.fln"_s, exportbooks::bookFile(segments));
    const Exported e = exportBook(book, dir.filePath(u"long.epub"_s));
    ASSERT_EQ(e.run.exitCode, 0) << e.run.err.toStdString();
    EXPECT_EQ(shape(e.page(u"page-1.xhtml"_s)), Shape({{u""_s, QString::fromLatin1(run)}}));
    EXPECT_EQ(e.warnings,
              QStringList({u"page 1: text the page never shows, exported all the same: 3 "
                           u"characters"_s}));

    // The text subcommand follows the drawn lines, unlike the export, and so shows from the other
    // side which 3 characters the warning counts.
    const QStringList lines =
        QString::fromUtf8(runFln({u"text"_s, book, u"--page"_s, u"1"_s}).out).split(u'\n');
    ASSERT_EQ(lines.size(), 22);  // 21 lines and what follows the last line end
    EXPECT_EQ(lines.join(QString()), QString::fromLatin1(run.left(987)));
}

TEST(FlnExport, AHugePageCountTakesOnlyThePagesTheBookHas)
{
    QTemporaryDir dir;
    std::vector<QByteArray> segments = exportbooks::head(u"多い", u"", u"2000000000", u"");
    // A page at each end of a large gap; an export that stepped through every number up to the
    // count would take far too long. The number serves as the page's text as well.
    for (const char* page : {"1", "1999999999"})
        segments.insert(segments.end(),
                        {QByteArray("page ") + page, exportbooks::fontTag(u"12"), page, "/font",
                         QByteArray("/page ") + page});
    const QString book =
        exportbooks::writeFile(QDir(dir.path()), u"huge.fln"_s, exportbooks::bookFile(segments));
    const Exported e = exportBook(book, dir.filePath(u"huge.epub"_s));
    ASSERT_EQ(e.run.exitCode, 0) << e.run.err.toStdString();
    // The gap is one warning with its first and last number, not one for each page; the last page,
    // alone after 1999999999, is named in the singular.
    EXPECT_EQ(e.warnings,
              QStringList({u"head: pages 2 to 1999999998 have no markers and are left out"_s,
                           u"head: page 2000000000 has no markers and is left out"_s}));
    EXPECT_EQ(shape(e.page(u"page-1999999999.xhtml"_s)), Shape({{u""_s, u"1999999999"_s}}));
    // The index and the two pages that have markers.
    EXPECT_EQ(e.run.json().value(u"documents"_s).toInt(), 3);
}

TEST(FlnExport, UndecodableBytesBecomeReplacementCharactersAndNothingElseChanges)
{
    QTemporaryDir dir;
    const QString book = exportbooks::bytesBook(QDir(dir.path()));
    const Exported e = exportBook(book, dir.filePath(u"bytes.epub"_s));
    ASSERT_EQ(e.run.exitCode, 0) << e.run.err.toStdString();
    EXPECT_EQ(
        shape(e.page(u"page-1.xhtml"_s)),
        Shape({{u""_s, u"a\uFFFDb\uFFFD\uFFFD\uFFFDc\uFFFDd\uE000e\u007Ff"_s}, {u""_s, u"ok"_s}}));
    // The one replacement in the title is the one the head's warning counts.
    EXPECT_EQ(epubfile::elementText(e.file(u"EPUB/package.opf"_s), u"title"_s), u"題\uFFFD名"_s);
    EXPECT_EQ(e.warnings,
              QStringList({u"head: the date is no calendar date and is left out of the metadata"_s,
                           u"head: bytes that are not Shift-JIS, shown as U+FFFD: 1"_s,
                           u"page 1: bytes that are not Shift-JIS, shown as U+FFFD: 2"_s,
                           u"page 1: control characters, shown as U+FFFD: 3"_s}));
}

TEST(FlnExport, ARefusedBookOrAnUnwritablePlaceWritesNothing)
{
    QTemporaryDir dir;
    const QString out = dir.filePath(u"out.epub"_s);
    const FlnRun refused = runFln({u"export"_s, fixturePath("fln/refused.fln"), out});
    EXPECT_EQ(refused.exitCode, 1);
    // A report on standard output would suggest success, so a failure has to leave it empty and
    // speak on standard error.
    EXPECT_TRUE(refused.out.isEmpty());
    EXPECT_TRUE(refused.err.contains("refused.fln")) << refused.err.toStdString();
    EXPECT_FALSE(QFileInfo::exists(out));

    const FlnRun nowhere =
        runFln({u"export"_s, samplePath("sample.fln"), dir.filePath(u"no/such/out.epub"_s)});
    EXPECT_EQ(nowhere.exitCode, 1);
    EXPECT_TRUE(nowhere.out.isEmpty());
    EXPECT_FALSE(nowhere.err.isEmpty());
    // The missing folders of the path are not created along the way.
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(u"no"_s)));

    // Never over the book itself, however it is named.
    const QString book = dir.filePath(u"book.fln"_s);
    ASSERT_TRUE(QFile::copy(samplePath("sample.fln"), book));
    // Another spelling of the same path, so comparing the two names as text would not be enough to
    // notice that the export would replace its own source.
    const FlnRun itself = runFln({u"export"_s, book, dir.filePath(u"./book.fln"_s)});
    EXPECT_EQ(itself.exitCode, 1);
    EXPECT_EQ(readBytes(book), readBytes(samplePath("sample.fln")));

    // An existing folder in the way stays as it was.
    QDir(dir.path()).mkdir(u"folder.epub"_s);
    EXPECT_EQ(runFln({u"export"_s, book, dir.filePath(u"folder.epub"_s)}).exitCode, 1);
    EXPECT_TRUE(QFileInfo(dir.filePath(u"folder.epub"_s)).isDir());
    // Hidden files are listed too, so a temporary file left by one of the failed runs would show
    // up here.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
              QStringList({u"book.fln"_s, u"folder.epub"_s}));

    // No output, one argument too many, and an option that export does not take: all are wrong
    // command lines.
    for (const QStringList& call :
         {QStringList{u"export"_s, samplePath("sample.fln")},
          QStringList{u"export"_s, samplePath("sample.fln"), out, out},
          QStringList{u"export"_s, samplePath("sample.fln"), out, u"--page"_s, u"1"_s}}) {
        const FlnRun run = runFln(call);
        EXPECT_EQ(run.exitCode, 2) << call.join(u' ').toStdString();
        EXPECT_TRUE(run.out.isEmpty());
    }
    EXPECT_FALSE(QFileInfo::exists(out));
}

// What is wrong with the output is said in words of its own, and "-" is standard output.
TEST(FlnExport, TheOutputsFaultIsNamedAndADashWritesTheBookToStandardOutput)
{
    QTemporaryDir dir;
    const QString book = dir.filePath(u"book.fln"_s);
    ASSERT_TRUE(QFile::copy(samplePath("sample.fln"), book));
    QDir(dir.path()).mkdir(u"folder.epub"_s);
    const QString target = dir.filePath(u"target.epub"_s);
    // Known contents, to see afterwards that the export did not write through the link.
    exportbooks::writeFile(QDir(dir.path()), u"target.epub"_s, "kept");
    ASSERT_TRUE(QFile::link(target, dir.filePath(u"link.epub"_s)));
    ASSERT_TRUE(QFile::link(book, dir.filePath(u"booklink.epub"_s)));

    // Each message holds the path as it was given, then the reason. /dev/full is the Linux device
    // that fails each write for lack of space. A link to the book is reported as the book itself,
    // ahead of the general refusal of links.
    const struct {
        QString out;
        const char* says;
    } cases[] = {
        {dir.filePath(u"folder.epub"_s), "folder.epub: is a folder"},
        {u"/dev/full"_s, "/dev/full: No space left on device"},
        {dir.filePath(u"link.epub"_s),
         "link.epub: is a symbolic link, which is not written through"},
        {dir.filePath(u"booklink.epub"_s), "booklink.epub: is the book itself"},
        {dir.filePath(u"no/such/out.epub"_s), "out.epub: No such file or directory"},
    };
    for (const auto& c : cases) {
        const FlnRun run = runFln({u"export"_s, book, c.out});
        EXPECT_EQ(run.exitCode, 1) << c.out.toStdString();
        EXPECT_TRUE(run.out.isEmpty()) << c.out.toStdString();
        EXPECT_TRUE(run.err.contains(c.says)) << run.err.toStdString();
        // The system's own wording for such an output would not tell the user what is wrong with
        // it.
        EXPECT_FALSE(run.err.contains("Operation not supported")) << run.err.toStdString();
    }
    // Neither the link's target, nor the book, nor the folder was changed by the five failed runs.
    EXPECT_EQ(readBytes(target), "kept");
    EXPECT_EQ(readBytes(book), readBytes(samplePath("sample.fln")));
    EXPECT_TRUE(QFileInfo(dir.filePath(u"folder.epub"_s)).isDir());

    // "-": the EPUB itself on standard output, the same bytes as in a file, no report.
    const FlnRun file = runFln({u"export"_s, book, dir.filePath(u"file.epub"_s)});
    ASSERT_EQ(file.exitCode, 0) << file.err.toStdString();
    const FlnRun piped = runFln({u"export"_s, book, u"-"_s});
    EXPECT_EQ(piped.exitCode, 0) << piped.err.toStdString();
    EXPECT_EQ(piped.out, readBytes(dir.filePath(u"file.epub"_s)));
    // The dash must not be taken for a file name in the current folder.
    EXPECT_FALSE(QFileInfo::exists(QDir::current().filePath(u"-"_s)));
}

// "-" with standard output on a real terminal: a pseudo-terminal, whose other end the
// test reads while fln runs, so that an EPUB written there would arrive rather than
// fill the terminal's buffer and hang.
TEST(FlnExport, ADashRefusesATerminalAndWritesNothingToIt)
{
    // O_NOCTTY keeps the terminal from becoming this process's controlling one, and O_CLOEXEC
    // keeps this end from being inherited by fln.
    const int terminal = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    // The order matters: the other end can be opened only once grantpt and unlockpt have
    // succeeded, and ptsname then gives its path.
    if (terminal < 0 || ::grantpt(terminal) != 0 || ::unlockpt(terminal) != 0
        || ::ptsname(terminal) == nullptr) {
        // The descriptor may be open even though a later step failed.
        if (terminal >= 0)
            ::close(terminal);
        GTEST_SKIP() << "no pseudo-terminal to be had here";
    }
    ::fcntl(terminal, F_SETFL, ::fcntl(terminal, F_GETFL) | O_NONBLOCK);
    QByteArray shown;
    // Takes what has arrived so far. This end does not block, so read returns -1 when nothing is
    // waiting and the loop ends.
    const auto drain = [&] {
        char buffer[4096];
        for (ssize_t n; (n = ::read(terminal, buffer, sizeof buffer)) > 0;)
            shown.append(buffer, qsizetype(n));
    };

    QProcess process;
    // Given by path, so that fln's standard output is the terminal itself and not a pipe.
    process.setStandardOutputFile(QString::fromLocal8Bit(::ptsname(terminal)));
    process.start(QStringLiteral(FLN_PATH), {u"export"_s, samplePath("sample.fln"), u"-"_s});
    ASSERT_TRUE(process.waitForStarted()) << process.errorString().toStdString();
    // Waits in steps of 20 ms and empties the terminal between them, for at most about 60 seconds.
    for (int waited = 0; !process.waitForFinished(20) && waited < 60000; waited += 20)
        drain();
    // Picks up what was written between the last read and the end of the process.
    drain();
    ::close(terminal);

    // When the time ran out the process is still running and its exit code would mean nothing.
    ASSERT_EQ(process.state(), QProcess::NotRunning);
    EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(process.exitCode(), 1);
    const QByteArray err = process.readAllStandardError();
    EXPECT_EQ(err, "fln: -: standard output is a terminal; redirect it to a file or a pipe\n");
    EXPECT_TRUE(shown.isEmpty()) << shown.size() << " bytes reached the terminal";
}

// A full file system, for real: a small tmpfs in a mount name space of its own, filled up
// before the export. Skipped where mounting is not allowed.
TEST(FlnExport, AFullDiskLeavesTheOldFileAsItWasAndNoTemporaryBehind)
{
    QTemporaryDir dir;
    // $1 is the mount folder, $2 the program and $3 the book. The old file is written before the
    // filler takes the remaining space. Error messages go to the folder above, since the full file
    // system could not hold them, and 77 tells the test that mounting failed.
    const QString script =
        QStringLiteral("mount -t tmpfs -o size=256k tmpfs \"$1\" 2>/dev/null || exit 77\n"
                       "printf old > \"$1/out.epub\"\n"
                       "cat /dev/zero > \"$1/filler\" 2>/dev/null\n"
                       "\"$2\" export \"$3\" \"$1/out.epub\" >/dev/null 2>\"$1/../err\"\n"
                       "echo \"rc=$?\"\n"
                       "echo \"content=$(cat \"$1/out.epub\")\"\n"
                       "ls -A \"$1\"\n");
    QDir(dir.path()).mkdir(u"mnt"_s);
    QProcess process;
    // unshare -m gives the shell a mount name space of its own, so the mount is gone when the
    // shell ends and the temporary folder can be removed. The second "sh" becomes $0, which makes
    // the folder $1.
    process.start(u"unshare"_s,
                  {u"-m"_s, u"sh"_s, u"-c"_s, script, u"sh"_s, dir.filePath(u"mnt"_s),
                   QStringLiteral(FLN_PATH), samplePath("sample.fln")});
    ASSERT_TRUE(process.waitForFinished(60000));
    if (process.exitCode() == 77 || process.exitStatus() != QProcess::NormalExit
        || process.error() == QProcess::FailedToStart)
        GTEST_SKIP() << "cannot mount a tmpfs here";
    const QString report = QString::fromUtf8(process.readAllStandardOutput());
    // ls -A lists hidden names too, so a leftover temporary file would add a line. The export
    // fails with 1, and the old contents are still there.
    EXPECT_EQ(report, u"rc=1\ncontent=old\nfiller\nout.epub\n"_s) << report.toStdString();
    // The failure is also said on standard error and not shown by the exit code alone.
    EXPECT_FALSE(readBytes(dir.filePath(u"err"_s)).isEmpty());
}

}  // namespace
