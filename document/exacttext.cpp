// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Redadar Doravi developers
//
// Built in C++23 mode: resize_and_overwrite is the standard way to size a string without
// writing it, and the library offers it only there.
#include "exacttext.h"

namespace redadar {

std::u16string exactText(std::size_t n, const std::function<void(char16_t*)>& fill,
                         std::size_t capacity)
{
    std::u16string text;
    if (capacity > n)
        text.reserve(capacity);
#if defined(__cpp_lib_string_resize_and_overwrite)
    text.resize_and_overwrite(n, [&fill](char16_t* data, std::size_t size) {
        fill(data);
        return size;
    });
#else
    text.resize(n);
    fill(text.data());
#endif
    return text;
}

}  // namespace redadar
