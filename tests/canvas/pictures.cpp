// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Redadar Doravi developers
#include "pictures.h"

#include <QDir>
#include <QFile>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <future>
#include <memory>
#include <thread>

using namespace Qt::Literals::StringLiterals;

namespace redadar::test {

// Builds the material the canvas tests share: a temporary book folder with pictures, links and a
// FIFO, patterns computed from a seed, a runner that notices blocked code, and drawings put
// together from single operations. textOp and imageOp keep each text beside its operation, and
// drawingOf joins those texts into one string that the operations index.
PictureFolder::PictureFolder()
{
    QDir root(root_.path());
    root.mkpath(u"book/sub"_s);
    root.mkpath(u"book/dir.bmp"_s);
    patternPicture(40, 30, 1).save(root.filePath(u"book/garden.bmp"_s), "BMP");
    patternPicture(40, 30, 1).save(root.filePath(u"book/Mixed.BMP"_s), "BMP");
    patternPicture(20, 10, 2).save(root.filePath(u"book/sub/Leaf.bmp"_s), "BMP");
    patternPicture(40, 30, 3).save(outside(), "BMP");
    ::mkfifo(QFile::encodeName(fifo()).constData(), 0600);
    QFile::link(u"/dev/zero"_s, root.filePath(u"book/zero.bmp"_s));
    QFile::link(root.filePath(u"book/garden.bmp"_s), root.filePath(u"book/inlink.bmp"_s));
    QFile::link(outside(), root.filePath(u"book/outlink.bmp"_s));
    // This link points at the parent of the book folder, so outdir/book leads back inside while
    // outdir/outside.bmp does not.
    QFile::link(root.path(), root.filePath(u"book/outdir"_s));
}

void PictureFolder::unblockFifo() const
{
    // Opening the write end releases a reader waiting in open, and closing it gives that reader
    // end of file. With no reader, O_NONBLOCK makes the open fail at once instead of waiting.
    const int fd = ::open(QFile::encodeName(fifo()).constData(), O_WRONLY | O_NONBLOCK);
    if (fd >= 0)
        ::close(fd);
}

QImage patternPicture(int width, int height, int seed)
{
    QImage image(width, height, QImage::Format_RGB32);
    // The remainders keep each channel below 200, so no pixel is white and a search for ink finds
    // the picture's full extent.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(
                x, y,
                qRgb((x * 37 + seed * 11) % 200, (y * 53 + seed * 7) % 200, (x * y + seed) % 200));
    return image;
}

bool finishesSoon(std::function<void()> f, const std::function<void()>& unblock)
{
    // Shared with the detached thread, which may still be inside set_value when the wait here
    // returns.
    auto done = std::make_shared<std::promise<void>>();
    std::future<void> finished = done->get_future();
    std::thread([f = std::move(f), done] {
        f();
        done->set_value();
    }).detach();
    if (finished.wait_for(std::chrono::seconds(5)) == std::future_status::ready)
        return true;
    // The second wait has no limit, so unblock must really release f. Returning earlier would
    // leave f using the caller's locals after they are gone.
    unblock();
    finished.wait();
    return false;
}

TestOp textOp(double x, double y, std::u16string text)
{
    TestOp op;
    op.kind = redadar::view::DrawOp::Kind::Text;
    op.x = x;
    op.y = y;
    op.text = std::move(text);
    return op;
}

TestOp imageOp(double x, double y, std::int64_t w, std::int64_t h, std::u16string name)
{
    TestOp op;
    op.kind = redadar::view::DrawOp::Kind::Image;
    op.x = x;
    op.y = y;
    op.w = w;
    op.h = h;
    op.text = std::move(name);
    return op;
}

redadar::view::Drawing drawingOf(const std::vector<TestOp>& ops, std::int64_t innerHeight,
                                 int innerWidth)
{
    redadar::view::Drawing d;
    d.vheight = innerHeight;
    d.canvasWidth = innerWidth + 4;
    d.canvasHeight = innerHeight + 4;
    auto text = std::make_shared<std::u16string>();
    for (const TestOp& op : ops) {
        redadar::view::DrawOp plain = op;
        // The offset is taken before the text is appended: texts of 6 and 10 units start at 0 and
        // 6.
        plain.start = static_cast<std::uint32_t>(text->size());
        plain.length = static_cast<std::uint32_t>(op.text.size());
        *text += op.text;
        d.ops.push_back(plain);
    }
    // This must come before the move below, which leaves the pointer null.
    d.text = *text;
    d.ownedText = std::move(text);
    return d;
}

}  // namespace redadar::test
