// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Redadar Doravi developers
#include "numbers.h"

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace redadar {

double leadingNumber(std::u16string_view text)
{
    std::string number;
    bool seenDigit = false;
    bool seenPoint = false;
    bool started = false;
    // A whole number of up to 15 digits is exact in a double: no need to parse it again.
    std::uint64_t whole = 0;
    std::size_t significant = 0;  // digits from the first that is not 0
    for (char16_t c : text) {
        if (c == u' ' || c == u'\t' || c == u'\r' || c == u'\n')
            continue;
        if (!started && (c == u'+' || c == u'-')) {
            started = true;
            number.push_back(static_cast<char>(c));
            continue;
        }
        started = true;
        if (c >= u'0' && c <= u'9') {
            seenDigit = true;
            number.push_back(static_cast<char>(c));
            if (whole != 0 || c != u'0')
                ++significant;
            if (significant <= 15)
                whole = whole * 10 + static_cast<std::uint64_t>(c - u'0');
        } else if (c == u'.' && !seenPoint) {
            seenPoint = true;
            number.push_back('.');
        } else {
            break;
        }
    }
    if (!seenDigit)
        return 0;
    if (!seenPoint && significant <= 15) {
        const double v = static_cast<double>(whole);
        return number.front() == '-' ? -v : v;
    }
    double v = std::strtod(number.c_str(), nullptr);
    if (!std::isfinite(v))
        v = v < 0 ? -DBL_MAX : DBL_MAX;
    return v;
}

double roundHalfEven(double value)
{
    if (!std::isfinite(value))
        return value;
    return std::nearbyint(value);  // the default rounding mode rounds halves to even
}

std::optional<double> wholeQuotient(double a, double b)
{
    const double divisor = roundHalfEven(b);
    if (divisor == 0 || !std::isfinite(divisor))
        return std::nullopt;
    return std::trunc(roundHalfEven(a) / divisor);
}

std::u16string numtext(std::int64_t n)
{
    // Digits of the magnitude, built from the end; unsigned so that INT64_MIN works.
    std::uint64_t m = n < 0 ? 0 - static_cast<std::uint64_t>(n) : static_cast<std::uint64_t>(n);
    char16_t buf[24];
    int i = 24;
    do {
        buf[--i] = static_cast<char16_t>(u'0' + m % 10);
        m /= 10;
    } while (m != 0);
    buf[--i] = n < 0 ? u'-' : u' ';
    return std::u16string(buf + i, buf + 24);
}

}  // namespace redadar
