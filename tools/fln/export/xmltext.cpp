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

void appendUtf8(std::string& out, char16_t c)
{
    if (c < 0x80) {
        out += char(c);
    } else if (c < 0x800) {
        out += char(0xC0 | (c >> 6));
        out += char(0x80 | (c & 0x3F));
    } else {
        out += char(0xE0 | (c >> 12));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    }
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
    out.reserve(out.size() + text.size() * 3);
    for (const char16_t c : text) {
        if (c >= 0x20 && c < 0x80) {
            switch (c) {
            // Numeric references: checkers take the named ones for XHTML entities.
            case u'&': out += "&#38;"; break;
            case u'<': out += "&#60;"; break;
            case u'>': out += "&#62;"; break;
            case u'"':
                if (attribute) {
                    out += "&#34;";
                    break;
                }
                [[fallthrough]];
            default: out += char(c);
            }
        } else if (redadar::sjis::isEscape(c)) {
            appendUtf8(out, kReplacement);
            ++replaced.undecodable;
        } else if (xmlForbids(c)) {
            appendUtf8(out, kReplacement);
            ++replaced.control;
        } else {
            appendUtf8(out, c);
        }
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
