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

QString xmlText(std::u16string_view text, Replaced& replaced)
{
    QString out;
    out.reserve(qsizetype(text.size()));
    for (const char16_t c : text) {
        if (redadar::sjis::isEscape(c)) {
            out += QChar(kReplacement);
            ++replaced.undecodable;
        } else if (xmlForbids(c)) {
            out += QChar(kReplacement);
            ++replaced.control;
        } else if (c == u'&') {
            out += u"&amp;";
        } else if (c == u'<') {
            out += u"&lt;";
        } else if (c == u'>') {
            out += u"&gt;";
        } else if (c == u'"') {
            out += u"&quot;";
        } else {
            out += QChar(c);
        }
    }
    return out;
}

}  // namespace fln::epub
