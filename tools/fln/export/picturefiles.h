// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Redadar Doravi developers
#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <deque>
#include <map>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "view/bookpictures.h"

namespace fln::epub {

// The pictures of an exported book as PNG files, each cut as the page copies it: the
// tag's width and height from the top-left corner, no more than the picture has. The
// same picture cut the same way becomes one file; each picture file is decoded once
// for the whole book, within the book's budget.
class PictureFiles {
public:
    struct Picture {
        QString href;  // inside the book, e.g. "images/picture-1.png"
        QByteArray png;
        int width = 0;
        int height = 0;
    };
    using Verdict = redadar::view::BookPictures::Verdict;
    struct Answer {
        Verdict verdict = Verdict::Missing;
        const Picture* picture = nullptr;  // when found
    };

    // threads: how many encode the PNG files (0: as many as the work is worth).
    explicit PictureFiles(const QString& docdir,
                          qint64 budget = redadar::view::BookPictures::kBookBudget,
                          int threads = 0)
        : pictures_(docdir, budget)
        , threads_(threads)
    {}
    // Looked up inside the book's folder only, as the page does. width and height > 0.
    // The PNG file is made later, with others on several threads: see files().
    Answer cut(const std::u16string& name, std::int64_t width, std::int64_t height);
    // Every file with its PNG made; false when one could not be made.
    bool finish();
    const std::deque<Picture>& files() const { return files_; }
    const redadar::view::BookPictures& sources() const { return pictures_; }

private:
    redadar::view::BookPictures pictures_;
    // By the decoded picture's pixels (shared by every name of the same file) and the cut.
    std::map<std::tuple<const void*, int, int>, std::size_t> made_;
    std::deque<Picture> files_;  // answers point into it
    int threads_;
    // The cuts whose PNG files are not made yet, by their place in files_.
    std::vector<std::pair<std::size_t, QImage>> waiting_;
    qint64 waitingBytes_ = 0;
    bool failed_ = false;

    void encodeWaiting();
};

// The picture as PNG, compressed quickly: the export's time goes to it otherwise.
QByteArray pngFile(const QImage& image);

}  // namespace fln::epub
