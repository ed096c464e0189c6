// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Redadar Doravi developers
#include "dialogs/form3.h"

#include <QFontInfo>
#include <QFontMetrics>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>

#include <algorithm>

#include "dialogs/twips.h"

namespace redadar::dialogs {

QString Form3::aboutText()
{
    return QStringLiteral("ソフトウェア名：Redadar Doravi\r\n"
                          "ヴァージョン情報：version0.9\r\n"
                          "発表：2000/6/24");
}

void Form3::fitLinesToWidth()
{
    // The box is 193 pixels wide and the first line, "ソフトウェア名：Redadar Doravi",
    // wraps there at the usual sizes; a narrow margin and, if that is not enough, a
    // smaller size of the same font keep each line on one line.
    constexpr int kMargin = 2;
    constexpr qreal kSmallestPoints = 6;
    Text1->document()->setDocumentMargin(kMargin);
    const int room = Text1->width() - 2 * Text1->frameWidth() - 2 * kMargin
        - Text1->cursorWidth() - 1;
    QFont font = Text1->font();
    auto widest = [&] {
        const QFontMetrics metrics(font);
        int width = 0;
        for (const QString& line : aboutText().split(QStringLiteral("\r\n")))
            width = std::max(width, metrics.horizontalAdvance(line));
        return width;
    };
    if (font.pointSizeF() <= 0)
        font.setPointSizeF(QFontInfo(font).pointSizeF());
    while (widest() > room && font.pointSizeF() > kSmallestPoints)
        font.setPointSizeF(font.pointSizeF() - 0.5);
    Text1->setFont(font);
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
    fitLinesToWidth();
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
