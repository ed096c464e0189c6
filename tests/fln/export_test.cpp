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

using namespace redadar::test;

namespace {

using namespace Qt::Literals::StringLiterals;
using epubfile::Block;

struct Exported {
    FlnRun run;
    std::vector<epubfile::Entry> entries;
    QStringList warnings;  // "where: what"

    std::vector<Block> page(const QString& file) const
    {
        QString error;
        std::vector<Block> out = epubfile::blocks(epubfile::data(entries, "EPUB/" + file), &error);
        EXPECT_TRUE(error.isEmpty()) << file.toStdString() << ": " << error.toStdString();
        return out;
    }
    QByteArray file(const QString& name) const { return epubfile::data(entries, name); }
};

Exported exportBook(const QString& book, const QString& out)
{
    Exported e;
    e.run = runFln({"export", book, out});
    e.entries = epubfile::entries(out);
    for (const QJsonValue w : e.run.json().value("warnings").toArray())
        e.warnings << w["where"].toString() + ": " + w["what"].toString();
    return e;
}

// The labels of the navigation document's table of contents, joined with '|'.
QString tocLabels(const QByteArray& nav)
{
    const QString text = QString::fromUtf8(nav);
    const qsizetype from = text.indexOf("<nav epub:type=\"toc\"");
    const QString toc = text.mid(from, text.indexOf("</nav>", from) - from);
    QStringList labels;
    for (const auto& m : QRegularExpression("<a href=\"[^\"]*\">([^<]*)</a>").globalMatch(toc))
        labels << m.captured(1);
    return labels.join(u'|');
}

std::string text(const QStringList& list)
{
    return list.join(" / ").toStdString();
}

// p: [classes, text]; div: [classes, src WxH].
std::vector<std::pair<QString, QString>> shape(const std::vector<Block>& blocks)
{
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

// The mean difference of two pictures of one size, per channel, 0 to 255.
double meanDifference(const QImage& a, const QImage& b)
{
    const QImage x = a.convertToFormat(QImage::Format_RGB32);
    const QImage y = b.convertToFormat(QImage::Format_RGB32);
    double sum = 0;
    for (int row = 0; row < x.height(); ++row)
        for (int col = 0; col < x.width(); ++col) {
            const QRgb p = x.pixel(col, row);
            const QRgb q = y.pixel(col, row);
            sum += std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q))
                + std::abs(qBlue(p) - qBlue(q));
        }
    return sum / (3.0 * x.width() * x.height());
}

