// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Redadar Doravi developers
#pragma once

#include <QImage>

#include <new>

namespace redadar::view {

// Qt answers an image it cannot allocate with a null one. Where an image of a size that
// is not empty must exist, that is a failed allocation like any other, and painting on
// (or copying from) the null image would be a crash or a silently wrong picture.
inline QImage existingImage(QImage image)
{
    if (image.isNull())
        throw std::bad_alloc();
    return image;
}

// Throws std::bad_alloc unless bytes more of address space could be had just now.
void ensureRoom(std::size_t bytes);

}  // namespace redadar::view
