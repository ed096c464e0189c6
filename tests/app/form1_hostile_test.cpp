// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Redadar Doravi developers
//
// Books made to hurt: each leaves the window running with a clear outcome.
#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QScrollBar>

#include <QApplication>
#include <QEvent>
#include <QLabel>

#include <string>

#include <sys/stat.h>
#include <unistd.h>

#include "tests/support/addresslimit.h"
#include "windowtest.h"

using namespace Qt::Literals::StringLiterals;

namespace redadar::test {
namespace {

using HostileTest = WindowTest;

const char* const kHead[] = {
    "<Redadar Document 1.0>", "<head>",          "<title=\"T\">", "<wrote\"\">",
    "<HMpages=\"1\">",        "<HMindex=\"0\">", "<DATE=\"\">"};

QByteArray book(std::initializer_list<QByteArray> indexSegments)
{
    QByteArray bytes;
    for (const char* line : kHead)
        bytes += QByteArray(line) + "\r\n";
    bytes += "<index>\r\n";
    for (const QByteArray& line : indexSegments)
        bytes += line + "\r\n";
    bytes += "</index>\r\n";
    return bytes;
}

// A book of about 6 MB: its index holds font elements whose text is run, until that size.
QByteArray largeBook(const QByteArray& run)
{
    QByteArray bytes;
    for (const char* line : kHead)
        bytes += QByteArray(line) + "\r\n";
    bytes += "<index>\r\n";
    while (bytes.size() < 6'000'000)
        bytes += "<font color=\"#000000\" size=\"12\">\r\n" + run + "\r\n</font>\r\n";
    bytes += "</index>\r\n";
    return bytes;
}

TEST_F(HostileTest, AnEstimateBeyond32BitsStaysScrollable)
{
    // Two pictures whose heights add up past 2^31 pixels.
    const QString path = tempPath(u"tall.fln"_s);
    writeBytes(path,
               book({"<img src=\"none.bmp\" height=\"2000000000\" width=\"10\">",
                     "<img src=\"none.bmp\" height=\"2000000000\" width=\"10\">"}));
    openBook(path);
    EXPECT_EQ(fieldText("Text3"), QStringLiteral("T"));
    EXPECT_EQ(store.vheight, INT32_MAX);
    auto* bar = child<QScrollBar>("VScroll1");
    EXPECT_GT(bar->maximum(), 32767);
    bar->setValue(bar->maximum());
    EXPECT_TRUE(allWhite(viewBand()));
}

TEST_F(HostileTest, APictureOfAbsurdSizeIsRefusedNotAllocated)
{
    // A real bitmap header that claims 100000 x 100000 pixels.
    QByteArray bmp(54, '\0');
    auto put32 = [&bmp](int at, quint32 v) {
        for (int i = 0; i < 4; ++i)
            bmp[at + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
    };
    bmp[0] = 'B';
    bmp[1] = 'M';
    put32(2, 54);
    put32(10, 54);
    put32(14, 40);
    put32(18, 100000);
    put32(22, 100000);
    bmp[26] = 1;
    bmp[28] = 24;
    writeBytes(tempPath(u"huge.bmp"_s), bmp);
    const QString path = tempPath(u"huge.fln"_s);
    writeBytes(path,
               book({"<p align=\"l\">", "<img src=\"huge.bmp\" height=\"5000\" width=\"5000\">"}));
    QElapsedTimer timer;
    timer.start();
    openBook(path);
    EXPECT_LT(timer.elapsed(), 20000);
    EXPECT_EQ(fieldText("Text2"), QStringLiteral("目次"));
    EXPECT_TRUE(allWhite(viewBand()));
}

TEST_F(HostileTest, APictureThatIsAFolderOrAPipeDrawsNothing)
{
    QDir(temp.path()).mkdir(u"folder.bmp"_s);
    ASSERT_EQ(mkfifo(tempPath(u"pipe.bmp"_s).toLocal8Bit().constData(), 0600), 0);
    const QString path = tempPath(u"odd.fln"_s);
    writeBytes(path,
               book({"<img src=\"folder.bmp\" height=\"50\" width=\"50\">",
                     "<img src=\"pipe.bmp\" height=\"50\" width=\"50\">"}));
    openBook(path);  // must not block on the pipe
    EXPECT_EQ(store.vheight, 10 + 60 + 60);
    EXPECT_TRUE(allWhite(viewBand()));
}

TEST_F(HostileTest, AUtf8BookWithAByteOrderMarkIsRefusedWithAReason)
{
    openBook(fixturePath("example.fln"));
    const std::u16string before = store.doctext;
    const QString path = tempPath(u"utf8.fln"_s);
    writeBytes(
        path, "\xEF\xBB\xBF" + book({"<font color=\"#000000\" size=\"12\">", "日本語", "</font>"}));
    openBook(path);
    EXPECT_TRUE(fieldText("Text3").startsWith(QStringLiteral("開けませんでした: ")));
    EXPECT_GT(fieldText("Text3").size(), 10);
    EXPECT_EQ(store.doctext, before);
    EXPECT_EQ(form->commonDialog().FileName, fixturePath("example.fln"));
}

// Cuts the book short the first time the loading window paints its caption past the
// start: during the open, while the reader keeps the event loop busy.
class TruncateOnProgress : public QObject {
public:
    TruncateOnProgress(QString path, qint64 size)
        : path_(std::move(path))
        , size_(size)
    {}
    bool cut = false;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (!cut && event->type() == QEvent::Paint && watched->objectName() == u"Label1"_s) {
            auto* label = qobject_cast<QLabel*>(watched);
            // Any share past the start, 100 % included: the reader looks at the file
            // again only after it has shown the end.
            static const QRegularExpression partway(QStringLiteral("ロード中 ([1-9][0-9]?|100)%"));
            if (label && partway.match(label->text()).hasMatch()) {
                cut = true;
                EXPECT_EQ(truncate(path_.toLocal8Bit().constData(), size_ / 2), 0);
            }
        }
        return false;
    }

private:
    QString path_;
    qint64 size_;
};

TEST_F(HostileTest, ABookCutShortWhileItOpensIsRefusedAndTheBookInMemoryKept)
{
    openBook(fixturePath("example.fln"));
    const std::u16string before = store.doctext;
    QByteArray run;
    while (run.size() < 20000)
        run += "\x93\xFA\x96\x7B\x8C\xEA";  // 日本語
    const QByteArray bytes = largeBook(run);
    const QString path = tempPath(u"large.fln"_s);
    writeBytes(path, bytes);

    TruncateOnProgress cutter(path, bytes.size());
    qApp->installEventFilter(&cutter);
    openBook(path);
    qApp->removeEventFilter(&cutter);
    ASSERT_TRUE(cutter.cut);
    EXPECT_EQ(fieldText("Text3"),
              QStringLiteral("開けませんでした: 読んでいる間にファイルが変わりました"));
    EXPECT_EQ(store.doctext, before);
    EXPECT_EQ(form->commonDialog().FileName, fixturePath("example.fln"));
}

TEST_F(HostileTest, AShortageOfMemoryWhileABookOpensKeepsTheBookInMemoryAndSaysSo)
{
    if (sanitizedBuild())
        GTEST_SKIP() << "a sanitizer's allocator cannot run under an address-space limit";
    QByteArray run(12000, 'a');
    const QByteArray bytes = largeBook(run);
    const QString large = tempPath(u"large.fln"_s);
    writeBytes(large, bytes);

    int refused = 0;
    for (const int megabytes : {4, 8, 12, 16, 24, 32, 48, 64, 96}) {
        SCOPED_TRACE(std::to_string(megabytes) + " MB more");
        openBook(fixturePath("example.fln"));
        const std::u16string before = store.doctext;
        const std::u16string title = store.htitle;
        {
            const AddressLimit limit(rlim_t(megabytes) << 20);
            openBook(large);
        }
        const QString status = fieldText("Text3");
        if (status == QStringLiteral("開けませんでした: メモリが足りません")) {
            ++refused;
            EXPECT_EQ(store.doctext, before);
            EXPECT_EQ(store.htitle, title);
            EXPECT_EQ(form->commonDialog().FileName, fixturePath("example.fln"));
        } else if (status == QStringLiteral("メモリが足りません")) {
            // Read, but its page could not be laid out: the book is the new one.
            EXPECT_EQ(store.htitle, u"T");
            EXPECT_EQ(form->commonDialog().FileName, large);
        } else {
            EXPECT_EQ(status, QStringLiteral("T"));
            EXPECT_EQ(form->commonDialog().FileName, large);
        }
        // The window goes on: the small book opens and shows its title again.
        openBook(fixturePath("example.fln"));
        EXPECT_EQ(fieldText("Text3"), QString::fromStdU16String(title));
    }
    EXPECT_GT(refused, 0);
}

}  // namespace
}  // namespace redadar::test
