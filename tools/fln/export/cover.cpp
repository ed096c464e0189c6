// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Redadar Doravi developers
#include "cover.h"

#include "document/qtext.h"
#include "picturefiles.h"
#include "view/canvas.h"
#include "view/layout.h"
#include "view/pageselect.h"
#include "view/paintshortage.h"

namespace fln::epub {

namespace {

// Paints page 0 into screen_ on the calling thread, then starts a task that reads screen_ and
// writes png_. Neither may be touched from draw() until png() has called finish(). The width is in
// pixels; the height follows from the screen's proportions.
constexpr int kCoverWidth = 800;

}  // namespace

CoverFile::CoverFile(const redadar::docstore& store)
    : store_(store)
{}

void CoverFile::draw(bool aside)
{
    const redadar::view::ViewMeasures measures{};
    redadar::view::selectPage(store_, 0);
    redadar::view::PageCanvas canvas;
    canvas.setDrawing(redadar::view::visual(store_, measures, redadar::view::TextOps::Deferred),
                      redadar::toQString(store_.docdir));
    screen_ = redadar::view::existingImage(
        QImage(measures.innerWidth, measures.innerHeight, QImage::Format_RGB32));
    canvas.paintBand(screen_, 0);
    encoding_ = std::make_unique<redadar::TaskAside>(
        [this] {
            png_ = pngFile(redadar::view::existingImage(
                screen_.scaledToWidth(kCoverWidth, Qt::SmoothTransformation)));
        },
        aside);
}

QByteArray CoverFile::png()
{
    // Only a missing task leads to drawing, so after draw(true) this goes straight to the wait.
    if (!encoding_)
        draw(false);
    encoding_->finish();
    return png_;
}

}  // namespace fln::epub
