// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Redadar Doravi developers
#include "dialogs/headfieldedit.h"

#include <QValidator>

#include <algorithm>

#include "document/sjis.h"

/*
 * The filter compares each new text with the last accepted one: the longest common
 * prefix and suffix leave the inserted run in the middle, and only that run is
 * filtered. Characters that were in the box already stay, wherever they came from.
 * When the whole run is refused the edit is reported invalid, so the line edit
 * undoes it (a selection typed over is not lost either).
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
    using QValidator::QValidator;

    void accept(const QString& text) { accepted_ = text; }

    State validate(QString& input, int& pos) const override
    {
        const QString& before = accepted_;
        const qsizetype shorter = std::min(before.size(), input.size());
        qsizetype prefix = 0;
        while (prefix < shorter && before[prefix] == input[prefix])
            ++prefix;
        qsizetype suffix = 0;
        while (suffix < shorter - prefix &&
               before[before.size() - 1 - suffix] == input[input.size() - 1 - suffix])
            ++suffix;

        const qsizetype end = input.size() - suffix;
        QString kept;
        int newPos = pos;
        for (qsizetype i = prefix; i < end; ++i) {
            if (typeableInHead(input[i].unicode()))
                kept += input[i];
            else if (i < pos)
                --newPos;
        }
        if (kept.size() == end - prefix)
            return Acceptable;
        if (kept.isEmpty())
            return Invalid;
        input = input.left(prefix) + kept + input.right(suffix);
        pos = newPos;
        return Acceptable;
    }

private:
    QString accepted_;
};

HeadFieldEdit::HeadFieldEdit(int maxLength, QWidget* parent)
    : QLineEdit(parent), filter_(new HeadFieldFilter(this))
{
    setMaxLength(maxLength);
    setValidator(filter_);
    connect(this, &QLineEdit::textChanged, this, [this](const QString& text) { filter_->accept(text); });
}

void HeadFieldEdit::load(const QString& text)
{
    filter_->accept(text);
    setText(text);
}

}  // namespace redadar::dialogs
