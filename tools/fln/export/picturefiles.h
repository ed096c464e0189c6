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

#include "view/picturefile.h"

namespace fln::epub {

// The pictures of an exported book as PNG files, each cut as the page copies it: the
// tag's width and height from the top-left corner, no more than the picture has. The
// same picture cut the same way becomes one file.
class PictureFiles {
public:
    struct Picture {
        QString href;  // inside the book, e.g. "images/picture-1.png"
        QByteArray png;
        int width = 0;
        int height = 0;
    };
    enum class Verdict { Found, Missing, Unreadable };
    struct Answer {
        Verdict verdict = Verdict::Missing;
        const Picture* picture = nullptr;  // when found
    };

    explicit PictureFiles(const QString& docdir)
        : finder_(docdir)
    {}
    // Looked up inside the book's folder only, as the page does. width and height > 0.
    Answer cut(const std::u16string& name, std::int64_t width, std::int64_t height);
    const std::deque<Picture>& pictures() const { return pictures_; }

private:
    redadar::view::PictureFinder finder_;  // lists each folder once for the whole book
    std::map<std::u16string, Verdict> failed_;
    std::map<std::tuple<std::u16string, std::int64_t, std::int64_t>, std::size_t> made_;
    std::deque<Picture> pictures_;  // answers point into it
};

}  // namespace fln::epub
