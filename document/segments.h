// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Redadar Doravi developers
#pragma once

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <string_view>

#include "docstore.h"

namespace redadar {

// One listed segment: its slot, where it begins in the joined text, its length as the
// table gives it, and its text, cut at the joined text's end.
struct Segment {
    int slot = 0;
    std::int64_t pos = 0;
    std::int64_t length = 0;
    std::u16string_view text;
};

// The segment list of a joined text and its length table (doctext and doclen, or
// pagetext and pagelen): slot 1, 2, ... up to the first 0, nothing after slot 10000.
class Segments {
public:
    Segments(std::u16string_view text, const LengthTable& lengths)
        : text_(text)
        , lengths_(&lengths)
    {}

    class iterator {
    public:
        using value_type = Segment;
        using difference_type = std::ptrdiff_t;

        iterator() = default;
        iterator(const Segments* list, int slot, std::int64_t pos)
            : list_(list)
        {
            load(slot, pos);
        }

        const Segment& operator*() const { return segment_; }
        const Segment* operator->() const { return &segment_; }
        iterator& operator++()
        {
            load(segment_.slot + 1, segment_.pos + segment_.length);
            return *this;
        }
        iterator operator++(int)
        {
            iterator before = *this;
            ++*this;
            return before;
        }
        bool operator==(const iterator& other) const
        {
            return segment_.slot == other.segment_.slot;
        }

    private:
        void load(int slot, std::int64_t pos)
        {
            const std::int64_t length = list_->length(slot);
            if (length == 0) {
                segment_ = Segment{};  // the end
                return;
            }
            segment_ = Segment{slot, pos, length, textRun(list_->text_, pos, length)};
        }

        const Segments* list_ = nullptr;
        Segment segment_;
    };

    iterator begin() const { return iterator(this, 1, 0); }
    iterator end() const { return iterator(); }

    // Slot k's length; 0 outside slots 1 to 10000.
    std::int64_t length(int slot) const
    {
        return slot >= 1 && slot <= kMaxSegments ? (*lengths_)[static_cast<std::size_t>(slot)] : 0;
    }

    // Whether a segment follows s in the list.
    bool followed(const Segment& s) const { return length(s.slot + 1) != 0; }

    // The text of the segment after s; empty when none follows.
    std::u16string_view after(const Segment& s) const
    {
        return textRun(text_, s.pos + s.length, length(s.slot + 1));
    }

    std::u16string_view text() const { return text_; }

private:
    std::u16string_view text_;
    const LengthTable* lengths_;
};

}  // namespace redadar
