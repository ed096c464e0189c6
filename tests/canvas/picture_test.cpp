// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Redadar Doravi developers
#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QFontInfo>

#include <cstring>
#include <optional>

#include "pictures.h"
#include "view/canvas.h"
#include "tests/support/testfiles.h"

using namespace Qt::Literals::StringLiterals;

using namespace redadar::test;
using namespace redadar::view;

namespace {

// Checks which picture names a book folder yields and which of the pictures found can be read.
// Each test lays out a temporary PictureFolder, passes names through resolvePicture or
// PictureFinder::locate, and compares the answers with tables of expected paths or statuses. The
// loading tests hand a PictureLocation on to loadPicture and look at the size and pixels that come
// back. Some locations are written by hand with the status Found, which skips the finder and
// leaves the refusal to loadPicture itself. The last test checks the page font instead.
struct NameCase {
    std::u16string name;
    std::optional<QString> found;  // relative to the book folder
};

// An 8-bit run-length coded BMP of one colour: tiny on disk whatever its dimensions.
QByteArray runLengthBmp(int width, int height)
{
    QByteArray data;
    for (int y = 0; y < height; ++y) {
        // A run's count is one byte, so a row is cut into runs of at most 255: 300 pixels become
        // runs of 255 and 45, each followed by colour index 1.
        for (int left = width; left > 0; left -= 255) {
            data.append(char(left < 255 ? left : 255));
            data.append(char(1));
        }
        // Two zero bytes end a row; a zero and a one, after the last row, end the bitmap.
        data.append(char(0)).append(char(0));
    }
    data.append(char(0)).append(char(1));

    auto put32 = [](QByteArray& b, quint32 v) {
        for (int i = 0; i < 4; ++i)
            b.append(char((v >> (8 * i)) & 0xFF));
    };
    auto put16 = [](QByteArray& b, quint16 v) { b.append(char(v & 0xFF)).append(char(v >> 8)); };
    // The pixel data starts after the 14-byte file header, the 40-byte info header and 256 palette
    // entries of 4 bytes, at byte 1078.
    const quint32 offset = 14 + 40 + 256 * 4;
    QByteArray bmp("BM");
    put32(bmp, offset + quint32(data.size()));
    put32(bmp, 0);
    put32(bmp, offset);
    put32(bmp, 40);
    put32(bmp, quint32(width));
    put32(bmp, quint32(height));
    put16(bmp, 1);
    put16(bmp, 8);
    put32(bmp, 1);  // BI_RLE8
    put32(bmp, quint32(data.size()));
    put32(bmp, 2835);
    put32(bmp, 2835);
    put32(bmp, 256);
    put32(bmp, 0);
    // A palette entry is stored blue, green, red, zero. Written low byte first, 0x00336699 becomes
    // 99 66 33 00, which reads back as red 0x33, green 0x66, blue 0x99.
    for (int i = 0; i < 256; ++i)
        put32(bmp, i == 1 ? 0x00336699u : 0);
    return bmp + data;
}

}  // namespace

TEST(ResolvePicture, FindsNamesInsideTheFolderOnly)
{
    PictureFolder folder;
    const QString outsideName = folder.outside();
    // What counts is where a name ends, not its route: outdir\book\garden.bmp leaves through a
    // link and comes back in, so it is found. The last name needs its explicit length of 15, since
    // a plain literal would stop at the NUL and name garden.bmp.
    const NameCase cases[] = {
        {u"garden.bmp", u"garden.bmp"_s},
        {u"GARDEN.BMP", u"garden.bmp"_s},
        {u"mixed.bmp", u"Mixed.BMP"_s},
        {u"sub\\Leaf.bmp", u"sub/Leaf.bmp"_s},
        {u"SUB\\LEAF.BMP", u"sub/Leaf.bmp"_s},
        {u".\\sub//leaf.bmp", u"sub/Leaf.bmp"_s},
        {u"sub/../garden.bmp", u"garden.bmp"_s},
        {u"../outside.bmp", std::nullopt},
        {u"..\\outside.bmp", std::nullopt},
        {u"sub\\..\\..\\outside.bmp", std::nullopt},
        {outsideName.toStdU16String(), std::nullopt},
        {u"/garden.bmp", std::nullopt},
        {u"C:\\garden.bmp", std::nullopt},
        {u"c:garden.bmp", std::nullopt},
        {u"\\\\server\\garden.bmp", std::nullopt},
        {u"missing.bmp", std::nullopt},
        {u"inlink.bmp", u"garden.bmp"_s},
        {u"INLINK.BMP", u"garden.bmp"_s},
        {u"outlink.bmp", std::nullopt},
        {u"outdir\\outside.bmp", std::nullopt},
        {u"outdir\\book\\garden.bmp", u"garden.bmp"_s},
        {u"sub", std::nullopt},
        {u"dir.bmp", std::nullopt},
        {u"pipe.bmp", std::nullopt},
        {u"zero.bmp", std::nullopt},
        {u"", std::nullopt},
        {std::u16string(u"garden.bmp\0.png", 15), std::nullopt},
    };
    for (const NameCase& c : cases) {
        const std::optional<QString> got = resolvePicture(folder.docdir(), c.name);
        const QString shown = QString::fromStdU16String(c.name);
        if (c.found) {
            ASSERT_TRUE(got.has_value()) << shown.toStdString();
            // The expected path is canonical, so a name that goes through inlink.bmp must come
            // back as the path of garden.bmp itself.
            EXPECT_EQ(*got, QFileInfo(folder.docdir() + *c.found).canonicalFilePath())
                << shown.toStdString();
        } else {
            EXPECT_FALSE(got.has_value())
                << shown.toStdString() << " -> " << got.value_or(QString()).toStdString();
        }
    }
}

