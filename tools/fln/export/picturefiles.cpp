// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Redadar Doravi developers
#include "picturefiles.h"

#include <QBuffer>
#include <QImage>
#include <QImageWriter>

#include <algorithm>

namespace fln::epub {

PictureFiles::Answer PictureFiles::cut(const std::u16string& name, std::int64_t width,
                                       std::int64_t height)
{
    const redadar::view::BookPictures::Picture& source = pictures_.find(name);
    if (source.verdict != Verdict::Found)
        return {source.verdict, nullptr};
    // The page copies the picture's pixels as RGB32 onto its white canvas.
    const QImage& image = source.image;
    const int w = int(std::min<std::int64_t>(width, image.width()));
    const int h = int(std::min<std::int64_t>(height, image.height()));
    const auto key = std::tuple(static_cast<const void*>(&source), w, h);
    if (const auto made = made_.find(key); made != made_.end())
        return {Verdict::Found, &files_[made->second]};

    Picture picture;
    picture.href = QStringLiteral("images/picture-%1.png").arg(files_.size() + 1);
    picture.width = w;
    picture.height = h;
    picture.png = pngFile(w == image.width() && h == image.height() ? image
                                                                    : image.copy(0, 0, w, h));
    if (picture.png.isEmpty())
        return {Verdict::Unreadable, nullptr};
    made_.emplace(key, files_.size());
    files_.push_back(std::move(picture));
    return {Verdict::Found, &files_.back()};
}

QByteArray pngFile(const QImage& image)
{
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "png");
    writer.setQuality(80);  // zlib's fastest level but one that still compresses
    if (image.isNull() || !writer.write(image))
        return {};
    return png;
}

}  // namespace fln::epub
