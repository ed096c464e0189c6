// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Redadar Doravi developers
#include "app/accessiblenames.h"

#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QWidget>

#include "app/picturestrip.h"

namespace redadar::app {

namespace {

struct Named {
    const char* control;
    const char* name;
};

constexpr Named kNames[] = {
    {"Picture1", "ページ"},  {"VScroll1", "ページのスクロール"},
    {"Text1", "メモ"},       {"Text2", "目次表示"},
    {"Text4", "ページ番号"}, {"Text3", "状態"},
    {"Image1", "ファイル"},  {"Image3", "ページ送り"},
    {"Image2", "書式"},
};

QString utf8(const char* text)
{
    return QString::fromUtf8(text);
}

}  // namespace

void nameControls(QWidget* innerArea)
{
    for (const Named& n : kNames)
        if (auto* control = innerArea->findChild<QWidget*>(QLatin1String(n.control),
                                                           Qt::FindDirectChildrenOnly))
            control->setAccessibleName(utf8(n.name));
    // The notes area's own bars are controls too; only the vertical one is ever shown.
    if (auto* notes = innerArea->findChild<QPlainTextEdit*>(QStringLiteral("Text1"),
                                                            Qt::FindDirectChildrenOnly)) {
        notes->verticalScrollBar()->setAccessibleName(utf8("メモのスクロール"));
        notes->horizontalScrollBar()->setAccessibleName(utf8("メモの横スクロール"));
    }

    auto buttons = [innerArea](const char* strip, std::vector<PictureStrip::Button> list) {
        if (auto* found = innerArea->findChild<PictureStrip*>(QLatin1String(strip),
                                                              Qt::FindDirectChildrenOnly))
            found->setButtons(std::move(list));
    };
    // The file strip's buttons are 23 pixels wide, as its hit zones are.
    buttons("Image1",
            {{utf8("新規作成"), QRect(0, 0, 23, 23)},
             {utf8("開く"), QRect(23, 0, 23, 23)},
             {utf8("上書き保存"), QRect(46, 0, 23, 23)}});
    buttons(
        "Image3",
        {{utf8("前のページ"), QRect(0, 0, 23, 23)}, {utf8("次のページ"), QRect(23, 0, 23, 23)}});
    // Its symbols do nothing of their own: a click anywhere opens the colour mixer.
    buttons("Image2", {{utf8("色の設定"), QRect(0, 0, 273, 22)}});
}

void nameMenus(QMenuBar* bar)
{
    bar->setAccessibleName(utf8("メニューバー"));
    // A drop-down menu reads as its caption on the bar.
    for (QAction* entry : bar->actions())
        if (QMenu* menu = entry->menu())
            menu->setAccessibleName(entry->text());
}

}  // namespace redadar::app
