// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Redadar Doravi developers
//
// How the page's arithmetic becomes CSS. Text is printed in the 12-point page font
// whatever the tag's size; the size only sets the unit width u = 2 * size / 3 pixels per
// byte, which is half the em of a font of that size. So a size becomes size / 12 em, a
// left-aligned line that starts at x = u gets half an em of its own size before it, and a
// right-aligned one, which ends one u short of the edge, half an em after it. Pictures
// stand 10 pixels from the edge. Each element is followed by the page's 10-pixel gap,
// which is 0.625 of the 16-pixel base line. Black is the page's own colour and left to
// the reader.
#include "stylesheet.h"

#include <QStringList>

#include <cmath>

namespace fln::epub {

namespace {

constexpr double kBaseSize = 12;
constexpr std::uint32_t kPageColour = 0x000000;

QString sizeClass(double size)
{
    // Sizes come from two characters: whole numbers, or one decimal like ".5" or "1.".
    QString digits = QString::number(size, 'g', 6);
    digits.replace(u'.', u'p');
    return "s" + digits;
}

QString colourText(std::uint32_t rgb)
{
    return QString::number(rgb, 16).rightJustified(6, u'0');
}

QString alignClass(redadar::view::Align align)
{
    switch (align) {
    case redadar::view::Align::Left: return QStringLiteral("al");
    case redadar::view::Align::Centre: return QStringLiteral("ac");
    case redadar::view::Align::Right: return QStringLiteral("ar");
    case redadar::view::Align::Unset: break;
    }
    return {};
}

}  // namespace

QString StyleSheet::classesOf(const Block& block)
{
    QStringList classes;
    if (const QString align = alignClass(block.align); !align.isEmpty())
        classes << align;
    if (block.kind == Block::Kind::Text && block.lined) {
        sizes_.insert(block.size);
        classes << sizeClass(block.size);
        if (block.colour && *block.colour != kPageColour) {
            colours_.insert(*block.colour);
            classes << "k" + colourText(*block.colour);
        }
    }
    return classes.join(u' ');
}

QString StyleSheet::css() const
{
    QString css = QStringLiteral("p {\n  margin: 0 0 0.625rem 0;\n  white-space: pre-wrap;\n}\n"
                                 "div.picture {\n  margin: 0 0 0.625rem 0;\n}\n"
                                 "div.picture img {\n  max-width: 100%;\n  height: auto;\n}\n"
                                 ".al {\n  text-align: left;\n}\n"
                                 ".ac {\n  text-align: center;\n}\n"
                                 ".ar {\n  text-align: right;\n}\n"
                                 "p.al {\n  padding-left: 0.5em;\n}\n"
                                 "p.ar {\n  padding-right: 0.5em;\n}\n"
                                 "div.picture.al {\n  padding-left: 10px;\n}\n"
                                 "div.picture.ar {\n  padding-right: 10px;\n}\n");
    for (const double size : sizes_) {
        const double em = std::round(size / kBaseSize * 10000) / 10000;
        css +=
            "." + sizeClass(size) + " {\n  font-size: " + QString::number(em, 'g', 8) + "em;\n}\n";
    }
    for (const std::uint32_t rgb : colours_)
        css += ".k" + colourText(rgb) + " {\n  color: #" + colourText(rgb) + ";\n}\n";
    return css;
}

}  // namespace fln::epub
