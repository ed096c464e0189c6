// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Redadar Doravi developers
#include <gtest/gtest.h>

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "pictures.h"
#include "view/canvas.h"
#include "tests/support/testfiles.h"

using namespace Qt::Literals::StringLiterals;

using namespace redadar::test;
using namespace redadar::view;

namespace {

constexpr qint64 kDrawingBudget = qint64(256) << 20;

// A PNG of one colour: a few kilobytes on disk, width x height x 4 bytes decoded.
QByteArray flatPng(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(qRgb(0x33, 0x66, 0x99));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// A book folder of many files, with pictures in the first of them.
class LargeFolder : public ::testing::Test {
protected:
    QTemporaryDir root;
    QString docdir;

    void SetUp() override
    {
        docdir = root.filePath(u"book"_s) + u'/';
        QDir(root.path()).mkpath(u"book/sub"_s);
        for (int i = 0; i < 10000; ++i)
            writeBytes(docdir + QStringLiteral("file%1.txt").arg(i), {});
        for (int i = 0; i < 100; ++i)
            writeBytes(docdir + QStringLiteral("sub/file%1.txt").arg(i), {});
        patternPicture(8, 8, 1).save(docdir + u"Here.bmp"_s, "BMP");
    }

    // An image operation for each name, one below the other.
    static Drawing pageNaming(const std::vector<std::u16string>& names)
    {
        std::vector<TestOp> ops;
        for (std::size_t i = 0; i < names.size(); ++i)
            ops.push_back(imageOp(0, double(i) * 10, 8, 8, names[i]));
        return drawingOf(ops, std::int64_t(names.size()) * 10 + 10);
    }
};

}  // namespace

TEST_F(LargeFolder, ThousandsOfMissingNamesListEachFolderOnce)
{
    std::vector<std::u16string> names;
    for (int i = 0; i < 1000; ++i) {
        const std::u16string n = QString::number(i).toStdU16String();
        names.push_back(u"missing" + n + u".bmp");
        names.push_back(u"SUB\\missing" + n + u".bmp");
        names.push_back(u"FILE" + n + u".TXT");  // found ignoring case
    }
    names.emplace_back(u"here.bmp");

    PictureFinder finder(docdir);
    int found = 0;
    for (const std::u16string& name : names)
        found += finder.locate(name).status == PictureLocation::Status::Found;
    EXPECT_EQ(found, 1001);
    // The book's folder and sub: one listing each, however many names missed.
    EXPECT_EQ(finder.listings(), 2);

    PageCanvas canvas;
    canvas.setDrawing(pageNaming(names), docdir);
    EXPECT_EQ(canvas.pictureWork().listings, 2);
}

TEST(PictureReader, DecodesNothingTheBudgetCannotHold)
{
    QTemporaryDir dir;
    const struct {
        qint64 budget;
        int side;
        int count;
        int read;  // pictures decoded and kept
    } cases[] = {
        {1 << 20, 1000, 3, 0},          // 4 MB each: none fits in 1 MB
        {16 << 20, 1000, 6, 4},         // 4 fit, then nothing more is decoded
        {(16 << 20) - 1, 2048, 2, 0},   // 16 MiB each: one byte short of the first
        {qint64(1) << 40, 4200, 1, 0},  // over the limit of one picture, whatever the budget
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.side) + " px, budget " + std::to_string(c.budget));
        const QByteArray png = flatPng(c.side, c.side);
        ASSERT_LT(png.size(), 1 << 20);
        PictureReader reader(c.budget);
        int read = 0;
        for (int i = 0; i < c.count; ++i) {
            const QString name = QStringLiteral("bomb%1.png").arg(i);
            writeBytes(dir.filePath(name), png);
            const QImage picture =
                reader.read(PictureFinder(dir.path()).locate(name.toStdU16String()));
            if (!picture.isNull()) {
                ++read;
                EXPECT_EQ(picture.size(), QSize(c.side, c.side));
                EXPECT_EQ(picture.format(), QImage::Format_RGB32);
            }
        }
        EXPECT_EQ(read, c.read);
        const qint64 one = qint64(c.side) * c.side * 4;
        EXPECT_EQ(reader.decodedBytes(), c.read * one);
        EXPECT_EQ(reader.left(), c.budget - c.read * one);
    }
}

TEST(PageCanvasPictures, ThreeHundredPictureBombsDecodeNoMoreThanTheBudget)
{
    QTemporaryDir dir;
    const QByteArray png = flatPng(4000, 4000);
    std::vector<TestOp> ops;
    for (int i = 0; i < 300; ++i) {
        const QString name = QStringLiteral("bomb%1.png").arg(i);
        writeBytes(dir.filePath(name), png);
        const int column = i % 40, row = i / 40;
        ops.push_back(imageOp(column * 10, row * 10, 10, 10, name.toStdU16String()));
    }
    PageCanvas canvas;
    canvas.setDrawing(drawingOf(ops, 255), dir.path() + u'/');

    const qint64 one = qint64(4000) * 4000 * 4;
    EXPECT_EQ(canvas.pictureWork().decodedBytes, kDrawingBudget / one * one);
    EXPECT_EQ(canvas.pictureWork().listings, 0);

    // The first pictures, in drawing order, are drawn; the ones past the budget are not.
    QImage band(401, 255, QImage::Format_RGB32);
    canvas.paintBand(band, 0);
    const int drawn = int(kDrawingBudget / one);
    for (int i = 0; i < 300; ++i) {
        const QRgb pixel = band.pixel(i % 40 * 10 + 5, i / 40 * 10 + 5);
        EXPECT_EQ(pixel, i < drawn ? qRgb(0x33, 0x66, 0x99) : qRgb(255, 255, 255)) << i;
    }
}
