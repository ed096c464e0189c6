// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Redadar Doravi developers
#include "fonttag.h"

namespace fln::epub {

namespace {

std::optional<std::uint32_t> hexDigit(char16_t c)
{
    if (c >= u'0' && c <= u'9')
        return std::uint32_t(c - u'0');
    if (c >= u'a' && c <= u'f')
        return std::uint32_t(c - u'a' + 10);
    if (c >= u'A' && c <= u'F')
        return std::uint32_t(c - u'A' + 10);
    return std::nullopt;
}

}  // namespace

std::optional<std::uint32_t> fontColour(std::u16string_view tag)
{
    constexpr std::size_t kHash = 12;  // character 13, counted from 0
    // The "#" sits at index 12 and the digits at 13 to 18, so a tag needs at least 19 characters.
    // The length is tested first, which keeps this index and those in the loop within the tag.
    if (tag.size() < kHash + 7 || tag[kHash] != u'#')
        return std::nullopt;
    std::uint32_t rgb = 0;
    for (std::size_t i = kHash + 1; i <= kHash + 6; ++i) {
        const std::optional<std::uint32_t> digit = hexDigit(tag[i]);
        if (!digit)
            return std::nullopt;
        // Each digit moves the earlier ones up four bits: "1A" gives 1, then 1 * 16 + 10 = 26.
        rgb = rgb * 16 + *digit;
    }
    return rgb;
}

}  // namespace fln::epub