TEST(FlnExport, TheSampleBooksPagesKeepTheirTextSizesAlignmentsAndPictures)
{
    QTemporaryDir dir;
    const Exported e = exportBook(samplePath("sample.fln"), dir.filePath("sample.epub"));
    ASSERT_EQ(e.run.exitCode, 0) << e.run.err.toStdString();
    EXPECT_TRUE(e.warnings.isEmpty()) << text(e.warnings);
    EXPECT_EQ(e.run.json().value("documents").toInt(), 6);
    EXPECT_EQ(e.run.json().value("pictures").toInt(), 2);

    // The container: mimetype first and stored, then the rest compressed (the PNG files
    // stored, since they deflate no further), every file readable by all when unpacked.
    ASSERT_FALSE(e.entries.empty());
    EXPECT_EQ(e.entries[0].name, "mimetype");
    EXPECT_TRUE(e.entries[0].stored);
    EXPECT_EQ(e.entries[0].data, "application/epub+zip");
    EXPECT_FALSE(e.file("META-INF/container.xml").isEmpty());
    for (const epubfile::Entry& entry : e.entries) {
        EXPECT_EQ(entry.stored, entry.name == u"mimetype" || entry.name.endsWith(".png"))
            << entry.name.toStdString();
        EXPECT_EQ(entry.mode, 0100644) << entry.name.toStdString();
    }

    const Shape index = {
        {"ac", u"庭の一年"_s},
        {"ac", u"一　春の庭"_s},
        {"ac", u"二　夏の庭"_s},
        {"ac", u"三　秋の庭"_s},
        {"ac", u"四　冬の庭"_s},
        {"ac", u"五　ふたたび春"_s},
        {"ar", u"矢印で頁をめくってください"_s},
    };
    EXPECT_EQ(shape(e.page("index.xhtml")), index);

    const Shape page1 = {
        {"ac", u"一　春の庭"_s},
        {"al",
         u"三月の終わり、庭の隅の梅がようやく白い花を開いた。"
         "冷たい風の中にも、どこか甘い匂いがまじっている。"_s},
        {"picture ac", "images/picture-1.png 120x90"},
        {"al",
         u"土をやわらかく耕し、小さな畝を三本つくる。一本目には豆、"
         "二本目には菜の花、三本目には何を蒔くか、まだ決めていない。"_s},
        {"ar", u"三月二十八日　晴れ"_s},
    };
    EXPECT_EQ(shape(e.page("page-1.xhtml")), page1);

    const Shape page5 = {
        {"ac", u"五　ふたたび春"_s},
        {"al",
         u"梅が散るころ、三本目の畝に何を蒔くかをようやく決めた。"
         "去年の秋に拾った、名前のわからない種である。"_s},
        {"al", u"どんな芽が出るのか、だれにもわからない。それでこそ庭は面白い。"_s},
        {"ac", u"おわり"_s},
    };
    EXPECT_EQ(shape(e.page("page-5.xhtml")), page5);

    // The pictures are the sample's own pixels at the tag's size.
    const QImage garden = QImage::fromData(e.file("EPUB/images/picture-1.png"), "PNG");
    const QImage source(samplePath("garden.bmp"));
    ASSERT_EQ(garden.size(), QSize(120, 90));
    ASSERT_FALSE(source.isNull());
    for (const QPoint p : {QPoint(0, 0), QPoint(119, 89), QPoint(60, 30)})
        EXPECT_EQ(garden.pixel(p), source.pixel(p));
    EXPECT_EQ(QImage::fromData(e.file("EPUB/images/picture-2.png"), "PNG").size(), QSize(120, 80));

    // One size and the page's colour for all text, as the view draws it; only the rules
    // that some element uses.
    const QByteArray css = e.file("EPUB/book.css");
    for (const char* rule : {"p.ac {\n  text-align: center;", "p.ar {\n  text-align: right;",
                             "p.al {\n  text-align: left;\n  padding-left: 0.5em;",
                             "div.picture.ac {\n  text-align: center;",
                             "overflow-wrap: anywhere;"})
        EXPECT_TRUE(css.contains(rule)) << rule;
    for (const char* absent : {"font-size", "color", "picture.al", "picture.ar"})
        EXPECT_FALSE(css.contains(absent)) << absent;
    for (const char* file : {"index.xhtml", "page-1.xhtml", "page-5.xhtml"}) {
        const QByteArray page = e.file(QStringLiteral("EPUB/") + file);
        EXPECT_FALSE(page.contains(" s1")) << file;
        EXPECT_FALSE(page.contains("&quot;")) << file;
    }

    // The pictures' alternative text is their file's name without its extension, and
    // the package says the book is to be seen as well as read.
    EXPECT_TRUE(e.file("EPUB/page-1.xhtml").contains("alt=\"garden\""));
    const QByteArray opf = e.file("EPUB/package.opf");
    for (const char* property :
         {"schema:accessMode\">textual", "schema:accessMode\">visual",
          "schema:accessModeSufficient\">textual,visual",
          "schema:accessibilityFeature\">alternativeText"})
        EXPECT_TRUE(opf.contains(property)) << property;
}

