// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Redadar Doravi developers
// The export lays its pages out and deflates its entries on several threads: the EPUB
// must be the same bytes whatever their number.
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "document/bookfile.h"
#include "exportbooks.h"
#include "tools/fln/export/epubexport.h"

using namespace Qt::Literals::StringLiterals;

using namespace redadar::test;

namespace {

TEST(ExportThreads, TheEpubIsTheSameBytesOnOneThreadAndOnMany)
{
    // 300 pages of text large enough to fill several batches of pages and of entries to
    // deflate, with pictures shared between pages; every third page has none, and is
    // deflated with the page's layout rather than with the pages around it.
    QTemporaryDir dir;
    std::vector<QByteArray> segments = exportbooks::head(u"多い頁", u"", u"300", u"");
    segments.insert(segments.end(), {"index", exportbooks::fontTag(u"12"), "i", "/font", "/index"});
    QByteArray run;
    for (int i = 0; run.size() < 30000; ++i)
        run += exportbooks::sjis(u"春の庭に") + QByteArray::number(i) + ' ';
    QImage picture(30, 20, QImage::Format_RGB32);
    picture.fill(qRgb(1, 2, 3));
    ASSERT_TRUE(picture.save(dir.filePath(u"p.bmp"_s), "BMP"));
    for (int page = 1; page <= 300; ++page) {
        const QByteArray n = QByteArray::number(page);
        segments.insert(segments.end(),
                        {"page " + n, exportbooks::fontTag(u"12"), n + run.left(1000 * (page % 31)),
                         "/font"});
        if (page % 3 != 0)
            segments.push_back("img src=\"p.bmp\" height=\"" + QByteArray::number(page % 20 + 1)
                               + "\" width=\"30\"");
        segments.push_back("/page " + n);
    }
    const QString book =
        exportbooks::writeFile(QDir(dir.path()), u"many.fln"_s, exportbooks::bookFile(segments));

    std::vector<QByteArray> epubs;
    for (const int threads : {1, 2, 3, 8}) {
        redadar::docstore store;
        ASSERT_TRUE(redadar::readBook(book, store).ok);
        fln::epub::ExportOptions options;
        options.threads = threads;
        const auto outcome = fln::epub::exportEpub(store, {u"many.fln"_s, {}}, options);
        ASSERT_TRUE(outcome.ok) << outcome.reason.toStdString();
        EXPECT_EQ(outcome.documents, 301);
        EXPECT_EQ(outcome.pictures, 20);
        EXPECT_EQ(outcome.decodes, 1);
        epubs.push_back(outcome.epub);
    }
    for (std::size_t i = 1; i < epubs.size(); ++i)
        EXPECT_TRUE(epubs[i] == epubs[0]) << "thread count " << i;
    EXPECT_GT(epubs[0].size(), 10000);
}

}  // namespace
