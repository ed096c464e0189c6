// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Redadar Doravi developers
#pragma once

#include <QAction>
#include <QByteArray>
#include <QDir>
#include <QFileDialog>
#include <QImage>
#include <QString>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <optional>
#include <vector>

#include "app/form1.h"
#include "document/docstore.h"
#include "tests/support/print.h"
#include "tests/support/testfiles.h"
#include "tests/support/widgets.h"

namespace redadar::test {

// A book file's bytes: the lines, each ended by CR LF.
QByteArray bookBytes(std::initializer_list<const char*> lines);

// Whether every pixel of the image is white.
bool allWhite(const QImage& image);

// What one file dialog looked like when it was answered.
struct AskedDialog {
    QFileDialog::AcceptMode mode;
    QFileDialog::FileMode fileMode;
    QString directory;
    QStringList selected;
    QStringList nameFilters;
    QDir::Filters filter;
    bool native;
    bool confirmsOverwrite;
    app::Form1::Pointer pointerWhileAsked;
};

// A fresh main window on a fresh store, shown, with the file dialog answered by the
// test: each dialog takes the next answer (nothing left: a cancel).
class WindowTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    template <class W>
    W* child(const char* name) const
    {
        return test::child<W>(form.get(), name);
    }
    QAction* action(const char* name) const;
    QString fieldText(const char* name) const;

    void answer(std::vector<std::optional<QString>> answers);

    // Opens a book through the menu, answering the dialog with path.
    void openBook(const QString& path);

    // A copy of a book in the test's own folder.
    QString copyToTemp(const QString& path, const QString& name);
    QString tempPath(const QString& name) const { return temp.filePath(name); }

    QImage viewBand() const;

    docstore store;
    std::unique_ptr<app::Form1> form;
    QTemporaryDir temp;
    std::vector<AskedDialog> asked;

private:
    std::vector<std::optional<QString>> answers_;
    std::size_t nextAnswer_ = 0;
};

}  // namespace redadar::test