TEST(FlnExport, PackageAndNavigationComeFromTheHead)
{
    QTemporaryDir dir;
    const QString book = dir.filePath("sample.fln");
    ASSERT_TRUE(QFile::copy(samplePath("sample.fln"), book));
    const QDateTime changed(QDate(2020, 2, 3), QTime(4, 5, 6), QTimeZone::utc());
    {
        QFile f(book);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.setFileTime(changed, QFileDevice::FileModificationTime));
    }
    const Exported e = exportBook(book, dir.filePath("a.epub"));
    ASSERT_EQ(e.run.exitCode, 0) << e.run.err.toStdString();
    const QByteArray opf = e.file("EPUB/package.opf");
    EXPECT_EQ(epubfile::elementText(opf, "title"), u"庭の一年"_s);
    EXPECT_EQ(epubfile::elementText(opf, "creator"), u"名もなき庭師"_s);
    EXPECT_EQ(epubfile::elementText(opf, "date"), "2026-04-01");
    EXPECT_EQ(epubfile::elementText(opf, "language"), "ja");
    EXPECT_TRUE(opf.contains("<meta property=\"dcterms:modified\">2020-02-03T04:05:06Z</meta>"));
    EXPECT_TRUE(opf.contains("<meta name=\"generator\" content=\"Redadar Doravi fln "));
    const QString id = epubfile::elementText(opf, "identifier");
    EXPECT_TRUE(QRegularExpression("^urn:uuid:[0-9a-f-]{36}$").match(id).hasMatch())
        << id.toStdString();
    // The spine reads the index first, then the pages in order.
    const QString spine = QString::fromUtf8(opf.mid(opf.indexOf("<spine>")));
    QStringList order;
    for (const auto& m : QRegularExpression("idref=\"([^\"]+)\"").globalMatch(spine))
        order << m.captured(1);
    EXPECT_EQ(order, QStringList({"index", "page-1", "page-2", "page-3", "page-4", "page-5"}));

    // The contents name each page by its first line; landmarks and a page list follow.
    const QByteArray nav = e.file("EPUB/nav.xhtml");
    EXPECT_EQ(tocLabels(nav),
              u"目次|- 1 - 一　春の庭|- 2 - 二　夏の庭|- 3 - 三　秋の庭|- 4 - 四　冬の庭|"
              "- 5 - 五　ふたたび春"_s);
    EXPECT_TRUE(nav.contains("<nav epub:type=\"toc\" id=\"toc\" role=\"doc-toc\">"));
    EXPECT_TRUE(nav.contains("<a epub:type=\"toc\" href=\"index.xhtml\">"));
    EXPECT_TRUE(nav.contains("<a epub:type=\"bodymatter\" href=\"page-1.xhtml\">"));
    EXPECT_TRUE(nav.contains("<li><a href=\"page-5.xhtml\">5</a></li>"));
    // The older readers' contents say the same, under the package's identifier.
    const QByteArray ncx = e.file("EPUB/toc.ncx");
    EXPECT_EQ(epubfile::elementText(ncx, "text"),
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
    EXPECT_FALSE(opf.contains("visual"));

    // The cover: the index's first screen, in its proportions, at e-readers' width.
    EXPECT_TRUE(opf.contains("href=\"images/cover.png\" media-type=\"image/png\" "
                             "properties=\"cover-image\""));
    const QImage cover = QImage::fromData(e.file("EPUB/images/cover.png"), "PNG");
    EXPECT_EQ(cover.size(), QSize(800, 509));
    const QImage screen = QImage::fromData(
        readBytes(runFln({"render", book, "-o", dir.filePath("screen.png")}).exitCode == 0
                      ? dir.filePath("screen.png")
                      : QString()),
        "PNG");
    ASSERT_EQ(screen.size(), QSize(401, 255));
    EXPECT_LT(meanDifference(cover.scaled(screen.size(), Qt::IgnoreAspectRatio,
                                          Qt::SmoothTransformation),
                             screen),
              8);
    QImage white(screen.size(), QImage::Format_RGB32);
    white.fill(Qt::white);
    EXPECT_GT(meanDifference(screen, white), 1) << "the screen is not blank";

    // The same book gives the same bytes; another book another identifier.
    const Exported again = exportBook(book, dir.filePath("b.epub"));
    EXPECT_EQ(readBytes(dir.filePath("a.epub")), readBytes(dir.filePath("b.epub")));
    QByteArray changedText = readBytes(book);
    changedText.replace("size=\"10\"", "size=\"11\"");
    const QString other = exportbooks::writeFile(QDir(dir.path()), "other/sample.fln", changedText);
    const Exported third = exportBook(other, dir.filePath("c.epub"));
    ASSERT_EQ(third.run.exitCode, 0);
    EXPECT_NE(epubfile::elementText(third.file("EPUB/package.opf"), "identifier"), id);
}

