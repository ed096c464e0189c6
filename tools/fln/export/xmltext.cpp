// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Redadar Doravi developers
#include "xmltext.h"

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
    // Written in place: at most five bytes ("&#38;") for any character.
    const std::size_t at = out.size();
    out.resize(at + text.size() * 5);
    char* p = out.data() + at;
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
    for (const char16_t c : text) {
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
        } else if (c >= 0x80 && c < 0xD800) {
            put(c);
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
    out.resize(std::size_t(p - out.data()));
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
