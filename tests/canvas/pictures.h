// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Redadar Doravi developers
#pragma once

#include <QImage>
#include <QString>
#include <QTemporaryDir>

#include <functional>
#include <string>

#include "view/layout.h"

namespace redadar::test {

// A book folder with pictures of every kind a page may name:
//   book/garden.bmp      40 x 30 pattern        book/Mixed.BMP      the same pattern
//   book/sub/Leaf.bmp    20 x 10 pattern        book/dir.bmp/       a folder
//   book/pipe.bmp        a FIFO                 book/zero.bmp       a link to /dev/zero
//   book/inlink.bmp      a link to garden.bmp   book/outlink.bmp    a link to outside.bmp
//   book/outdir          a link to the folder that holds the book folder
//   outside.bmp          beside the book folder, a picture the book must not reach
class PictureFolder {
public:
    PictureFolder();
    QString docdir() const { return root_.filePath(QStringLiteral("book")) + u'/'; }
    QString outside() const { return root_.filePath(QStringLiteral("outside.bmp")); }
    QString fifo() const { return docdir() + QStringLiteral("pipe.bmp"); }
    // Frees a reader blocked on the FIFO, should one ever block.
    void unblockFifo() const;

private:
    QTemporaryDir root_;
};

// A picture whose every pixel differs from its neighbours and from white.
QImage patternPicture(int width, int height, int seed);

// Runs f on a thread; false when it has not finished within a few seconds (unblock is
// then called so that the thread can end).
bool finishesSoon(std::function<void()> f, const std::function<void()>& unblock);

// An op with its text beside it; drawingOf gathers the texts into the drawing's own.
struct TestOp : redadar::view::DrawOp {
    std::u16string text;
};
TestOp textOp(double x, double y, std::u16string text);
TestOp imageOp(double x, double y, std::int64_t w, std::int64_t h, std::u16string name);
// A drawing with the given canvas inner size.
redadar::view::Drawing drawingOf(const std::vector<TestOp>& ops, std::int64_t innerHeight,
                                 int innerWidth = 401);

}  // namespace redadar::test
