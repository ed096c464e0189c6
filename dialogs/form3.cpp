// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Redadar Doravi developers
#include "dialogs/form3.h"

#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>

#include "dialogs/twips.h"

namespace redadar::dialogs {

QString Form3::aboutText()
{
    return QStringLiteral("ソフトウェア名：Redadar Doravi\r\n"
                          "ヴァージョン情報：version0.9\r\n"
                          "発表：2000/6/24");
}

Form3::Form3(QWidget* parent)
    : Dialog(parent, QSize(194, 140), Border::FixedDialog)
{
    setWindowTitle(QStringLiteral("ヴァージョン情報"));

    Text1 = new QPlainTextEdit(this);
    Text1->setObjectName(QStringLiteral("Text1"));
    Text1->setAccessibleName(QStringLiteral("ソフトウェアの情報"));
    Text1->setGeometry(twipsRect(0, 0, 2895, 1575));
    Text1->setReadOnly(true);
    Text1->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    Text1->setFocusPolicy(Qt::StrongFocus);
    Text1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Text1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Hidden, but assistive tools still list them.
    Text1->verticalScrollBar()->setAccessibleName(QStringLiteral("ソフトウェアの情報のスクロール"));
    Text1->horizontalScrollBar()->setAccessibleName(QStringLiteral("ソフトウェアの情報の横スクロール"));
    Text1->setPlainText(aboutText());

    Command1 = new QPushButton(QStringLiteral("OK"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command1->setGeometry(twipsRect(1020, 1680, 855, 375));
    Command1->setAutoDefault(false);
    connect(Command1, &QPushButton::clicked, this, &QWidget::hide);

    setTabOrder(Command1, Text1);
    Command1->setFocus();
}

}  // namespace redadar::dialogs
