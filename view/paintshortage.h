// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Redadar Doravi developers
#pragma once

#include <QImage>

#include <cstddef>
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

// fontconfig does not survive an allocation that fails while it reads its configuration
// or matches a font (it follows the null pointer), and Qt asks it at the first look-up of
// a font and again for the first line of each script. So the fonts are started, and a
// line is shaped, only with clearly more room than that takes (about 7 MB to start), and
// too little room is the shortage it would have been.
inline constexpr std::size_t kFontRoom = std::size_t(32) << 20;

}  // namespace redadar::view
