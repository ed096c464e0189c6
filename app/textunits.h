// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Redadar Doravi developers
#pragma once

#include <QAccessible>
#include <QString>
#include <QStringView>

#include <functional>

namespace redadar::app {

// A run of text: characters [start, end). Both are -1 where there is none.
struct TextSpan {
    int start = -1;
    int end = -1;
    bool operator==(const TextSpan&) const = default;
};

// Where the visual line (or the paragraph) holding a character lies; without one, or
// where it knows none, lines and paragraphs are the runs between line feeds.
using LineFinder = std::function<TextSpan(int offset)>;

// Cuts a text into units of one kind for assistive tools. Each kind cuts the whole
// text into consecutive units, so the unit before, at and after any offset follow
// from each other, and every query reads only around its offset and at most its
// paragraph: none can run away on a long or odd text.
//
// - character: one code point (a surrogate pair stays whole);
// - word: a run of one script (Latin letters and digits, hiragana, katakana, kanji)
//   or one other sign, with the white space after it; Japanese has no spaces, so
//   日本語のテキスト reads as 日本語 / の / テキスト;
// - sentence: up to 。！？ (or . ! ? before a space), closing brackets and the white
//   space after; a line feed ends one too;
// - line: the line finder's line, or up to and including a line feed (whatever the
//   paragraphs);
// - paragraph: the paragraph finder's, or up to and including a line feed; sentences
//   never cross one.
class TextUnits {
public:
    explicit TextUnits(QStringView text, LineFinder lines = {}, LineFinder paragraphs = {})
        : text_(text)
        , lines_(std::move(lines))
        , paragraphs_(std::move(paragraphs))
    {}

    // The unit that holds offset; at the end of the text the last unit (an empty
    // one after a final line feed, or for characters). -1s for offsets outside.
    TextSpan at(int offset, QAccessible::TextBoundaryType kind) const;
    TextSpan before(int offset, QAccessible::TextBoundaryType kind) const;
    TextSpan after(int offset, QAccessible::TextBoundaryType kind) const;

    // The three as QAccessibleTextInterface answers them.
    QString textAt(int offset, QAccessible::TextBoundaryType kind, int* start, int* end) const;
    QString textBefore(int offset, QAccessible::TextBoundaryType kind, int* start, int* end) const;
    QString textAfter(int offset, QAccessible::TextBoundaryType kind, int* start, int* end) const;

private:
    TextSpan unitHolding(int index, QAccessible::TextBoundaryType kind) const;
    TextSpan character(int index) const;
    TextSpan paragraph(int index) const;
    TextSpan feedRun(int index) const;  // up to and including a line feed
    static TextSpan found(const LineFinder& finder, int index);
    TextSpan word(int index) const;
    TextSpan sentence(int index) const;
    QString answer(TextSpan span, int* start, int* end) const;

    QStringView text_;
    LineFinder lines_;
    LineFinder paragraphs_;
};

}  // namespace redadar::app