TEST(FlnExport, PicturesAreCutAsThePageCopiesThemAndMissingOnesReported)
{
    QTemporaryDir dir;
    const QString book = exportbooks::picturesBook(QDir(dir.path()));
    const Exported e = exportBook(book, dir.filePath("pictures.epub"));
    ASSERT_EQ(e.run.exitCode, 0) << e.run.err.toStdString();
    EXPECT_EQ(e.warnings,
              QStringList({"page 1: picture not found: missing.bmp",
                           "page 1: picture not found: ../outside.bmp",
                           "page 1: picture cannot be read: broken.bmp"}));
    // Reported on standard error as well.
    EXPECT_TRUE(e.run.err.contains("page 1: picture not found: missing.bmp"));
    EXPECT_TRUE(e.run.err.contains("page 1: picture cannot be read: broken.bmp"));

    const Shape page = {
        {"picture ac", "images/picture-1.png 10x8"},
        // A tag larger than the picture: only the picture's own pixels.
        {"picture al", "images/picture-2.png 20x16"},
        {"picture ar", "images/picture-1.png 10x8"},
        {"picture ar", "images/picture-3.png 5x5"},
        {"ar", "after"},
    };
    EXPECT_EQ(shape(e.page("page-1.xhtml")), page);
    EXPECT_EQ(e.run.json().value("pictures").toInt(), 3);

    const QImage cut = QImage::fromData(e.file("EPUB/images/picture-1.png"), "PNG");
    ASSERT_EQ(cut.size(), QSize(10, 8));
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 10; ++x)
            ASSERT_EQ(cut.pixel(x, y), exportbooks::gardenPixel(x, y)) << x << "," << y;
    EXPECT_EQ(QImage::fromData(e.file("EPUB/images/picture-2.png"), "PNG").size(), QSize(20, 16));
    EXPECT_EQ(QImage::fromData(e.file("EPUB/images/picture-3.png"), "PNG").size(), QSize(5, 5));
    EXPECT_TRUE(e.file("EPUB/images/picture-4.png").isEmpty());
    EXPECT_TRUE(
        e.file("EPUB/package.opf")
            .contains(
                "<item id=\"picture-3\" href=\"images/picture-3.png\" media-type=\"image/png\"/>"));
}

TEST(FlnExport, AlignmentsAndMarkupCharactersCarryOverInThePagesOwnSizeAndColour)
{
    QTemporaryDir dir;
    const QString book = exportbooks::stylesBook(QDir(dir.path()));
    const Exported e = exportBook(book, dir.filePath("styles.epub"));
    ASSERT_EQ(e.run.exitCode, 0) << e.run.err.toStdString();
    const Shape page = {
        {"", "unset"},
        {"al", "red"},
        {"al", "blue"},  // "x" is no alignment: left stays
        {"ac", "black"},
        {"ar", "no colour"},
        {"ar", "a & b \"q\" 'r'"},
        {"ar", u"  two  spaces　全角"_s},
        {"ar", "invisible"},  // size 00: the page prints one empty line, the text goes out
        {"ar", "/font"},
        {"ar", "\n"},  // the page's last segment: an empty run
    };
    EXPECT_EQ(shape(e.page("page-1.xhtml")), page);
    EXPECT_EQ(e.warnings,
              QStringList({"page 1: text the page never shows, exported all the same: 9 "
                           "characters"}));

    const QByteArray css = e.file("EPUB/book.css");
    EXPECT_TRUE(css.contains("white-space: pre-wrap;"));
    for (const char* absent : {"color", "font-size", "picture"})
        EXPECT_FALSE(css.contains(absent)) << absent;
    EXPECT_EQ(epubfile::elementText(e.file("EPUB/package.opf"), "date"), "2026-04-01");
}

