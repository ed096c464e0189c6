// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Redadar Doravi developers
#include "cover.h"

#include <chrono>
#include <utility>

#include "document/qtext.h"
#include "picturefiles.h"
#include "view/canvas.h"
#include "view/layout.h"
#include "view/pageselect.h"
#include "view/paintshortage.h"

namespace fln::epub {

namespace {

constexpr int kCoverWidth = 800;
// An idle worker of the pool takes a task at once; one that has not is busy or missing.
constexpr std::chrono::milliseconds kWorkerBegins{50};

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
    if (!aside)
        return;
    worker_ = std::make_unique<redadar::WorkerPool::Helpers>(redadar::WorkerPool::shared(), 1,
                                                             [this] { make(); });
    std::unique_lock<std::mutex> guard(lock_);
    if (!facesFound_.wait_for(guard, kWorkerBegins, [this] { return begun_; }))
        begun_ = true;  // the cover is png()'s
    else
        facesFound_.wait(guard, [this] { return workerReady_; });
}

CoverFile::~CoverFile() = default;

bool CoverFile::claim()
{
    const std::lock_guard<std::mutex> guard(lock_);
    return !std::exchange(begun_, true);
}

void CoverFile::make()
{
    // Whoever comes first makes it: the worker, or png() when no worker has begun.
    if (!claim())
        return;
    const auto ready = [this] {
        const std::lock_guard<std::mutex> guard(lock_);
        workerReady_ = true;
        facesFound_.notify_all();
    };
    try {
        redadar::view::startFonts();
        ready();
        png_ = pngFile(coverPicture(store_));
    } catch (...) {
        failure_ = std::current_exception();
        ready();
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
