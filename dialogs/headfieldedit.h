// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Redadar Doravi developers
#pragma once

#include <QColor>
#include <QLineEdit>
#include <QPalette>

namespace redadar::dialogs {

class HeadFieldFilter;

// A box for one head field. New input, typed, pasted or from an input method, keeps
// the code page's own form of the variants input methods give (a wave dash becomes
// the full-width tilde) and loses every character the head block cannot carry back
// unchanged: "<" and ">" (they would split the segment), line breaks (reading drops
// them) and anything code page 932 cannot hold, escapes of undecodable bytes
// included. A refused character gives a short cue; a paste keeps the rest of its
// text. The box holds at most maxLength characters.
class HeadFieldEdit : public QLineEdit {
    Q_OBJECT
public:
    HeadFieldEdit(int maxLength, QWidget* parent = nullptr);

    // Puts a field's text in the box as it stands, even characters that could not
    // be typed, so a read document's head is never altered by showing it.
    void load(const QString& text);

    // The cue for a refused character: the bell and, for a moment, this background.
    static constexpr int CueMilliseconds = 250;
    static inline const QColor RefusalCue{255, 214, 214};

signals:
    void refused();

private:
    void cueRefusal();

    HeadFieldFilter* filter_;
    QPalette plainPalette_;
    bool cueShowing_ = false;
};

// Whether a character may be typed into a head field.
bool typeableInHead(char16_t c);

}  // namespace redadar::dialogs
