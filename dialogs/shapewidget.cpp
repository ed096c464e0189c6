// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Redadar Doravi developers
#include "dialogs/shapewidget.h"

#include <QPainter>

namespace redadar::dialogs {

ShapeWidget::ShapeWidget(QWidget* parent)
    : QWidget(parent)
{
    // Without a fill the track behind shows through.
    setAttribute(Qt::WA_NoSystemBackground);
}

void ShapeWidget::setFill(std::optional<QColor> fill)
{
    if (fill == fill_)
        return;
    fill_ = fill;
    update();
}

void ShapeWidget::paintEvent(QPaintEvent*)
{
    if (width() <= 0 || height() <= 0)
        return;
    QPainter painter(this);
    if (fill_)
        painter.fillRect(rect(), *fill_);
    painter.setPen(borderColor());
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

}  // namespace redadar::dialogs
