// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Redadar Doravi developers
#pragma once

#include <cstddef>

namespace redadar {

// Anonymous memory for a decoded text, in huge pages where it spans whole ones: far
// fewer page faults while a large text is first written. A text of a huge page or more
// gets a mapping of whole huge pages, which the system (Linux 6.7 and later) places on a
// huge-page boundary. data() is null where the system had no memory to give.
class TextRegion {
public:
    explicit TextRegion(std::size_t units);
    ~TextRegion();
    TextRegion(const TextRegion&) = delete;
    TextRegion& operator=(const TextRegion&) = delete;

    char16_t* data() const { return data_; }

private:
    std::size_t bytes_;
    char16_t* data_ = nullptr;
};

// The size of a huge page, in which a region faults in and moves.
inline constexpr std::size_t kHugePageBytes = std::size_t(2) << 20;

// Where in its page a region's text is best begun: where malloc puts a large block
// within its pages, so that the text's pages can become a string's as they are.
inline constexpr std::size_t kTextOffset = 16 / sizeof(char16_t);

// The capacity to give a string of units that a region's pages are to be moved into.
// For a large string, malloc's own mapping is then whole huge pages as well, placed on a
// boundary like the region's, so that the region's huge pages move whole: otherwise the
// kernel splits each into small pages to move it (a millisecond for a 48 MB book) and the
// string keeps the small ones. Past the units the capacity is never touched.
std::size_t movableCapacity(std::size_t units);

// Copies units from src to dst, moving the whole pages between them where the two sit
// alike within their pages: the source's pages then become the destination's as they
// are, rather than the kernel zeroing fresh ones for a copy. Both ranges are wholly the
// caller's; src lies in a TextRegion, and its pages are gone from it afterwards.
void moveInto(char16_t* dst, char16_t* src, std::size_t units);

}  // namespace redadar
