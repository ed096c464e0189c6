// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Redadar Doravi developers
#pragma once

#include <QFileDialog>

namespace redadar::app {

// The toolkit's file dialog with two corrections: a name typed into the name box and
// ended with Enter is the choice, whatever the list still has selected; and a save
// onto an existing file asks first, in Japanese. Answering no returns to the dialog.
class BookFileDialog : public QFileDialog {
    Q_OBJECT
public:
    explicit BookFileDialog(QWidget* parent = nullptr);

    // Building the dialog lists its folder and costs more than the open it serves, so
    // one dialog is shown again and again. Before each showing it is put back as it
    // was when new: what a person changed in it (the columns, the view, hidden files,
    // the typed name, the size...) is forgotten. Its way back and forward through
    // folders cannot be forgotten, so a dialog that can go back or forward is not to be
    // shown again (a new one starts with none when its folder is the last one shown).
    void lookNew();
    bool canShowAgain() const;
    // Hides it and gives its window back to the window system: the next showing maps a
    // new window, which takes the activation as the first one did.
    void letWindowGo();

    // The question before a save replaces path; true to replace.
    static bool askReplace(QWidget* parent, const QString& path);

    static QString replaceQuestion(const QString& path);
    static const QString ReplaceYes;
    static const QString ReplaceNo;

public slots:
    void accept() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    QByteArray newState_;
    QDir::Filters newFilter_;
    QSize newSize_;
    QPoint newPlace_;
};

}  // namespace redadar::app
