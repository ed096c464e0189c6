// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Redadar Doravi developers
// Painting under a real address-space limit: what it cannot allocate is a shortage
// (std::bad_alloc, which the window and fln turn into the refusal), never a null image
// painted on or copied from, and never a picture called unreadable.
#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include <atomic>
#include <functional>
#include <new>
#include <thread>

#include <sys/mman.h>

#include "pictures.h"
#include "tests/support/addresslimit.h"
#include "view/canvas.h"
#include "view/paintshortage.h"
#include "view/picturefile.h"

using namespace redadar::test;
using namespace redadar::view;

namespace {

// Far less than any of the images below takes.
constexpr rlim_t kMargin = rlim_t(1) << 20;

TEST(PaintShortage, WhatPaintingCannotAllocateIsAShortage)
{
    if (sanitizedBuild())
        GTEST_SKIP() << "a sanitizer's shadow memory cannot run under an address-space limit";
    PictureFolder folder;
    // An 8-bit picture of 2000 x 2000: 4 MB as decoded, 16 MB as the page's RGB32.
    QImage grey(2000, 2000, QImage::Format_Grayscale8);
    grey.fill(128);
    QTemporaryDir pictures;
    ASSERT_TRUE(grey.save(pictures.filePath(QStringLiteral("grey.bmp"))));
    PictureFinder finder(pictures.path() + u'/');
    const PictureLocation grey_at = finder.locate(u"grey.bmp");
    ASSERT_EQ(grey_at.status, PictureLocation::Status::Found);
    ASSERT_FALSE(PictureReader(qint64(1) << 30).read(grey_at).isNull());

    PageCanvas canvas;
    canvas.setDrawing(drawingOf({textOp(10, 20, u"あいう")}, 600, 3000), folder.docdir());

    // Every image the work paints into or decodes into is made before the limit.
    QImage wide(3000, 10, QImage::Format_RGB32);      // its tiles take 3 MB each
    QImage other(2000, 2000, QImage::Format_ARGB32);  // needs an RGB32 copy of 16 MB
    const struct {
        const char* what;
        std::function<void()> work;
    } cases[] = {
        {"a band whose rows cannot be painted", [&] { canvas.paintBand(wide, 0); }},
        {"a band that must first become RGB32", [&] { canvas.paintBand(other, 0); }},
        {"a picture that cannot be decoded or copied",
         [&] { (void)PictureReader(qint64(1) << 30).read(grey_at); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        bool shortage = false;
        {
            const AddressLimit limit(kMargin);
            try {
                c.work();
            } catch (const std::bad_alloc&) {
                shortage = true;
            }
        }
        EXPECT_TRUE(shortage);
        // With the room back the same work is done.
        EXPECT_NO_THROW(c.work());
    }
    EXPECT_FALSE(PictureReader(qint64(1) << 30).read(grey_at).isNull());
}

// Asking whether there is room takes none: another thread, which has just what it needs,
// gets it while the room is asked for again and again.
TEST(PaintShortage, AskingForRoomTakesNoneFromOtherThreads)
{
    if (sanitizedBuild())
        GTEST_SKIP() << "a sanitizer's shadow memory cannot run under an address-space limit";
    constexpr std::size_t kBlock = std::size_t(4) << 20;
    constexpr std::size_t kAsked = std::size_t(30) << 20;
    constexpr int kRounds = 20000;
    std::atomic<int> phase{0};  // 1: limited, 2: done
    int refusedToTheOther = 0;
    // Started before the limit, so that its stack is mapped already.
    std::thread other([&] {
        while (phase.load() == 0)
            std::this_thread::yield();
        for (int i = 0; i < kRounds && phase.load() == 1; ++i) {
            void* block = ::mmap(nullptr, kBlock, PROT_READ | PROT_WRITE,
                                 MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
            if (block == MAP_FAILED)
                ++refusedToTheOther;
            else
                ::munmap(block, kBlock);
        }
    });
    {
        // Room for the asked and less than the other's block beside it.
        const AddressLimit limit(kAsked + kBlock / 2);
        phase.store(1);
        for (int i = 0; i < kRounds; ++i) {
            try {
                ensureRoom(kAsked);
            } catch (const std::bad_alloc&) {
                // while the other holds its block
            }
        }
        phase.store(2);
        other.join();
    }
    EXPECT_EQ(refusedToTheOther, 0);
}

// fontconfig follows a null pointer when an allocation fails while it starts, so the
// fonts start only with room to spare; without it the start is a shortage, and it is
// made again once there is room. A process of its own: the fonts start once a process.
TEST(PaintShortageDeathTest, FontsStartOnlyWithRoomToSpareAndAgainOnceThereIs)
{
    if (sanitizedBuild())
        GTEST_SKIP() << "a sanitizer's shadow memory cannot run under an address-space limit";
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            bool shortage = false;
            {
                const AddressLimit limit(rlim_t(8) << 20);  // what fontconfig takes and a little
                try {
                    startFonts();
                } catch (const std::bad_alloc&) {
                    shortage = true;
                }
            }
            startFonts();
            std::exit(shortage && lineBoxHeight() >= 16 ? 0 : 3);
        },
        testing::ExitedWithCode(0), "");
}

}  // namespace
