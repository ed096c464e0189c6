// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Redadar Doravi developers
// The check and the export decode each picture file once for the whole book, however
// many names lead to it, and stop decoding where the book's budget ends.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <set>

#include <unistd.h>

#include "picturelookup.h"
#include "tools/fln/export/picturefiles.h"

using namespace Qt::Literals::StringLiterals;

namespace {

// A folder with one picture of w x h under many names: symbolic links, hard links, a
// subfolder reached with '\', a name in another case.
struct ManyNames {
    QTemporaryDir root;
    QString docdir = root.filePath(u"book"_s) + u'/';
    std::vector<std::u16string> names;
    qint64 pictureBytes = 0;  // what decoding it once gives

    ManyNames(int w, int h, int links)
    {
        QDir(root.path()).mkpath(u"book/sub"_s);
        QImage picture(w, h, QImage::Format_RGB32);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                picture.setPixel(x, y, qRgb(x * 7, y * 5, 100));
        EXPECT_TRUE(picture.save(docdir + u"sub/one.bmp"_s, "BMP"));
        pictureBytes = QImage(docdir + u"sub/one.bmp"_s).sizeInBytes();
        names = {u"sub/one.bmp", u"sub\\one.bmp", u"SUB/ONE.BMP", u"./sub/../sub/one.bmp"};
        for (int i = 0; i < links; ++i) {
            const QString name = QStringLiteral("link%1.bmp").arg(i);
            EXPECT_EQ(::symlink("sub/one.bmp", QFile::encodeName(docdir + name).constData()), 0);
            names.push_back(name.toStdU16String());
            const QString hard = QStringLiteral("hard%1.bmp").arg(i);
            EXPECT_EQ(::link(QFile::encodeName(docdir + u"sub/one.bmp"_s).constData(),
                             QFile::encodeName(docdir + hard).constData()),
                      0);
            names.push_back(hard.toStdU16String());
        }
    }
};

TEST(BookPictures, ThePictureFileIsDecodedOnceHoweverManyNamesLeadToIt)
{
    ManyNames book(40, 30, 150);
    fln::PictureLookup check(book.docdir);
    for (const std::u16string& name : book.names) {
        const auto& answer = check.find(name);
        EXPECT_EQ(answer.verdict, fln::PictureLookup::Verdict::Found);
        EXPECT_EQ(answer.size, QSize(40, 30));
    }
    EXPECT_EQ(check.decodes(), 1);
    EXPECT_EQ(check.decodedBytes(), book.pictureBytes);

    // The export cuts every size from the one decoded picture; the same cut is one file.
    fln::epub::PictureFiles pictures(book.docdir);
    int cuts = 0;
    std::set<std::pair<int, int>> sizes;
    for (const std::u16string& name : book.names) {
        ++cuts;
        const auto answer = pictures.cut(name, 1 + cuts % 50, 1 + cuts % 7);
        ASSERT_EQ(answer.verdict, fln::epub::PictureFiles::Verdict::Found);
        EXPECT_EQ(answer.picture->width, std::min(40, 1 + cuts % 50));
        EXPECT_EQ(answer.picture->height, 1 + cuts % 7);
        sizes.emplace(answer.picture->width, answer.picture->height);
    }
    EXPECT_EQ(pictures.sources().decodes(), 1);
    EXPECT_EQ(pictures.sources().decodedBytes(), book.pictureBytes);
    EXPECT_EQ(pictures.files().size(), sizes.size());
    ASSERT_TRUE(pictures.finish());
    for (const auto& file : pictures.files()) {
        const QImage png = QImage::fromData(file.png, "PNG");
        EXPECT_EQ(png.size(), QSize(file.width, file.height)) << file.href.toStdString();
        EXPECT_EQ(png.pixel(file.width - 1, file.height - 1),
                  qRgb((file.width - 1) * 7, (file.height - 1) * 5, 100));
    }
}

TEST(BookPictures, WhatTheBooksBudgetCannotHoldIsNotDecoded)
{
    QTemporaryDir root;
    const QString docdir = root.path() + u'/';
    // Three pictures of 100 x 100: 40000 pixel bytes each once decoded as RGB32.
    for (const char* name : {"a.png", "b.png", "c.png"}) {
        QImage picture(100, 100, QImage::Format_RGB32);
        picture.fill(qRgb(10, 20, 30));
        ASSERT_TRUE(picture.save(root.filePath(QLatin1String(name)), "PNG"));
    }
    const struct {
        qint64 budget;
        int decodes;  // of a, b, c in turn
        int found;
    } cases[] = {
        {3 * 40000, 3, 3},
        {2 * 40000 + 39999, 2, 2},  // the third does not fit: its header says so
        {40000, 1, 1},
        {39999, 0, 0},
        {0, 0, 0},
    };
    for (const auto& c : cases) {
        fln::PictureLookup check(docdir, c.budget);
        fln::epub::PictureFiles pictures(docdir, c.budget);
        int checked = 0;
        int cut = 0;
        for (const char16_t* name : {u"a.png", u"b.png", u"c.png", u"a.png"}) {
            const auto verdict = check.find(name).verdict;
            checked += verdict == fln::PictureLookup::Verdict::Found;
            const auto answer = pictures.cut(name, 50, 50);
            cut += answer.verdict == fln::epub::PictureFiles::Verdict::Found;
            if (answer.verdict != fln::epub::PictureFiles::Verdict::Found) {
                EXPECT_EQ(answer.verdict, fln::epub::PictureFiles::Verdict::OverBudget);
                EXPECT_EQ(verdict, fln::PictureLookup::Verdict::OverBudget);
            }
        }
        EXPECT_EQ(check.decodes(), c.decodes) << c.budget;
        EXPECT_EQ(check.decodedBytes(), qint64(c.decodes) * 40000) << c.budget;
        EXPECT_EQ(pictures.sources().decodes(), c.decodes) << c.budget;
        EXPECT_EQ(checked, c.found + (c.found > 0)) << c.budget;  // a.png asked twice
        EXPECT_EQ(cut, c.found + (c.found > 0)) << c.budget;
    }
}

}  // namespace
