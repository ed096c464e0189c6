// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Redadar Doravi developers
#pragma once

#include <QColor>
#include <QWidget>

#include <optional>

namespace redadar::dialogs {

// A plain rectangle: an optional solid fill inside a one-pixel black border.
class ShapeWidget : public QWidget {
    Q_OBJECT
public:
    explicit ShapeWidget(QWidget* parent = nullptr);

    void setFill(std::optional<QColor> fill);  // nullopt: outline only
    std::optional<QColor> fill() const { return fill_; }
    QColor borderColor() const { return Qt::black; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::optional<QColor> fill_;
};

}  // namespace redadar::dialogs
