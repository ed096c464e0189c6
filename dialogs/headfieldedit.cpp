// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Redadar Doravi developers
#include "dialogs/headfieldedit.h"

#include <QApplication>
#include <QTimer>
#include <QValidator>

#include <algorithm>
#include <functional>

#include "document/sjis.h"
#include "document/sjisvariants.h"

/*
 * The filter compares each new text with the last accepted one: the longest common
 * prefix and suffix leave the inserted run in the middle, and only that run is
 * filtered: input-method variants become the code page's own character, and what
 * still cannot be stored is dropped, with a cue. Characters that were in the box
 * already stay, wherever they came from. When the whole run is refused the edit is
 * reported invalid, so the line edit undoes it (a selection typed over is not lost).
 */

namespace redadar::dialogs {

bool typeableInHead(char16_t c)
{
    if (c == u'<' || c == u'>' || c == u'\r' || c == u'\n')
        return false;
    return !sjis::isEscape(c) && sjis::encodable(c);
}

class HeadFieldFilter : public QValidator {
public:
    HeadFieldFilter(std::function<void()> refused, QObject* parent)
        : QValidator(parent)
        , refused_(std::move(refused))
    {}

    void accept(const QString& text) { accepted_ = text; }

    State validate(QString& input, int& pos) const override
    {
        const QString& before = accepted_;
        const qsizetype shorter = std::min(before.size(), input.size());
        qsizetype prefix = 0;
        while (prefix < shorter && before[prefix] == input[prefix])
            ++prefix;
        qsizetype suffix = 0;
        while (suffix < shorter - prefix
               && before[before.size() - 1 - suffix] == input[input.size() - 1 - suffix])
            ++suffix;

        const qsizetype end = input.size() - suffix;
        QString kept;
        int newPos = pos;
        bool changed = false;
        for (qsizetype i = prefix; i < end; ++i) {
            const char16_t held = sjis::heldForm(input[i].unicode());
            changed = changed || held != input[i].unicode();
            if (typeableInHead(held))
                kept += QChar(held);
            else if (i < pos)
                --newPos;
        }
        if (kept.size() == end - prefix && !changed)
            return Acceptable;
        if (kept.size() < end - prefix)
            refused_();
        if (kept.isEmpty())
            return Invalid;
        input = input.left(prefix) + kept + input.right(suffix);
        pos = newPos;
        return Acceptable;
    }

private:
    QString accepted_;
    std::function<void()> refused_;
};

HeadFieldEdit::HeadFieldEdit(int maxLength, QWidget* parent)
    : QLineEdit(parent)
    , filter_(new HeadFieldFilter([this] { cueRefusal(); }, this))
{
    setMaxLength(maxLength);
    setValidator(filter_);
    connect(this, &QLineEdit::textChanged, this,
            [this](const QString& text) { filter_->accept(text); });
}

void HeadFieldEdit::cueRefusal()
{
    QApplication::beep();
    // The bell may be silent, so the box also blushes for a moment.
    if (!cueShowing_) {
        cueShowing_ = true;
        plainPalette_ = palette();
        QPalette cue = plainPalette_;
        cue.setColor(QPalette::Base, RefusalCue);
        setPalette(cue);
        QTimer::singleShot(CueMilliseconds, this, [this] {
            setPalette(plainPalette_);
            cueShowing_ = false;
        });
    }
    emit refused();
}

void HeadFieldEdit::load(const QString& text)
{
    filter_->accept(text);
    setText(text);
}

}  // namespace redadar::dialogs
