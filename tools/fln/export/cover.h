// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Redadar Doravi developers
#pragma once

#include <QByteArray>
#include <QImage>

#include <memory>

#include "document/docstore.h"
#include "document/workers.h"

namespace fln::epub {

// The cover as a PNG file: the index's first screen as the view shows it after an open,
// scaled to the width e-readers show covers at, in the screen's own proportions. The
// screen is drawn on the thread that asks, which holds the fonts (Qt keeps its fonts for
// each thread that draws text, until the thread ends); scaling it and encoding the PNG
// file may go to one of the program's worker threads while the caller goes on.
class CoverFile {
public:
    explicit CoverFile(const redadar::docstore& store);

    // Draws the screen; aside: whether a worker may scale and encode it meanwhile.
    void draw(bool aside);

    // The PNG file, empty when the picture could not be encoded; drawn here if draw()
    // was not called. Waits for the worker that makes it; rethrows what stopped it.
    QByteArray png();

private:
    redadar::docstore store_;  // shares the document's text with the caller's
    QImage screen_;
    QByteArray png_;
    // Last: ended first, while what it reads and writes is there.
    std::unique_ptr<redadar::TaskAside> encoding_;
};

}  // namespace fln::epub