// With --tag-styles the tags' sizes and colours go out, held to what stays readable on
// the white page; every colour that is not is named once.
TEST(FlnExport, TagStylesKeepSizesWithinReadableBoundsAndOnlyColoursThatContrast)
{
    QTemporaryDir dir;
    std::vector<QByteArray> segments = exportbooks::head(u"色", u"", u"2", u"");
    segments.insert(segments.end(), {"index", "/index", "page 1"});
    const struct {
        const char16_t* size;
        const char16_t* colour;
        const char* text;
    } elements[] = {
        {u" 1", u"000000", "tiny"},   {u"99", u"000000", "huge"},  {u"16", u"0000C0", "blue"},
        {u"12", u"FFFFFF", "white"},  {u"12", u"ff0000", "red"},   {u"10", u"FFFFFF", "again"},
        {u"1.", u"767676", "grey"},   {u"00", u"0000C0", "none"},
    };
    for (const auto& el : elements)
        segments.insert(segments.end(), {exportbooks::fontTag(el.size, el.colour), el.text, "/font"});
    segments.insert(segments.end(), {"/page 1", "page 2", exportbooks::fontTag(u"12", u"FFFF00"),
                                     "yellow", "/font", exportbooks::fontTag(u"12", u"FFFFFF"),
                                     "white", "/font", "/page 2"});
    const QString book =
        exportbooks::writeFile(QDir(dir.path()), "tags.fln", exportbooks::bookFile(segments));
    const QString out = dir.filePath("tags.epub");
    Exported e;
    e.run = runFln({"export", book, out, "--tag-styles"});
    ASSERT_EQ(e.run.exitCode, 0) << e.run.err.toStdString();
    e.entries = epubfile::entries(out);
    for (const QJsonValue w : e.run.json().value("warnings").toArray())
        e.warnings << w["where"].toString() + ": " + w["what"].toString();

    EXPECT_EQ(shape(e.page("page-1.xhtml")), Shape({
                                                 {"s9", "tiny"},
                                                 {"s24", "huge"},
                                                 {"s16 k0000c0", "blue"},
                                                 {"s12", "white"},
                                                 {"s12", "red"},
                                                 {"s10", "again"},
                                                 {"s9 k767676", "grey"},
                                                 {"", "none"},
                                             }));
    EXPECT_EQ(shape(e.page("page-2.xhtml")), Shape({{"s12", "yellow"}, {"s12", "white"}}));
    EXPECT_EQ(e.warnings,
              QStringList({"page 1: colour #FFFFFF has a contrast of 1.00:1 against the white "
                           "page, below 4.5:1, and is shown in the page's black",
                           "page 1: colour #FF0000 has a contrast of 4.00:1 against the white "
                           "page, below 4.5:1, and is shown in the page's black",
                           "page 1: text the page never shows, exported all the same: 4 "
                           "characters",
                           "page 2: colour #FFFF00 has a contrast of 1.07:1 against the white "
                           "page, below 4.5:1, and is shown in the page's black"}));
    const QByteArray css = e.file("EPUB/book.css");
    for (const char* rule : {".s9 {\n  font-size: 0.75em;", ".s24 {\n  font-size: 2em;",
                             ".s16 {\n  font-size: 1.3333em;", ".s10 {\n  font-size: 0.8333em;",
                             ".k0000c0 {\n  color: #0000c0;", ".k767676 {\n  color: #767676;"})
        EXPECT_TRUE(css.contains(rule)) << rule;
    for (const char* absent : {"ffffff", "ff0000", "ffff00", "s1 ", "s99"})
        EXPECT_FALSE(css.contains(absent)) << absent;

    // Usage errors: the switch takes no value and belongs to export alone.
    EXPECT_EQ(runFln({"export", book, out, "--tag-styles=yes"}).exitCode, 2);
    EXPECT_EQ(runFln({"text", book, "--tag-styles"}).exitCode, 2);
}

