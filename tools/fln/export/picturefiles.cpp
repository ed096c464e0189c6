// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Redadar Doravi developers
#include "picturefiles.h"

#include <QBuffer>
#include <QImage>
#include <QImageWriter>

#include <algorithm>

#include "document/workers.h"
#include "view/paintshortage.h"

namespace fln::epub {

namespace {

// Cut pictures wait for their PNG files up to this many pixel bytes, so that many are
// encoded at once on several threads while few are held.
constexpr qint64 kWaitingBytes = qint64(32) << 20;
constexpr std::size_t kBytesEach = std::size_t(1) << 20;  // worth a thread of its own

}  // namespace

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
    QImage piece = w == image.width() && h == image.height()
        ? image
        : redadar::view::existingImage(image.copy(0, 0, w, h));
    waitingBytes_ += piece.sizeInBytes();
    waiting_.emplace_back(files_.size(), std::move(piece));
    made_.emplace(key, files_.size());
    files_.push_back(std::move(picture));
    if (waitingBytes_ >= kWaitingBytes)
        encodeWaiting();
    return {Verdict::Found, &files_.back()};
}

void PictureFiles::encodeWaiting()
{
    const int threads =
        threads_ > 0 ? threads_ : redadar::workersFor(std::size_t(waitingBytes_), kBytesEach);
    redadar::runParts(threads, int(waiting_.size()), [&](int i) {
        auto& [at, piece] = waiting_[std::size_t(i)];
        files_[at].png = pngFile(piece);
    });
    for (const auto& [at, piece] : waiting_)
        failed_ = failed_ || files_[at].png.isEmpty();
    waiting_.clear();
    waitingBytes_ = 0;
}

bool PictureFiles::finish()
{
    encodeWaiting();
    return !failed_;
}

QByteArray pngFile(const QImage& image)
{
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "png");
    writer.setQuality(80);  // zlib's fastest level but one that still compresses
    if (image.isNull())
        return {};
    // Into memory, a picture that exists fails to encode only for want of memory.
    if (!writer.write(image))
        throw std::bad_alloc();
    return png;
}

}  // namespace fln::epub
