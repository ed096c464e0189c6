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

    // The question before a save replaces path; true to replace.
    static bool askReplace(QWidget* parent, const QString& path);

    static QString replaceQuestion(const QString& path);
    static const QString ReplaceYes;
    static const QString ReplaceNo;

public slots:
    void accept() override;
};

}  // namespace redadar::app
