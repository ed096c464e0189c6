// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Redadar Doravi developers
#include "picturefiles.h"

#include <QBuffer>
#include <QImage>

#include <algorithm>

#include "view/picturefile.h"

namespace fln::epub {

PictureFiles::Answer PictureFiles::cut(const std::u16string& name, std::int64_t width,
                                       std::int64_t height)
{
    if (const auto failed = failed_.find(name); failed != failed_.end())
        return {failed->second, nullptr};
    const auto key = std::tuple(name, width, height);
    if (const auto made = made_.find(key); made != made_.end())
        return {Verdict::Found, &pictures_[made->second]};

    const redadar::view::PictureLocation where = finder_.locate(name);
    if (where.status != redadar::view::PictureLocation::Status::Found) {
        failed_.emplace(name, Verdict::Missing);
        return {Verdict::Missing, nullptr};
    }
    // The page copies the picture's pixels as RGB32 onto its white canvas.
    QImage image = redadar::view::loadPicture(where);
    if (image.isNull()) {
        failed_.emplace(name, Verdict::Unreadable);
        return {Verdict::Unreadable, nullptr};
    }
    image = image.convertToFormat(QImage::Format_RGB32);
    const int w = int(std::min<std::int64_t>(width, image.width()));
    const int h = int(std::min<std::int64_t>(height, image.height()));
    const QImage piece = image.copy(0, 0, w, h);

    Picture picture;
    picture.href = QStringLiteral("images/picture-%1.png").arg(pictures_.size() + 1);
    picture.width = w;
    picture.height = h;
    QBuffer buffer(&picture.png);
    buffer.open(QIODevice::WriteOnly);
    if (piece.isNull() || !piece.save(&buffer, "png")) {
        failed_.emplace(name, Verdict::Unreadable);
        return {Verdict::Unreadable, nullptr};
    }
    made_.emplace(key, pictures_.size());
    pictures_.push_back(std::move(picture));
    return {Verdict::Found, &pictures_.back()};
}

}  // namespace fln::epub