TEST(FlnExport, EmptyPagesStayPagesAndPagesWithoutMarkersAreLeftOut)
{
    QTemporaryDir dir;
    const QString book = exportbooks::emptyPagesBook(QDir(dir.path()));
    const Exported e = exportBook(book, dir.filePath("empty.epub"));
    ASSERT_EQ(e.run.exitCode, 0) << e.run.err.toStdString();
    EXPECT_EQ(e.warnings,
              QStringList({"head: page 3 has no markers and is left out",
                           "head: page 5 has no markers and is left out"}));
    EXPECT_EQ(e.run.json().value("documents").toInt(), 4);
    EXPECT_TRUE(e.page("index.xhtml").empty());
    EXPECT_EQ(shape(e.page("page-1.xhtml")), Shape({{"", "one"}}));
    EXPECT_TRUE(e.page("page-2.xhtml").empty());
    EXPECT_EQ(shape(e.page("page-4.xhtml")), Shape({{"", "four"}}));
    EXPECT_TRUE(e.file("EPUB/page-3.xhtml").isEmpty());
    EXPECT_TRUE(e.file("EPUB/page-5.xhtml").isEmpty());
    // A page without text is named by its number alone.
    EXPECT_EQ(tocLabels(e.file("EPUB/nav.xhtml")), u"目次|- 1 - one|- 2 -|- 4 - four"_s);

    // No title: the file's name; no author, no date: none in the package.
    const QByteArray opf = e.file("EPUB/package.opf");
    EXPECT_EQ(epubfile::elementText(opf, "title"), "empty");
    EXPECT_FALSE(opf.contains("dc:creator"));
    EXPECT_FALSE(opf.contains("dc:date"));
}

// 990 one-byte characters at size 12 on the 405-pixel canvas: K = 49, L = 21 lines of 47,
// so the page draws 987 and drops the last 3. A reader without those line cuts gets all.
TEST(FlnExport, ATextRunIsExportedWholeWhereThePagesLinesDropItsTail)
{
    QTemporaryDir dir;
    QByteArray run;
    for (int i = 0; i < 990; ++i)
        run += char('a' + i % 26);
    std::vector<QByteArray> segments = exportbooks::head(u"長い", u"", u"1", u"");
    segments.insert(
        segments.end(),
        {"index", "/index", "page 1", exportbooks::fontTag(u"12"), run, "/font", "/page 1"});
    const QString book =
        exportbooks::writeFile(QDir(dir.path()), "long.fln", exportbooks::bookFile(segments));
    const Exported e = exportBook(book, dir.filePath("long.epub"));
    ASSERT_EQ(e.run.exitCode, 0) << e.run.err.toStdString();
    EXPECT_EQ(shape(e.page("page-1.xhtml")), Shape({{"", QString::fromLatin1(run)}}));
    EXPECT_EQ(e.warnings,
              QStringList({"page 1: text the page never shows, exported all the same: 3 "
                           "characters"}));

    const QStringList lines =
        QString::fromUtf8(runFln({"text", book, "--page", "1"}).out).split(u'\n');
    ASSERT_EQ(lines.size(), 22);  // 21 lines and what follows the last line end
    EXPECT_EQ(lines.join(QString()), QString::fromLatin1(run.left(987)));
}

TEST(FlnExport, AHugePageCountTakesOnlyThePagesTheBookHas)
{
    QTemporaryDir dir;
    std::vector<QByteArray> segments = exportbooks::head(u"多い", u"", u"2000000000", u"");
    for (const char* page : {"1", "1999999999"})
        segments.insert(segments.end(),
                        {QByteArray("page ") + page, exportbooks::fontTag(u"12"), page, "/font",
                         QByteArray("/page ") + page});
    const QString book =
        exportbooks::writeFile(QDir(dir.path()), "huge.fln", exportbooks::bookFile(segments));
    const Exported e = exportBook(book, dir.filePath("huge.epub"));
    ASSERT_EQ(e.run.exitCode, 0) << e.run.err.toStdString();
    EXPECT_EQ(e.warnings,
              QStringList({"head: pages 2 to 1999999998 have no markers and are left out",
                           "head: page 2000000000 has no markers and is left out"}));
    EXPECT_EQ(shape(e.page("page-1999999999.xhtml")), Shape({{"", "1999999999"}}));
    EXPECT_EQ(e.run.json().value("documents").toInt(), 3);
}

