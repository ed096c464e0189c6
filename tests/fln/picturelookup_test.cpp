// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Redadar Doravi developers
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include "picturelookup.h"

using namespace Qt::Literals::StringLiterals;

// One PictureLookup serves all 9983 finds, so listings() counts the folder reads of the whole run,
// and a lookup that listed the folder again on a miss would show at once.
TEST(PictureLookup, ABookOfThousandsOfMissingNamesListsItsFolderOnce)
{
    QTemporaryDir root;
    const QString docdir = root.filePath(u"book"_s) + u'/';
    QDir(root.path()).mkpath(u"book"_s);
    for (int i = 0; i < 10000; ++i) {
        QFile f(docdir + QStringLiteral("file%1.txt").arg(i));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    QImage picture(3, 2, QImage::Format_RGB32);
    picture.fill(Qt::red);
    ASSERT_TRUE(picture.save(docdir + u"Found.bmp"_s, "BMP"));

    fln::PictureLookup lookup(docdir);
    for (int i = 0; i < 9980; ++i)
        EXPECT_EQ(lookup.find(u"missing" + QString::number(i).toStdU16String() + u".bmp").verdict,
                  fln::PictureLookup::Verdict::Missing);
    // The file on disk is Found.bmp, so this passes only if letter case is ignored.
    EXPECT_EQ(lookup.find(u"FOUND.BMP").verdict, fln::PictureLookup::Verdict::Found);
    EXPECT_EQ(lookup.find(u"FOUND.BMP").size, QSize(3, 2));
    // file7.txt exists but is empty, hence no image: a different verdict from a name the folder
    // lacks.
    EXPECT_EQ(lookup.find(u"file7.txt").verdict, fln::PictureLookup::Verdict::Unreadable);
    EXPECT_EQ(lookup.listings(), 1);
}