TEST(PictureFinder, TellsANameThatEndsOutsideTheFolderFromAMissingOne)
{
    PictureFolder folder;
    using Status = PictureLocation::Status;
    // A link to /dev/zero counts as Outside, while the FIFO and the folder inside the book count
    // as Missing. So does outdir\missing.bmp: its route leaves the folder, but nothing exists at
    // its end.
    const struct {
        std::u16string name;
        Status status;
    } cases[] = {
        {u"garden.bmp", Status::Found},
        {u"inlink.bmp", Status::Found},
        {u"outlink.bmp", Status::Outside},
        {u"OUTLINK.bmp", Status::Outside},
        {u"outdir\\outside.bmp", Status::Outside},
        {u"../outside.bmp", Status::Outside},
        {u"/etc/passwd", Status::Outside},
        {u"zero.bmp", Status::Outside},
        {u"missing.bmp", Status::Missing},
        {u"dir.bmp", Status::Missing},
        {u"pipe.bmp", Status::Missing},
        {u"outdir\\missing.bmp", Status::Missing},
    };
    PictureFinder finder(folder.docdir());
    // The closing slash keeps a sibling folder whose name merely begins with the same letters from
    // passing the prefix check below.
    const QString real = QFileInfo(folder.docdir()).canonicalFilePath() + u'/';
    for (const auto& c : cases) {
        const PictureLocation at = finder.locate(c.name);
        const std::string shown = QString::fromStdU16String(c.name).toStdString();
        EXPECT_EQ(int(at.status), int(c.status)) << shown;
        if (at.status == Status::Found) {
            EXPECT_TRUE(at.path.startsWith(real)) << shown << " -> " << at.path.toStdString();
            EXPECT_FALSE(QFileInfo(at.path).isSymLink()) << shown;
        } else {
            EXPECT_TRUE(at.path.isEmpty()) << shown;
        }
    }
}

TEST(ResolvePicture, NoFolderFindsNothing)
{
    PictureFolder folder;
    EXPECT_FALSE(resolvePicture(QString(), u"garden.bmp").has_value());
}

TEST(LoadPicture, ReadsAPictureAndRefusesWhatIsNoRegularFile)
{
    PictureFolder folder;
    const QImage garden = loadPicture(PictureFinder(folder.docdir()).locate(u"garden.bmp"));
    ASSERT_FALSE(garden.isNull());
    EXPECT_EQ(garden.size(), QSize(40, 30));
    // With seed 1 this pixel is (70, 166, 22): 7 * 37 + 11 = 270, less 200, then 3 * 53 + 7 and 7
    // * 3 + 1.
    EXPECT_EQ(garden.pixel(7, 3), patternPicture(40, 30, 1).pixel(7, 3));

    // As if each had been found a regular file and then been put in its place.
    const auto opened =
        std::make_shared<const OpenedFolder>(QFile::encodeName(folder.docdir()).toStdString());
    for (const char* name : {"pipe.bmp", "zero.bmp", "dir.bmp", "missing.bmp", "outlink.bmp"}) {
        const PictureLocation at{PictureLocation::Status::Found,
                                 folder.docdir() + QLatin1String(name), opened, name};
        // The worker thread writes this, and it can be read afterwards because finishesSoon
        // returns only once the function has finished, even when it reports false.
        QImage got;
        // Opening a FIFO for reading can block until a writer comes, so a blocking load has to
        // show up as a failure here instead of hanging the whole run.
        EXPECT_TRUE(finishesSoon([&] { got = loadPicture(at); }, [&] { folder.unblockFifo(); }))
            << name;
        EXPECT_TRUE(got.isNull()) << name;
    }
}

TEST(LoadPicture, RefusesAbsurdDimensionsButReadsTheSameKindSmall)
{
    PictureFolder folder;
    writeBytes(folder.docdir() + u"small.bmp"_s, runLengthBmp(300, 200));
    // 9000 x 9000 at one byte a pixel is 81 MB: over the 64 MB limit, yet decodable.
    writeBytes(folder.docdir() + u"huge.bmp"_s, runLengthBmp(9000, 9000));
    // A row of 9000 takes 36 runs, or 74 bytes with its end mark, so the file is about 667 kB. Its
    // size on disk therefore gives no hint of the 81 MB it decodes to.
    ASSERT_LT(QFile(folder.docdir() + u"huge.bmp"_s).size(), 1 << 20);

    PictureFinder finder(folder.docdir());
    const QImage read = loadPicture(finder.locate(u"small.bmp"));
    ASSERT_FALSE(read.isNull());
    EXPECT_EQ(read.size(), QSize(300, 200));
    EXPECT_EQ(read.pixel(150, 100), qRgb(0x33, 0x66, 0x99));
    EXPECT_TRUE(loadPicture(finder.locate(u"huge.bmp")).isNull());
}

TEST(PageFont, IsTheDesignFaceSubstitutedByIpaGothic)
{
    PictureFolder folder;  // for the application
    const QFont font = pageFont();
    EXPECT_EQ(font.family(), QStringLiteral("ＭＳ ゴシック"));
    EXPECT_EQ(font.pointSize(), 12);
    // QFont::family gives the name asked for; QFontInfo gives the face that was matched, so only
    // this line shows the substitution.
    EXPECT_EQ(QFontInfo(font).family(), QStringLiteral("IPAGothic"));
}
