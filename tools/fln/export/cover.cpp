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

constexpr int kCoverWidth = 800;

QImage coverPicture(redadar::docstore& store)
{
    const redadar::view::ViewMeasures measures{};
    redadar::view::selectPage(store, 0);
    redadar::view::PageCanvas canvas;
    canvas.setDrawing(redadar::view::visual(store, measures, redadar::view::TextOps::Deferred),
                      redadar::toQString(store.docdir));
    QImage band = redadar::view::existingImage(
        QImage(measures.innerWidth, measures.innerHeight, QImage::Format_RGB32));
    canvas.paintBand(band, 0);
    return redadar::view::existingImage(band.scaledToWidth(kCoverWidth, Qt::SmoothTransformation));
}

}  // namespace

CoverFile::CoverFile(const redadar::docstore& store, bool aside)
    : store_(store)
{
    if (aside)
        worker_ = std::make_unique<redadar::WorkerPool::Helpers>(redadar::WorkerPool::shared(), 1,
                                                                 [this] { make(); });
}

CoverFile::~CoverFile() = default;

void CoverFile::make()
{
    // Whoever comes first makes it: the worker, or png() when no worker has begun.
    if (begun_.exchange(true))
        return;
    try {
        png_ = pngFile(coverPicture(store_));
    } catch (...) {
        failure_ = std::current_exception();
    }
}

QByteArray CoverFile::png()
{
    if (worker_)
        worker_->wait();
    make();
    if (failure_)
        std::rethrow_exception(failure_);
    return png_;
}

}  // namespace fln::epub