TEST(FlnExport, UndecodableBytesBecomeReplacementCharactersAndNothingElseChanges)
{
    QTemporaryDir dir;
    const QString book = exportbooks::bytesBook(QDir(dir.path()));
    const Exported e = exportBook(book, dir.filePath("bytes.epub"));
    ASSERT_EQ(e.run.exitCode, 0) << e.run.err.toStdString();
    EXPECT_EQ(shape(e.page("page-1.xhtml")),
              Shape({{"", u"a\uFFFDb\uFFFD\uFFFD\uFFFDc\uFFFDd\uE000e\u007Ff"_s}, {"", "ok"}}));
    EXPECT_EQ(epubfile::elementText(e.file("EPUB/package.opf"), "title"), u"題\uFFFD名"_s);
    EXPECT_EQ(e.warnings,
              QStringList({"head: the date is no calendar date and is left out of the metadata",
                           "head: bytes that are not Shift-JIS, shown as U+FFFD: 1",
                           "page 1: bytes that are not Shift-JIS, shown as U+FFFD: 2",
                           "page 1: control characters, shown as U+FFFD: 3"}));
}

TEST(FlnExport, ARefusedBookOrAnUnwritablePlaceWritesNothing)
{
    QTemporaryDir dir;
    const QString out = dir.filePath("out.epub");
    const FlnRun refused = runFln({"export", fixturePath("fln/refused.fln"), out});
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_TRUE(refused.out.isEmpty());
    EXPECT_TRUE(refused.err.contains("refused.fln")) << refused.err.toStdString();
    EXPECT_FALSE(QFileInfo::exists(out));

    const FlnRun nowhere =
        runFln({"export", samplePath("sample.fln"), dir.filePath("no/such/out.epub")});
    EXPECT_EQ(nowhere.exitCode, 1);
    EXPECT_TRUE(nowhere.out.isEmpty());
    EXPECT_FALSE(nowhere.err.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("no")));

    // Never over the book itself, however it is named.
    const QString book = dir.filePath("book.fln");
    ASSERT_TRUE(QFile::copy(samplePath("sample.fln"), book));
    const FlnRun itself = runFln({"export", book, dir.filePath("./book.fln")});
    EXPECT_EQ(itself.exitCode, 1);
    EXPECT_EQ(readBytes(book), readBytes(samplePath("sample.fln")));

    // An existing folder in the way stays as it was.
    QDir(dir.path()).mkdir("folder.epub");
    EXPECT_EQ(runFln({"export", book, dir.filePath("folder.epub")}).exitCode, 1);
    EXPECT_TRUE(QFileInfo(dir.filePath("folder.epub")).isDir());
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
              QStringList({"book.fln", "folder.epub"}));

    for (const QStringList& call :
         {QStringList{"export", samplePath("sample.fln")},
          QStringList{"export", samplePath("sample.fln"), out, out},
          QStringList{"export", samplePath("sample.fln"), out, "--page", "1"}}) {
        const FlnRun run = runFln(call);
        EXPECT_EQ(run.exitCode, 2) << call.join(' ').toStdString();
        EXPECT_TRUE(run.out.isEmpty());
    }
    EXPECT_FALSE(QFileInfo::exists(out));
}

