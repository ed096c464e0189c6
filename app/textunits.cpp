// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Redadar Doravi developers
#include "app/textunits.h"

#include <QChar>

namespace redadar::app {

namespace {

enum class Script { Space, Latin, Hiragana, Katakana, Kanji, Mark, Other };

constexpr char32_t kProlongedSound = 0x30FC;  // ー, which lengthens kana of either kind

Script scriptOf(char32_t c)
{
    if (QChar::isSpace(c))
        return Script::Space;
    if (c >= 0x3041 && c <= 0x309F)
        return Script::Hiragana;
    if ((c >= 0x30A0 && c <= 0x30FF) || (c >= 0x31F0 && c <= 0x31FF)
        || (c >= 0xFF66 && c <= 0xFF9F))
        return Script::Katakana;
    // 々 〆 〇 stand among kanji.
    if (c == 0x3005 || c == 0x3006 || c == 0x3007 || QChar::script(c) == QChar::Script_Han)
        return Script::Kanji;
    switch (QChar::category(c)) {
    case QChar::Mark_NonSpacing:
    case QChar::Mark_SpacingCombining:
    case QChar::Mark_Enclosing:
        return Script::Mark;
    default:
        break;
    }
    return QChar::isLetterOrNumber(c) ? Script::Latin : Script::Other;
}

bool isSentenceEnd(char32_t c)
{
    return c == u'。' || c == u'！' || c == u'？' || c == u'．' || c == 0xFF61;  // ｡
}

bool isLatinSentenceEnd(char32_t c)
{
    return c == u'.' || c == u'!' || c == u'?';
}

bool isCloser(char32_t c)
{
    switch (QChar::category(c)) {
    case QChar::Punctuation_Close:
    case QChar::Punctuation_FinalQuote:
        return true;
    default:
        return c == u'"' || c == u'\'';
    }
}

// Code points of a UTF-16 text, stepped by index.
class Points {
public:
    explicit Points(QStringView text)
        : t_(text)
    {}
    int size() const { return int(t_.size()); }
    // The code point that index belongs to, and where it starts and ends.
    int startOf(int i) const
    {
        return i > 0 && t_[i].isLowSurrogate() && t_[i - 1].isHighSurrogate() ? i - 1 : i;
    }
    int next(int i) const
    {
        i = startOf(i);
        return i + 1 < size() && t_[i].isHighSurrogate() && t_[i + 1].isLowSurrogate() ? i + 2
                                                                                       : i + 1;
    }
    int previous(int i) const { return startOf(i - 1); }
    char32_t at(int i) const
    {
        i = startOf(i);
        if (i + 1 < size() && t_[i].isHighSurrogate() && t_[i + 1].isLowSurrogate())
            return QChar::surrogateToUcs4(t_[i], t_[i + 1]);
        return t_[i].unicode();
    }

private:
    QStringView t_;
};

// A word's script once it has begun with c: ー alone counts as katakana, a mark alone
// as a sign.
Script opening(char32_t c)
{
    if (c == kProlongedSound)
        return Script::Katakana;
    const Script s = scriptOf(c);
    return s == Script::Mark ? Script::Other : s;
}

// Whether c goes on a word of that script: marks go on any word; ー lengthens kana.
bool continues(Script word, char32_t c)
{
    if (word == Script::Space)
        return false;
    const Script s = scriptOf(c);
    if (s == Script::Mark)
        return true;
    if (c == kProlongedSound && (word == Script::Hiragana || word == Script::Katakana))
        return true;
    return s == word && word != Script::Other;
}

}  // namespace

TextSpan TextUnits::character(int index) const
{
    const Points p(text_);
    const int start = p.startOf(index);
    return {start, p.next(start)};
}

TextSpan TextUnits::found(const LineFinder& finder, int index)
{
    if (!finder)
        return {};
    const TextSpan span = finder(index);
    return span.start <= index && index < span.end ? span : TextSpan();
}

TextSpan TextUnits::paragraph(int index) const
{
    if (const TextSpan given = found(paragraphs_, index); given.start >= 0)
        return given;
    return feedRun(index);
}

TextSpan TextUnits::feedRun(int index) const
{
    int start = index;
    while (start > 0 && text_[start - 1] != u'\n')
        --start;
    int end = index;
    while (end < int(text_.size()) && text_[end] != u'\n')
        ++end;
    return {start, std::min(end + 1, int(text_.size()))};
}

TextSpan TextUnits::word(int index) const
{
    const Points p(text_);
    int core = p.startOf(index);
    // White space belongs to the word before it; white space that starts the text
    // is a unit of its own.
    while (core > 0 && scriptOf(p.at(core)) == Script::Space)
        core = p.previous(core);
    int start = core;
    int end = p.next(core);
    if (scriptOf(p.at(core)) != Script::Space) {
        // Whether ー or a mark goes on the word before depends on how that word began,
        // so words are found forward from a place where one surely begins: after white
        // space or a sign.
        int from = core;
        while (from > 0) {
            const Script before = scriptOf(p.at(p.previous(from)));
            if ((before == Script::Space || before == Script::Other)
                && scriptOf(p.at(from)) != Script::Mark)
                break;
            from = p.previous(from);
        }
        start = from;
        Script word = opening(p.at(from));
        for (int i = p.next(from); i <= core; i = p.next(i)) {
            if (!continues(word, p.at(i))) {
                start = i;
                word = opening(p.at(i));
            }
        }
        end = p.next(core);
        while (end < p.size() && continues(word, p.at(end)))
            end = p.next(end);
    }
    while (end < p.size() && scriptOf(p.at(end)) == Script::Space)
        end = p.next(end);
    return {start, end};
}

TextSpan TextUnits::sentence(int index) const
{
    // Sentences never cross a line feed; within the paragraph they are found from
    // its start, so every query meets the same cuts.
    const TextSpan para = paragraph(index);
    const Points p(text_);
    int start = para.start;
    for (;;) {
        int i = start;
        int end = para.end;
        while (i < para.end) {
            const char32_t c = p.at(i);
            const int after = p.next(i);
            const bool latinEnd = isLatinSentenceEnd(c)
                                  && (after >= para.end || QChar::isSpace(p.at(after))
                                      || isCloser(p.at(after)));
            if (isSentenceEnd(c) || latinEnd) {
                int j = after;
                while (j < para.end && (isCloser(p.at(j)) || isSentenceEnd(p.at(j))))
                    j = p.next(j);
                while (j < para.end && QChar::isSpace(p.at(j)))
                    j = p.next(j);
                end = j;
                break;
            }
            i = after;
        }
        if (index < end || end >= para.end)
            return {start, end};
        start = end;
    }
}

TextSpan TextUnits::unitHolding(int index, QAccessible::TextBoundaryType kind) const
{
    switch (kind) {
    case QAccessible::CharBoundary:
        return character(index);
    case QAccessible::WordBoundary:
        return word(index);
    case QAccessible::SentenceBoundary:
        return sentence(index);
    case QAccessible::LineBoundary:
        if (const TextSpan line = found(lines_, index); line.start >= 0)
            return line;
        return feedRun(index);
    case QAccessible::ParagraphBoundary:
        return paragraph(index);
    case QAccessible::NoBoundary:
        break;
    }
    return {0, int(text_.size())};
}

TextSpan TextUnits::at(int offset, QAccessible::TextBoundaryType kind) const
{
    const int size = int(text_.size());
    if (offset < 0 || offset > size)
        return {};
    if (kind == QAccessible::NoBoundary)
        return {0, size};
    if (offset < size)
        return unitHolding(offset, kind);
    // At the end: the empty unit after the last, where a caret there stands alone.
    if (size == 0 || kind == QAccessible::CharBoundary
        || ((kind == QAccessible::LineBoundary || kind == QAccessible::ParagraphBoundary)
            && text_[size - 1] == u'\n'))
        return {size, size};
    return unitHolding(size - 1, kind);
}

TextSpan TextUnits::before(int offset, QAccessible::TextBoundaryType kind) const
{
    const TextSpan here = at(offset, kind);
    if (here.start <= 0 || kind == QAccessible::NoBoundary)
        return {};
    return unitHolding(here.start - 1, kind);
}

TextSpan TextUnits::after(int offset, QAccessible::TextBoundaryType kind) const
{
    const TextSpan here = at(offset, kind);
    if (here.start < 0 || here.end >= int(text_.size()) || kind == QAccessible::NoBoundary)
        return {};
    return unitHolding(here.end, kind);
}

QString TextUnits::answer(TextSpan span, int* start, int* end) const
{
    *start = span.start;
    *end = span.end;
    if (span.start < 0)
        return QString();
    return text_.mid(span.start, span.end - span.start).toString();
}

QString TextUnits::textAt(int offset, QAccessible::TextBoundaryType kind, int* start,
                          int* end) const
{
    return answer(at(offset, kind), start, end);
}

QString TextUnits::textBefore(int offset, QAccessible::TextBoundaryType kind, int* start,
                              int* end) const
{
    return answer(before(offset, kind), start, end);
}

QString TextUnits::textAfter(int offset, QAccessible::TextBoundaryType kind, int* start,
                             int* end) const
{
    return answer(after(offset, kind), start, end);
}

}  // namespace redadar::app
