// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Redadar Doravi developers
#pragma once

#include <QFont>
#include <QImage>
#include <QSize>
#include <QString>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "view/layout.h"
#include "view/picturefile.h"

namespace redadar::view {

// The page font: "ＭＳ ゴシック" 12 pt, substituted by IPAGothic.
QFont pageFont();

// The font lines are painted in: the page font's face at a fixed pixel size, and the
// height of the box a painted line fills.
QFont paintFont();
int lineBoxHeight();

// Starts the system's fonts, which painting needs, and finds the paint font; painting
// does so itself when it has not been done. Throws std::bad_alloc where too little
// memory is left to start them safely, so it is best done early, while there is room.
void startFonts();

// The device pixels that cover a logical size at a device pixel ratio (a partly
// covered pixel counts); at ratio 1 the size itself.
QSize deviceSize(QSize logical, qreal dpr);

// The canvas of one laid-out page. It keeps the drawing and its pictures and paints
// any band of rows on request, so memory stays bounded however tall the page is.
// Made and used where a QGuiApplication exists (it needs the fonts).
class PageCanvas {
public:
    PageCanvas();
    ~PageCanvas();

    // Takes a new drawing; pictures are looked up in docdir now. The drawing's text must
    // stay as it is while the canvas holds the drawing (see Drawing::text).
    void setDrawing(Drawing drawing, const QString& docdir);
    const Drawing& drawing() const;

    // What the last setDrawing spent on pictures: folders listed, pixel bytes decoded.
    struct PictureWork {
        int listings = 0;
        qint64 decodedBytes = 0;
    };
    PictureWork pictureWork() const;

    // Lets go of the drawing and its index, keeping the rows already painted: one
    // drawing at a time while the next is made. A band meanwhile shows the kept rows,
    // white elsewhere.
    void dropDrawing();

    // Gives the drawing its own copy of its text, so that it no longer holds the whole
    // document's characters that it may share with the page store.
    void keepText();

    // Lets the drawing read its characters from run instead, when run holds the same
    // ones (a page moved into a new document text); otherwise gives it a copy.
    void useText(const TextRun& run);

    // Paints canvas rows from top onward into target (its size is the view's inner
    // size): white, then every operation that meets the band, in drawing order.
    // Rows below the canvas stay white. A target of another format than RGB32 is
    // replaced by an RGB32 image of its size and device pixel ratio.
    // A target with a device pixel ratio other than 1 (its size is then the inner size
    // times the ratio, see deviceSize) gets the same band painted at that resolution:
    // top, the layout and every position stay in logical pixels, text is drawn at the
    // device's size and pictures are scaled smoothly.
    void paintBand(QImage& target, std::int64_t top) const;

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

}  // namespace redadar::view
