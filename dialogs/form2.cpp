// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Redadar Doravi developers
#include "dialogs/form2.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "dialogs/headfieldedit.h"
#include "dialogs/twips.h"
#include "document/docstore.h"
#include "document/qtext.h"
#include "document/shortage.h"

namespace redadar::dialogs {

namespace {

struct Row {
    const char* label;
    const char* caption;
    int labelWidth;
    int labelHeight;
    int top;
};

// Version, title, author; then pages, items, date (all in twips).
constexpr std::array<Row, 6> kRows{{
    {"Label1", "FLMLのヴァージョン", 1695, 255, 120},
    {"Label2", "タイトル", 1575, 255, 480},
    {"Label3", "著作者", 1575, 255, 840},
    {"Label4", "ページ数", 1695, 255, 1440},
    {"Label5", "項目数", 1695, 255, 1800},
    {"Label6", "作成日時", 1695, 375, 2160},
}};

// The longest text each head segment can carry: title, author, pages, items, date.
constexpr std::array<std::size_t, 5> kFieldLimits{kMaxTitle, kMaxAuthor, kMaxPages, kMaxItems,
                                                  kMaxDate};

QPushButton* makeButton(QWidget* parent, const char* name, const QString& caption, int left)
{
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setGeometry(twipsRect(left, 2625, 1170, 435));
    button->setAutoDefault(false);
    button->setDefault(false);
    return button;
}

}  // namespace

Form2::Form2(docstore& store, QWidget* parent)
    : Dialog(parent, QSize(265, 205), Border::FixedDialog)
    , store_(store)
{
    setWindowTitle(QStringLiteral("HEADの作成"));

    std::array<QLabel*, kRows.size()> labels{};
    for (std::size_t i = 0; i < kRows.size(); ++i) {
        const Row& row = kRows[i];
        labels[i] = new QLabel(QString::fromUtf8(row.caption), this);
        labels[i]->setObjectName(QString::fromLatin1(row.label));
        labels[i]->setGeometry(twipsRect(120, row.top, row.labelWidth, row.labelHeight));
    }

    Text1 = new QLineEdit(this);
    Text1->setObjectName(QStringLiteral("Text1"));
    Text1->setReadOnly(true);
    Text1->setGeometry(twipsRect(1800, kRows[0].top, 2130, 270));
    for (std::size_t i = 0; i < fields_.size(); ++i) {
        auto* box = new HeadFieldEdit(static_cast<int>(kFieldLimits[i]), this);
        box->setObjectName(QStringLiteral("Text%1").arg(i + 2));
        box->setGeometry(twipsRect(1800, kRows[i + 1].top, 2130, 270));
        fields_[i] = box;
    }
    // Each label names its box for assistive tools; the captions carry no access key.
    labels[0]->setBuddy(Text1);
    for (std::size_t i = 0; i < fields_.size(); ++i)
        labels[i + 1]->setBuddy(fields_[i]);

    Command2 = makeButton(this, "Command2", QStringLiteral("Cancel"), 735);
    Command1 = makeButton(this, "Command1", QStringLiteral("OK"), 1995);
    connect(Command1, &QPushButton::clicked, this, &Form2::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &Form2::Command2_Click);

    QWidget* previous = Text1;
    for (QWidget* next : {static_cast<QWidget*>(fields_[0]), static_cast<QWidget*>(fields_[1]),
                          static_cast<QWidget*>(fields_[2]), static_cast<QWidget*>(fields_[3]),
                          static_cast<QWidget*>(fields_[4]), static_cast<QWidget*>(Command1),
                          static_cast<QWidget*>(Command2)}) {
        setTabOrder(previous, next);
        previous = next;
    }
    Text1->setFocus();
}

void Form2::onLoad()
{
    Text1->setText(toQString(store_.hversion));
    const std::array<const std::u16string*, 5> source{
        &store_.htitle, &store_.hwrote, &store_.hpages, &store_.hitems, &store_.hdate};
    for (std::size_t i = 0; i < fields_.size(); ++i)
        fields_[i]->load(toQString(*source[i]));
}

void Form2::Command1_Click()
{
    const HeadFields typed{toU16(fields_[0]->text()), toU16(fields_[1]->text()),
                           toU16(fields_[2]->text()), toU16(fields_[3]->text()),
                           toU16(fields_[4]->text())};
    // The boxes' limits keep every field short enough, so this holds in practice;
    // should it ever fail, the dialog stays open with the texts instead of losing them.
    // A shortage of memory counts as such a failure: the store is as it was.
    if (!refusingShortage([&] { return sethead(store_, typed); }, [] { return false; }))
        return;
    emit headStored();
    unload();
}

void Form2::Command2_Click()
{
    hide();
}

}  // namespace redadar::dialogs
