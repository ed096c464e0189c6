// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Redadar Doravi developers
#include <QAction>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QTranslator>

#include <gtest/gtest.h>

#include <memory>

#include "app/form1.h"
#include "app/qttranslation.h"
#include "document/docstore.h"

namespace redadar::test {
namespace {

// The toolkit's own file dialog, opened from the menu, speaks Japanese even in an
// English locale. The expected texts are those of the Japanese translation.
TEST(QtTranslation, TheFileDialogsSpeakJapaneseInAnyLocale)
{
    // A default-constructed QLocale copies the current default, which is shared by the whole
    // process; it is put back after the last case.
    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    // Declared before the form, so the translator outlives it; a QTranslator takes itself out of
    // the application when it is destroyed.
    std::unique_ptr<QTranslator> translator(app::speakJapanese());
    ASSERT_NE(translator, nullptr);

    docstore store;
    app::Form1 form(store);
    struct Seen {
        QString lookIn, fileName, fileType, accept, reject;
    };
    Seen seen;
    form.commonDialog().setAnswerer([&](QFileDialog& dialog) -> std::optional<QString> {
        // A label that isn't found gives an empty string, so a missing widget fails the comparison
        // below instead of crashing here.
        auto label = [&](const char* name) {
            const auto* found = dialog.findChild<QLabel*>(QLatin1String(name));
            return found ? found->text() : QString();
        };
        seen.lookIn = label("lookInLabel");
        seen.fileName = label("fileNameLabel");
        seen.fileType = label("fileTypeLabel");
        const auto* buttons = dialog.findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
        if (buttons) {
            // button() returns null for a standard button the box doesn't hold, so the one asked
            // for has to follow the dialog's mode: Open when opening, Save otherwise.
            const QPushButton* accept = buttons->button(dialog.acceptMode() == QFileDialog::AcceptOpen
                                                            ? QDialogButtonBox::Open
                                                            : QDialogButtonBox::Save);
            seen.accept = accept ? accept->text() : QString();
            const QPushButton* reject = buttons->button(QDialogButtonBox::Cancel);
            seen.reject = reject ? reject->text() : QString();
        }
        return std::nullopt;
    });

    struct Case {
        const char* action;
        QString accept;
    };
    // text() keeps the & that marks the shortcut letter, so the expected strings carry it too.
    const Case cases[] = {{"open", QStringLiteral("開く(&O)")}, {"save", QStringLiteral("保存(&S)")}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.action);
        // Without this reset, a "save" that never reached the answerer would still pass on the
        // label texts left by "open".
        seen = {};
        // The expectations read what the answerer stored, so it must have run by the time
        // trigger() returns.
        form.findChild<QAction*>(QLatin1String(c.action))->trigger();
        EXPECT_EQ(seen.lookIn, QStringLiteral("アドレス:"));
        EXPECT_EQ(seen.fileName, QStringLiteral("ファイル名(&N):"));
        EXPECT_EQ(seen.fileType, QStringLiteral("ファイルの種類:"));
        EXPECT_EQ(seen.accept, c.accept);
        EXPECT_EQ(seen.reject, QStringLiteral("キャンセル"));
    }
    QLocale::setDefault(before);
}

}  // namespace
}  // namespace redadar::test
