// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Redadar Doravi developers
//
// How the page's arithmetic becomes CSS. Text is printed in the 12-point page font
// whatever the tag's size, in the page's own colour; the size only sets the unit width
// u = 2 * size / 3 pixels per byte, which is half the em of a font of that size. So a
// left-aligned line that starts at x = u gets half an em before it, and a right-aligned
// one, which ends one u short of the edge, half an em after it. Pictures stand 10
// pixels from the edge. Each element is followed by the page's 10-pixel gap, which is
// 0.625 of the 16-pixel base line. With the tags' styles a size becomes size / 12 em.
#include "stylesheet.h"

#include <QStringList>

#include <algorithm>
#include <cmath>

namespace fln::epub {

namespace {

constexpr double kBaseSize = 12;
constexpr std::uint32_t kPageColour = 0x000000;
constexpr std::uint32_t kPageBackground = 0xFFFFFF;
constexpr double kLeastContrast = 4.5;

QString sizeClass(double size)
{
    // Sizes come from two characters: whole numbers, or one decimal like ".5" or "1.".
    QString digits = QString::number(size, 'g', 6);
    digits.replace(u'.', u'p');
    return QStringLiteral("s") + digits;
}

QString colourText(std::uint32_t rgb)
{
    return QString::number(rgb, 16).rightJustified(6, u'0');
}

QString alignClass(std::optional<redadar::Alignment> align)
{
    if (!align)
        return {};
    switch (*align) {
    case redadar::Alignment::Left: return QStringLiteral("al");
    case redadar::Alignment::Centre: return QStringLiteral("ac");
    case redadar::Alignment::Right: return QStringLiteral("ar");
    }
    return {};
}

double channel(std::uint32_t value)
{
    const double c = double(value & 0xFF) / 255;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double luminance(std::uint32_t rgb)
{
    return 0.2126 * channel(rgb >> 16) + 0.7152 * channel(rgb >> 8) + 0.0722 * channel(rgb);
}

}  // namespace

double contrastRatio(std::uint32_t a, std::uint32_t b)
{
    const double la = luminance(a);
    const double lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QString StyleSheet::classesFor(const Block& block) const
{
    const bool text = block.kind == Block::Kind::Text;
    QStringList classes;
    if (!text)
        classes << QStringLiteral("picture");
    if (const QString align = alignClass(block.align); !align.isEmpty())
        classes << align;
    if (text && block.lined && styles_ == TextStyles::FromTags) {
        classes << sizeClass(std::clamp(block.size, kLeastTagSize, kMostTagSize));
        if (block.colour && *block.colour != kPageColour
            && contrastRatio(*block.colour, kPageBackground) >= kLeastContrast)
            classes << QStringLiteral("k") + colourText(*block.colour);
    }
    return classes.join(u' ');
}

void StyleSheet::note(const Block& block)
{
    const bool text = block.kind == Block::Kind::Text;
    if (!text)
        used_.insert(QStringLiteral("div.picture"));
    if (const QString align = alignClass(block.align); !align.isEmpty())
        used_.insert((text ? QStringLiteral("p.") : QStringLiteral("div.picture.")) + align);
    if (text && block.lined && styles_ == TextStyles::FromTags) {
        sizes_.insert(std::clamp(block.size, kLeastTagSize, kMostTagSize));
        if (block.colour && *block.colour != kPageColour) {
            const std::uint32_t rgb = *block.colour;
            const double contrast = contrastRatio(rgb, kPageBackground);
            if (contrast >= kLeastContrast)
                colours_.insert(rgb);
            else if (replaced_.insert(rgb).second && note_)
                note_(rgb, contrast);
        }
    }
}

QString StyleSheet::classesOf(const Block& block)
{
    note(block);
    return classesFor(block);
}

QString StyleSheet::css() const
{
    // Long runs without a break wrap anywhere, as the page cuts its lines by length.
    QString css = QStringLiteral("p {\n  margin: 0 0 0.625rem 0;\n  white-space: pre-wrap;\n"
                                 "  overflow-wrap: anywhere;\n}\n");
    const auto rule = [&](const char* selector, const char* body) {
        if (used_.count(QString::fromLatin1(selector)))
            css += QString::fromLatin1(selector) + QStringLiteral(" {\n  ")
                + QString::fromLatin1(body) + QStringLiteral("\n}\n");
    };
    rule("div.picture",
         "margin: 0 0 0.625rem 0;\n}\ndiv.picture img {\n  max-width: 100%;\n"
         "  height: auto;");
    rule("p.al", "text-align: left;\n  padding-left: 0.5em;");
    rule("p.ac", "text-align: center;");
    rule("p.ar", "text-align: right;\n  padding-right: 0.5em;");
    rule("div.picture.al", "text-align: left;\n  padding-left: 10px;");
    rule("div.picture.ac", "text-align: center;");
    rule("div.picture.ar", "text-align: right;\n  padding-right: 10px;");
    for (const double size : sizes_) {
        const double em = std::round(size / kBaseSize * 10000) / 10000;
        css += QStringLiteral(".") + sizeClass(size) + QStringLiteral(" {\n  font-size: ")
            + QString::number(em, 'g', 8) + QStringLiteral("em;\n}\n");
    }
    for (const std::uint32_t rgb : colours_)
        css += QStringLiteral(".k") + colourText(rgb) + QStringLiteral(" {\n  color: #")
            + colourText(rgb) + QStringLiteral(";\n}\n");
    return css;
}

}  // namespace fln::epub
