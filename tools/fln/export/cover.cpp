// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Redadar Doravi developers
#include "cover.h"

#include "document/qtext.h"
#include "view/canvas.h"
#include "view/layout.h"
#include "view/pageselect.h"

namespace fln::epub {

namespace {

constexpr int kCoverWidth = 800;

}  // namespace

QImage coverPicture(redadar::docstore& store)
{
    const redadar::view::ViewMeasures measures{};
    redadar::view::selectPage(store, 0);
    redadar::view::PageCanvas canvas;
    canvas.setDrawing(redadar::view::visual(store, measures, redadar::view::TextOps::Deferred),
                      redadar::toQString(store.docdir));
    QImage band(measures.innerWidth, measures.innerHeight, QImage::Format_RGB32);
    canvas.paintBand(band, 0);
    return band.scaledToWidth(kCoverWidth, Qt::SmoothTransformation);
}

}  // namespace fln::epub
