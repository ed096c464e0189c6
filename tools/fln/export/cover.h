// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Redadar Doravi developers
#pragma once

#include <QByteArray>

#include <condition_variable>
#include <exception>
#include <memory>
#include <mutex>

#include "document/docstore.h"
#include "document/workers.h"

namespace fln::epub {

// The cover as a PNG file: the index's first screen as the view shows it after an open,
// scaled to the width e-readers show covers at, in the screen's own proportions. It is
// made on one of the program's worker threads while the caller goes on with the pages:
// laying out and painting a long index and encoding the picture is the one piece of the
// export that does not split into parts. Where no worker takes it up, it is made on the
// caller's thread when asked for.
//
// A thread's first painting asks fontconfig for the page's faces, and fontconfig does not
// survive an allocation that fails meanwhile. So the caller waits, allocating nothing,
// until the worker has found its faces; a worker that has not begun within a moment is
// not waited for, and the cover is the caller's.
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
    bool claim();  // whether this thread is the one to make it
    void make();

    redadar::docstore store_;  // shares the document's text with the caller's
    std::mutex lock_;
    std::condition_variable facesFound_;
    bool begun_ = false;        // guarded by lock_
    bool workerReady_ = false;  // the worker has found its faces, or failed to (lock_)
    QByteArray png_;
    std::exception_ptr failure_;
    std::unique_ptr<redadar::WorkerPool::Helpers> worker_;
};

}  // namespace fln::epub
