// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Redadar Doravi developers
#pragma once

#include <QByteArray>

#include <atomic>
#include <exception>
#include <memory>

#include "document/docstore.h"
#include "document/workers.h"

namespace fln::epub {

// The cover as a PNG file: the index's first screen as the view shows it after an open,
// scaled to the width e-readers show covers at, in the screen's own proportions. It is
// made on one of the program's worker threads while the caller goes on with the pages:
// laying out and painting a long index and encoding the picture is the one piece of the
// export that does not split into parts. Where no worker takes it up, it is made on the
// caller's thread when asked for.
class CoverFile {
public:
    // aside: whether a worker may make it; otherwise png() does.
    CoverFile(const redadar::docstore& store, bool aside);
    ~CoverFile();  // waits for a worker that began it
    CoverFile(const CoverFile&) = delete;
    CoverFile& operator=(const CoverFile&) = delete;

    // The PNG file, empty when the picture could not be encoded. Waits for the worker
    // that makes it; rethrows what stopped it.
    QByteArray png();

private:
    void make();

    redadar::docstore store_;  // shares the document's text with the caller's
    std::atomic<bool> begun_{false};
    QByteArray png_;
    std::exception_ptr failure_;
    std::unique_ptr<redadar::WorkerPool::Helpers> worker_;
};

}  // namespace fln::epub
