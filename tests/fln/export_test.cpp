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

TEST(FlnExport, TheSampleBooksPagesKeepTheirTextSizesAlignmentsAndPictures)
{
    QTemporaryDir dir;
    const Exported e = exportBook(samplePath("sample.fln"), dir.filePath("sample.epub"));
    ASSERT_EQ(e.run.exitCode, 0) << e.run.err.toStdString();
    EXPECT_TRUE(e.warnings.isEmpty()) << text(e.warnings);
    EXPECT_EQ(e.run.json().value("documents").toInt(), 6);
    EXPECT_EQ(e.run.json().value("pictures").toInt(), 2);

    // The container: mimetype first and stored, then the rest compressed.
    ASSERT_FALSE(e.entries.empty());
    EXPECT_EQ(e.entries[0].name, "mimetype");
    EXPECT_TRUE(e.entries[0].stored);
    EXPECT_EQ(e.entries[0].data, "application/epub+zip");
    EXPECT_FALSE(e.file("META-INF/container.xml").isEmpty());

    const Shape index = {
        {"ac s16", u"庭の一年"_s},
        {"ac s12", u"一　春の庭"_s},
        {"ac s12", u"二　夏の庭"_s},
        {"ac s12", u"三　秋の庭"_s},
        {"ac s12", u"四　冬の庭"_s},
        {"ac s12", u"五　ふたたび春"_s},
        {"ar s12", u"矢印で頁をめくってください"_s},
    };
    EXPECT_EQ(shape(e.page("index.xhtml")), index);

    const Shape page1 = {
        {"ac s16", u"一　春の庭"_s},
        {"al s12",
         u"三月の終わり、庭の隅の梅がようやく白い花を開いた。"
         "冷たい風の中にも、どこか甘い匂いがまじっている。"_s},
        {"picture ac", "images/picture-1.png 120x90"},
        {"al s12",
         u"土をやわらかく耕し、小さな畝を三本つくる。一本目には豆、"
         "二本目には菜の花、三本目には何を蒔くか、まだ決めていない。"_s},
        {"ar s12", u"三月二十八日　晴れ"_s},
    };
    EXPECT_EQ(shape(e.page("page-1.xhtml")), page1);

    const Shape page5 = {
        {"ac s16", u"五　ふたたび春"_s},
        {"al s12",
         u"梅が散るころ、三本目の畝に何を蒔くかをようやく決めた。"
         "去年の秋に拾った、名前のわからない種である。"_s},
        {"al s12", u"どんな芽が出るのか、だれにもわからない。それでこそ庭は面白い。"_s},
        {"ac s10", u"おわり"_s},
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

    const QByteArray css = e.file("EPUB/book.css");
    for (const char* rule : {".s16 {\n  font-size: 1.3333em;", ".s12 {\n  font-size: 1em;",
                             ".s10 {\n  font-size: 0.8333em;", ".s14 {\n  font-size: 1.1667em;",
                             ".ac {\n  text-align: center;", ".ar {\n  text-align: right;",
                             "p.al {\n  padding-left: 0.5em;"})
        EXPECT_TRUE(css.contains(rule)) << rule;
    EXPECT_FALSE(css.contains("color")) << "black is the page's own colour";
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

    const QByteArray nav = e.file("EPUB/nav.xhtml");
    EXPECT_EQ(epubfile::elementText(nav, "a"), u"目次|- 1 -|- 2 -|- 3 -|- 4 -|- 5 -"_s);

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
        {"ar s12", "after"},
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

TEST(FlnExport, ColoursSizesAlignmentsAndMarkupCharactersCarryOver)
{
    QTemporaryDir dir;
    const QString book = exportbooks::stylesBook(QDir(dir.path()));
    const Exported e = exportBook(book, dir.filePath("styles.epub"));
    ASSERT_EQ(e.run.exitCode, 0) << e.run.err.toStdString();
    const Shape page = {
        {"s12", "unset"},
        {"al s16 kff0000", "red"},
        {"al s9 k00a0ff", "blue"},  // "x" is no alignment: left stays
        {"ac s10", "black"},
        {"ar s12", "no colour"},
        {"ar s12", "a & b \"q\" 'r'"},
        {"ar s12", u"  two  spaces　全角"_s},
        {"ar", "\n"},  // size 00: the page prints one empty line
        {"ar s14", "/font"},
        {"ar s12", "\n"},  // the page's last segment: an empty run
    };
    EXPECT_EQ(shape(e.page("page-1.xhtml")), page);
    EXPECT_EQ(e.warnings,
              QStringList({"page 1: text of font elements whose size gives no line, left out as "
                           "the page shows none: 9 characters"}));

    const QByteArray css = e.file("EPUB/book.css");
    for (const char* rule : {".kff0000 {\n  color: #ff0000;", ".k00a0ff {\n  color: #00a0ff;",
                             ".s9 {\n  font-size: 0.75em;", ".s16 {\n  font-size: 1.3333em;",
                             "white-space: pre-wrap;"})
        EXPECT_TRUE(css.contains(rule)) << rule;
    EXPECT_FALSE(css.contains("k000000"));
    EXPECT_EQ(epubfile::elementText(e.file("EPUB/package.opf"), "date"), "2026-04-01");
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
    EXPECT_EQ(shape(e.page("page-1.xhtml")), Shape({{"s12", "one"}}));
    EXPECT_TRUE(e.page("page-2.xhtml").empty());
    EXPECT_EQ(shape(e.page("page-4.xhtml")), Shape({{"s12", "four"}}));
    EXPECT_TRUE(e.file("EPUB/page-3.xhtml").isEmpty());
    EXPECT_TRUE(e.file("EPUB/page-5.xhtml").isEmpty());
    EXPECT_EQ(epubfile::elementText(e.file("EPUB/nav.xhtml"), "a"), u"目次|- 1 -|- 2 -|- 4 -"_s);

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
    EXPECT_EQ(shape(e.page("page-1.xhtml")), Shape({{"s12", QString::fromLatin1(run)}}));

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
    EXPECT_EQ(shape(e.page("page-1999999999.xhtml")), Shape({{"s12", "1999999999"}}));
    EXPECT_EQ(e.run.json().value("documents").toInt(), 3);
}

TEST(FlnExport, UndecodableBytesBecomeReplacementCharactersAndNothingElseChanges)
{
    QTemporaryDir dir;
    const QString book = exportbooks::bytesBook(QDir(dir.path()));
    const Exported e = exportBook(book, dir.filePath("bytes.epub"));
    ASSERT_EQ(e.run.exitCode, 0) << e.run.err.toStdString();
    EXPECT_EQ(shape(e.page("page-1.xhtml")),
              Shape({{"s12", u"a\uFFFDb\uFFFDc\uFFFDd\uE000e\u007Ff"_s}, {"s12", "ok"}}));
    EXPECT_EQ(epubfile::elementText(e.file("EPUB/package.opf"), "title"), u"題\uFFFD名"_s);
    EXPECT_EQ(e.warnings,
              QStringList({"head: the date is no calendar date and is left out of the metadata",
                           "head: bytes that are not Shift-JIS, shown as U+FFFD: 1",
                           "page 1: bytes that are not Shift-JIS, shown as U+FFFD: 2",
                           "page 1: control characters XML does not allow, shown as U+FFFD: 1"}));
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
