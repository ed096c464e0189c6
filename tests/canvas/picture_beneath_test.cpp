// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Redadar Doravi developers
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <thread>

#include <fcntl.h>
#include <unistd.h>

#include "pictures.h"
#include "view/openedfolder.h"
#include "view/picturefile.h"

using namespace Qt::Literals::StringLiterals;

using namespace redadar::test;
using namespace redadar::view;

namespace {

int gOpenat2Calls = 0;

// What a kernel older than openat2 answers.
long noOpenat2(int, const char*, open_how*, std::size_t)
{
    ++gOpenat2Calls;
    errno = ENOSYS;
    return -1;
}

// Opens pictures through the kernel's openat2, or through the walk of the components
// where openat2 fails as an older kernel's does.
class Beneath : public testing::TestWithParam<bool> {
protected:
    void SetUp() override
    {
        gOpenat2Calls = 0;
        if (!GetParam())
            previous_ = setOpenat2Call(noOpenat2);
    }
    void TearDown() override
    {
        if (!GetParam())
            setOpenat2Call(previous_);
    }

private:
    Openat2Call previous_ = nullptr;
};

}  // namespace

TEST_P(Beneath, PicturesInsideOpenAndNoOtherPathLeavesTheFolder)
{
    PictureFolder folder;
    PictureFinder finder(folder.docdir());
    const struct {
        std::u16string name;
        QSize size;
    } found[] = {
        {u"garden.bmp", {40, 30}},    {u"GARDEN.BMP", {40, 30}},
        {u"sub\\Leaf.bmp", {20, 10}}, {u"inlink.bmp", {40, 30}},
        {u"outdir\\book\\garden.bmp", {40, 30}},
    };
    for (const auto& c : found) {
        const std::string shown = QString::fromStdU16String(c.name).toStdString();
        EXPECT_EQ(loadPicture(finder.locate(c.name)).size(), c.size) << shown;
    }

    // Paths as a folder changed after the finder's look would leave them.
    const auto opened =
        std::make_shared<const OpenedFolder>(QFile::encodeName(folder.docdir()).toStdString());
    for (const char* inside : {"outlink.bmp", "outdir/outside.bmp", "../outside.bmp",
                               "sub/../../outside.bmp", "zero.bmp", "inlink.bmp", "sub/",
                               "", "/etc/passwd"}) {
        const PictureLocation at{PictureLocation::Status::Found, {}, opened, inside};
        EXPECT_TRUE(loadPicture(at).isNull()) << inside;
    }
    // Only what the real folder holds, as written with no link on its way, opens.
    const PictureLocation plain{PictureLocation::Status::Found, {}, opened, "sub/Leaf.bmp"};
    EXPECT_EQ(loadPicture(plain).size(), QSize(20, 10));
    if (!GetParam()) {
        EXPECT_GT(gOpenat2Calls, 0);
    }
}

TEST_P(Beneath, ASubfolderSwappedForALinkOutsideNeverGivesTheOutsidePicture)
{
    QTemporaryDir root;
    QDir(root.path()).mkpath(u"book/sub"_s);
    QDir(root.path()).mkpath(u"elsewhere"_s);
    const QImage inside = patternPicture(16, 8, 1);
    const QImage outside = patternPicture(16, 8, 2);
    ASSERT_TRUE(inside.save(root.filePath(u"book/sub/pic.bmp"_s), "BMP"));
    ASSERT_TRUE(outside.save(root.filePath(u"elsewhere/pic.bmp"_s), "BMP"));
    ASSERT_TRUE(QFile::link(root.filePath(u"elsewhere"_s), root.filePath(u"book/link"_s)));
    const QByteArray sub = QFile::encodeName(root.filePath(u"book/sub"_s));
    const QByteArray link = QFile::encodeName(root.filePath(u"book/link"_s));

    std::atomic<bool> stop{false};
    std::atomic<int> swaps{0};
    std::thread swapper([&] {
        while (!stop) {
            if (::renameat2(AT_FDCWD, sub.constData(), AT_FDCWD, link.constData(),
                            RENAME_EXCHANGE)
                == 0)
                ++swaps;
        }
    });
    int readInside = 0;
    int readOutside = 0;
    // Until the race has been run often enough both ways, however busy the machine.
    while (swaps.load() == 0)
        std::this_thread::yield();
    for (int i = 0; i < 20000 && (i < 600 || swaps.load() < 100 || readInside == 0); ++i) {
        // As a drawing, a check or an export does: one finder, then the open.
        PictureFinder finder(QFile::decodeName(root.filePath(u"book/"_s).toLocal8Bit()));
        const QImage got = loadPicture(finder.locate(u"sub\\pic.bmp"));
        if (got.isNull())
            continue;
        const QImage rgb = got.convertToFormat(QImage::Format_RGB32);
        readInside += rgb == inside;
        readOutside += rgb == outside;
    }
    stop = true;
    swapper.join();
    ASSERT_GT(swaps.load(), 0);
    EXPECT_EQ(readOutside, 0);
    EXPECT_GT(readInside, 0);
}

INSTANTIATE_TEST_SUITE_P(Pictures, Beneath, testing::Values(true, false),
                         [](const testing::TestParamInfo<bool>& info) {
                             return info.param ? "Openat2" : "ComponentWalk";
                         });
