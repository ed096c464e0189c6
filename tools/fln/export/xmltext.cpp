// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Redadar Doravi developers
#include "xmltext.h"

#include <bit>
#include <cstdint>
#include <cstring>

#include "document/sjis.h"

namespace fln::epub {

namespace {

constexpr char16_t kReplacement = u'\uFFFD';

// XML 1.0 takes tab, line ends and everything from U+0020 but surrogates and U+FFFE/F.
// The codec makes no surrogate pairs (code page 932 has nothing outside the BMP).
bool xmlForbids(char16_t c)
{
    return (c < 0x20 && c != u'\t' && c != u'\n' && c != u'\r') || (c >= 0xD800 && c <= 0xDFFF)
        || c == 0xFFFE || c == 0xFFFF;
}

}  // namespace

std::u16string withoutEscapes(std::u16string_view text, Replaced& replaced)
{
    std::u16string out(text);
    for (char16_t& c : out) {
        if (redadar::sjis::isEscape(c)) {
            c = kReplacement;
            ++replaced.undecodable;
        }
    }
    return out;
}

std::u16string printableText(std::u16string_view text, Replaced& replaced)
{
    std::u16string out(text);
    for (char16_t& c : out) {
        if (redadar::sjis::isEscape(c)) {
            c = kReplacement;
            ++replaced.undecodable;
        } else if (xmlForbids(c)) {
            c = kReplacement;
            ++replaced.control;
        }
    }
    return out;
}

void appendXmlText(std::string& out, std::u16string_view text, Replaced& replaced,
                   bool attribute)
{
    // Written a piece at a time into a small space, at most five bytes ("&#38;") for any
    // character, then appended: growing out by five bytes a character would clear and
    // touch far more memory than the text takes.
    constexpr std::size_t kPiece = 2048;
    char space[kPiece * 5 + 1];  // one more for the last four-byte store
    char* p = space;
    const auto put = [&p](char16_t c) {
        if (c < 0x800) {
            *p++ = char(0xC0 | (c >> 6));
            *p++ = char(0x80 | (c & 0x3F));
        } else {
            *p++ = char(0xE0 | (c >> 12));
            *p++ = char(0x80 | ((c >> 6) & 0x3F));
            *p++ = char(0x80 | (c & 0x3F));
        }
    };
    const auto reference = [&p](const char* text) {
        for (; *text; ++text)
            *p++ = *text;
    };
    while (!text.empty()) {
        const std::u16string_view piece = text.substr(0, kPiece);
        text.remove_prefix(piece.size());
        p = space;
        for (std::size_t i = 0; i < piece.size();) {
            // Most of a Japanese text: characters of three bytes that need no check, each
            // stored at once as four bytes whose last the next character overwrites.
            for (; i < piece.size() && char16_t(piece[i] - 0x800) < 0xD800 - 0x800; ++i) {
                const std::uint32_t c = piece[i];
                if constexpr (std::endian::native == std::endian::little) {
                    const std::uint32_t bytes = 0x8080E0u | (c >> 12) | ((c << 2) & 0x3F00u)
                        | ((c & 0x3Fu) << 16);
                    std::memcpy(p, &bytes, 4);
                } else {
                    p[0] = char(0xE0 | (c >> 12));
                    p[1] = char(0x80 | ((c >> 6) & 0x3F));
                    p[2] = char(0x80 | (c & 0x3F));
                }
                p += 3;
            }
            if (i == piece.size())
                break;
            const char16_t c = piece[i++];
            if (c >= 0x20 && c < 0x80) {
                // Numeric references: checkers take the named ones for XHTML entities.
                switch (c) {
                case u'&': reference("&#38;"); break;
                case u'<': reference("&#60;"); break;
                case u'>': reference("&#62;"); break;
                case u'"':
                    if (attribute) {
                        reference("&#34;");
                        break;
                    }
                    [[fallthrough]];
                default: *p++ = char(c);
                }
            } else if (redadar::sjis::isEscape(c)) {
                put(kReplacement);
                ++replaced.undecodable;
            } else if (xmlForbids(c)) {
                put(kReplacement);
                ++replaced.control;
            } else if (c < 0x80) {
                *p++ = char(c);  // tab and line ends
            } else {
                put(c);
            }
        }
        out.append(space, std::size_t(p - space));
    }
}

QString xmlText(std::u16string_view text, Replaced& replaced)
{
    std::string out;
    appendXmlText(out, text, replaced);
    return QString::fromStdString(out);
}

QString xmlAttribute(std::u16string_view text, Replaced& replaced)
{
    std::string out;
    appendXmlText(out, text, replaced, true);
    return QString::fromStdString(out);
}

}  // namespace fln::epub
