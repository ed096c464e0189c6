// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Redadar Doravi developers
#pragma once

#include <QPointer>
#include <QString>

#include <functional>
#include <optional>

class QFileDialog;
class QWidget;

namespace redadar::app {

class BookFileDialog;

// The window's one file dialog control: the open and the save dialog share it, and
// its FileName is the current document path (empty: the document has no file).
class CommonDialog {
public:
    CommonDialog() = default;
    CommonDialog(const CommonDialog&) = delete;
    CommonDialog& operator=(const CommonDialog&) = delete;
    ~CommonDialog();

    // The design's filter: what the dialog shows, a bar, the pattern.
    static const QString Filter;

    QString FileName;

    // Ends a configured dialog: the chosen path, or nothing for a cancel. Tests
    // answer here instead of a person; without one the dialog is run modally.
    using Answerer = std::function<std::optional<QString>(QFileDialog& dialog)>;
    void setAnswerer(Answerer answerer);

    // Each returns whether a file name was chosen; only then does FileName change.
    bool showOpen(QWidget* parent);
    bool showSave(QWidget* parent);

    enum class Mode { Open, Save };
    // The dialog as either show builds it: the filter, names ending in .fln in any
    // letter case, starting from FileName.
    void configure(QFileDialog& dialog, Mode mode) const;

private:
    bool run(QWidget* parent, Mode mode);
    // The dialog for the next showing over parent: the last one, looking new, or a
    // new one.
    BookFileDialog& dialogFor(QWidget* parent);
    void done(BookFileDialog& dialog);

    Answerer answerer_;
    QPointer<BookFileDialog> dialog_;
};

}  // namespace redadar::app