// What is wrong with the output is said in words of its own, and "-" is standard output.
TEST(FlnExport, TheOutputsFaultIsNamedAndADashWritesTheBookToStandardOutput)
{
    QTemporaryDir dir;
    const QString book = dir.filePath("book.fln");
    ASSERT_TRUE(QFile::copy(samplePath("sample.fln"), book));
    QDir(dir.path()).mkdir("folder.epub");
    const QString target = dir.filePath("target.epub");
    exportbooks::writeFile(QDir(dir.path()), "target.epub", "kept");
    ASSERT_TRUE(QFile::link(target, dir.filePath("link.epub")));
    ASSERT_TRUE(QFile::link(book, dir.filePath("booklink.epub")));

    const struct {
        QString out;
        const char* says;
    } cases[] = {
        {dir.filePath("folder.epub"), "folder.epub: is a folder"},
        {"/dev/full", "/dev/full: No space left on device"},
        {dir.filePath("link.epub"), "link.epub: is a symbolic link, which is not written through"},
        {dir.filePath("booklink.epub"), "booklink.epub: is the book itself"},
        {dir.filePath("no/such/out.epub"), "out.epub: No such file or directory"},
    };
    for (const auto& c : cases) {
        const FlnRun run = runFln({"export", book, c.out});
        EXPECT_EQ(run.exitCode, 1) << c.out.toStdString();
        EXPECT_TRUE(run.out.isEmpty()) << c.out.toStdString();
        EXPECT_TRUE(run.err.contains(c.says)) << run.err.toStdString();
        EXPECT_FALSE(run.err.contains("Operation not supported")) << run.err.toStdString();
    }
    EXPECT_EQ(readBytes(target), "kept");
    EXPECT_EQ(readBytes(book), readBytes(samplePath("sample.fln")));
    EXPECT_TRUE(QFileInfo(dir.filePath("folder.epub")).isDir());

    // "-": the EPUB itself on standard output, the same bytes as in a file, no report.
    const FlnRun file = runFln({"export", book, dir.filePath("file.epub")});
    ASSERT_EQ(file.exitCode, 0) << file.err.toStdString();
    const FlnRun piped = runFln({"export", book, "-"});
    EXPECT_EQ(piped.exitCode, 0) << piped.err.toStdString();
    EXPECT_EQ(piped.out, readBytes(dir.filePath("file.epub")));
    EXPECT_FALSE(QFileInfo::exists(QDir::current().filePath("-")));
}

// "-" with standard output on a real terminal: a pseudo-terminal, whose other end the
// test reads while fln runs, so that an EPUB written there would arrive rather than
// fill the terminal's buffer and hang.
TEST(FlnExport, ADashRefusesATerminalAndWritesNothingToIt)
{
    const int terminal = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (terminal < 0 || ::grantpt(terminal) != 0 || ::unlockpt(terminal) != 0
        || ::ptsname(terminal) == nullptr) {
        if (terminal >= 0)
            ::close(terminal);
        GTEST_SKIP() << "no pseudo-terminal to be had here";
    }
    ::fcntl(terminal, F_SETFL, ::fcntl(terminal, F_GETFL) | O_NONBLOCK);
    QByteArray shown;
    const auto drain = [&] {
        char buffer[4096];
        for (ssize_t n; (n = ::read(terminal, buffer, sizeof buffer)) > 0;)
            shown.append(buffer, qsizetype(n));
    };

    QProcess process;
    process.setStandardOutputFile(QString::fromLocal8Bit(::ptsname(terminal)));
    process.start(QStringLiteral(FLN_PATH), {"export", samplePath("sample.fln"), "-"});
    ASSERT_TRUE(process.waitForStarted()) << process.errorString().toStdString();
    for (int waited = 0; !process.waitForFinished(20) && waited < 60000; waited += 20)
        drain();
    drain();
    ::close(terminal);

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
    const QString script =
        QStringLiteral("mount -t tmpfs -o size=256k tmpfs \"$1\" 2>/dev/null || exit 77\n"
                       "printf old > \"$1/out.epub\"\n"
                       "cat /dev/zero > \"$1/filler\" 2>/dev/null\n"
                       "\"$2\" export \"$3\" \"$1/out.epub\" >/dev/null 2>\"$1/../err\"\n"
                       "echo \"rc=$?\"\n"
                       "echo \"content=$(cat \"$1/out.epub\")\"\n"
                       "ls -A \"$1\"\n");
    QDir(dir.path()).mkdir("mnt");
    QProcess process;
    process.start("unshare",
                  {"-m", "sh", "-c", script, "sh", dir.filePath("mnt"), QStringLiteral(FLN_PATH),
                   samplePath("sample.fln")});
    ASSERT_TRUE(process.waitForFinished(60000));
    if (process.exitCode() == 77 || process.exitStatus() != QProcess::NormalExit
        || process.error() == QProcess::FailedToStart)
        GTEST_SKIP() << "cannot mount a tmpfs here";
    const QString report = QString::fromUtf8(process.readAllStandardOutput());
    EXPECT_EQ(report, "rc=1\ncontent=old\nfiller\nout.epub\n") << report.toStdString();
    EXPECT_FALSE(readBytes(dir.filePath("err")).isEmpty());
}

}  // namespace
