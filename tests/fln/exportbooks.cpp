// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Redadar Doravi developers
#include "exportbooks.h"

#include <QFile>
#include <QFileInfo>
#include <QImage>

#include <string>

#include "document/sjis.h"

using namespace Qt::Literals::StringLiterals;

namespace redadar::test::exportbooks {

// Everything passed as UTF-16 goes through this encoder before it reaches a book. Bytes that are
// not valid Shift-JIS have to be spliced into the QByteArray afterwards, as bytesBook does.
QByteArray sjis(std::u16string_view text)
{
    std::string bytes;
    redadar::sjis::encode(text, bytes);
    return QByteArray::fromStdString(bytes);
}

// The order of the segments is fixed because bytesBook replaces the title by its index, 2. Values
// are quoted but not escaped, so a quote inside one would end it early.
std::vector<QByteArray> head(std::u16string_view title, std::u16string_view wrote,
                             std::u16string_view pages, std::u16string_view date)
{
    // Only the quotes are added here, so an equals sign has to come with the key: "title=" and 絵
    // give title="絵".
    auto field = [](std::u16string_view key, std::u16string_view value) {
        return sjis(std::u16string(key) + u"\"" + std::u16string(value) + u"\"");
    };
    return {"Redadar Document 1.0",    "head",
            field(u"title=", title),   field(u"wrote", wrote),
            field(u"HMpages=", pages), field(u"HMindex=", u"0"),
            field(u"DATE=", date),     "/head"};
}

// The position holds only for a six-digit colour and a two-character size, so single digits are
// padded, as in " 9".
QByteArray fontTag(std::u16string_view size, std::u16string_view colour)
{
    // The size lands at characters 28 and 29.
    return sjis(u"font color=\"#" + std::u16string(colour) + u"\" size=\"" + std::u16string(size)
                + u"\"");
}

QByteArray alignTag(char16_t letter)
{
    return sjis(u"p align=\"" + std::u16string(1, letter) + u"\"");
}

// Turns a flat list of segments into the book's bytes, one segment per line. Tags are passed
// without angle brackets and get them here.
QByteArray bookFile(const std::vector<QByteArray>& segments)
{
    QByteArray out;
    for (std::size_t k = 0; k < segments.size(); ++k) {
        // Text is recognised only by the "/font" that follows it: in fontTag, "red", "/font" just
        // "red" stays bare. The last segment has no successor and is always bracketed. A font tag
        // directly before "/font" also counts as text and loses its brackets.
        const bool bare = k + 1 < segments.size() && segments[k + 1] == "/font";
        out += bare ? segments[k] : "<" + segments[k] + ">";
        out += "\r\n";
    }
    return out;
}

// Returns the full path, or an empty string if opening or writing fails. Missing parent folders
// are created first, since QFile does not create them.
QString writeFile(const QDir& dir, const QString& name, const QByteArray& bytes)
{
    QString path = dir.filePath(name);
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    // Without the Text flag the bytes reach the disk unchanged, so the CRLF line ends and invalid
    // characters survive on every platform.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        return {};
    return path;
}

// Red encodes the column and green the row, so every pixel of a picture differs and a flip or
// shift shows up. At 20 by 16 the last pixel is (228, 225, 166); beyond x = 21 or y = 17 a channel
// would exceed 255.
QRgb gardenPixel(int x, int y)
{
    return qRgb(x * 12, y * 15, 200 - x - y);
}

namespace {

void savePicture(const QDir& dir, const QString& name, int w, int h)
{
    QImage image(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            image.setPixel(x, y, gardenPixel(x, y));
    QDir().mkpath(QFileInfo(dir.filePath(name)).path());
    image.save(dir.filePath(name), "BMP");
}

// Height comes before width, the reverse of savePicture.
QByteArray picture(std::u16string_view name, std::u16string_view h, std::u16string_view w)
{
    return sjis(u"img src=\"" + std::u16string(name) + u"\" height=\"" + std::u16string(h)
                + u"\" width=\"" + std::u16string(w) + u"\"");
}

// Flattens the rows in order. bookFile looks one segment ahead, so it needs the whole book as one
// list, across row boundaries.
std::vector<QByteArray> join(std::vector<std::vector<QByteArray>> parts)
{
    std::vector<QByteArray> out;
    for (auto& part : parts)
        out.insert(out.end(), part.begin(), part.end());
    return out;
}

}  // namespace

QString picturesBook(const QDir& dir)
{
    const QDir folder(dir.filePath(u"pictures"_s));
    // At 20 by 16, the tags asking for height 8 and width 10 halve it evenly, while 40 by 40
    // distorts it: twice as wide, two and a half times as high.
    savePicture(folder, u"garden.bmp"_s, 20, 16);
    // The book names this file as sub\Leaf.BMP, so both the separator and the letter case differ
    // from the name on disk.
    savePicture(folder, u"sub/leaf.bmp"_s, 6, 6);
    savePicture(dir, u"outside.bmp"_s, 4, 4);  // beside the book's folder, not in it
    writeFile(folder, u"broken.bmp"_s, "this is no picture");
    return writeFile(
        folder, u"pictures.fln"_s,
        bookFile(join({
            head(u"絵", u"", u"1", u""),
            {"index", fontTag(u"12"), sjis(u"絵のページ"), "/font", "/index", "page 1"},
            {alignTag(u'c'), picture(u"garden.bmp", u"8", u"10")},
            {alignTag(u'l'), picture(u"garden.bmp", u"40", u"40")},
            {alignTag(u'r'), picture(u"garden.bmp", u"8", u"10")},
            {picture(u"sub\\Leaf.BMP", u"5", u"5")},
            {picture(u"missing.bmp", u"10", u"10")},
            {picture(u"../outside.bmp", u"4", u"4")},
            {picture(u"broken.bmp", u"10", u"10")},
            {picture(u"garden.bmp", u"0", u"10")},
            {fontTag(u"12"), "after", "/font", "/page 1"},
        })));
}

// Each row after the index varies one thing: colour, alignment letter (x is none of l, c or r),
// padded size, markup characters, spaces, size 00 or a missing run.
QString stylesBook(const QDir& dir)
{
    const QDir folder(dir.filePath(u"styles"_s));
    return writeFile(
        folder, u"styles.fln"_s,
        bookFile(join({
            head(u"色と大きさ", u"書き手", u"1", u"2026/4/1"),
            {"index", fontTag(u"12"), sjis(u"目次の行"), "/font", "/index", "page 1"},
            {fontTag(u"12"), "unset", "/font"},
            {alignTag(u'l'), fontTag(u"16", u"FF0000"), "red", "/font"},
            {alignTag(u'x'), fontTag(u" 9", u"00a0FF"), "blue", "/font"},
            {alignTag(u'c'), fontTag(u"10"), "black", "/font"},
            // No "#" at character 13: no colour, the size still at 28 and 29.
            {alignTag(u'r'), "font color=\"red\"     size=\"12\"", "no colour", "/font"},
            {fontTag(u"12"), "a & b \"q\" 'r'", "/font"},
            {fontTag(u"12"), sjis(u"  two  spaces　全角"), "/font"},
            {fontTag(u"00"), "invisible", "/font"},
            {fontTag(u"14"), "/font"},    // the run after the tag is "/font" itself
            {fontTag(u"12"), "/page 1"},  // last on the page: an empty run
        })));
}

// The head announces five pages, but only 1, 2 and 4 have blocks. Page 2 is present and empty, 3
// and 5 are absent, and the index has no lines.
QString emptyPagesBook(const QDir& dir)
{
    const QDir folder(dir.filePath(u"empty"_s));
    return writeFile(folder, u"empty.fln"_s,
                     bookFile(join({
                         head(u"", u"", u"5", u""),
                         {"index", "/index"},
                         {"page 1", fontTag(u"12"), "one", "/font", "/page 1"},
                         {"page 2", "/page 2"},
                         {"page 4", fontTag(u"12"), "four", "/font", "/page 4"},
                     })));
}

QString bytesBook(const QDir& dir)
{
    const QDir folder(dir.filePath(u"bytes"_s));
    std::vector<QByteArray> headBlock = head(u"", u"", u"1", u"令和8年");
    // Index 2 is the title segment from head. The lone 0x80 is inserted between two separately
    // encoded characters, because it cannot come out of UTF-16 text.
    headBlock[2] = "title=\"" + sjis(u"題") + "\x80" + sjis(u"名") + "\"";
    // The long literal is split after the hex escapes because the letters a to f are hex digits
    // too: "\xFFb" in one piece would be read as a single, too large escape.
    return writeFile(folder, u"bytes.fln"_s,
                     bookFile(join({
                         headBlock,
                         {"index", fontTag(u"12"), sjis(u"目次"), "/font", "/index", "page 1"},
                         // 0xFF and 0x80 are no Shift-JIS; 0x01, 0x0B and ESC are control
                         // characters XML forbids;
                         // F0 40 is the first character of the user-defined area, U+E000.
                         {fontTag(u"12"),
                          QByteArray("a\xFF"
                                     "b\x01\x0B\x1B"
                                     "c\x80"
                                     "d\xF0\x40"
                                     "e\x7F"
                                     "f"),
                          "/font"},
                         {fontTag(u"12"), "ok", "/font", "/page 1"},
                     })));
}

}  // namespace redadar::test::exportbooks
