// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Redadar Doravi developers
#pragma once

#include <QList>
#include <QObject>
#include <QPointer>

class QCompleter;
class QLineEdit;
class QWidget;

namespace redadar::app {

// Tidies up after a window of the program closes, for every window of it: the
// activation goes back to the window the closed one belonged to (with no window
// manager nobody else gives it back, and one may leave it on a window that is gone),
// and the completion popups of the closed window's text boxes close with it and stay
// closed until it is shown again (a directory read that ends later would open one).
class ClosingWindows : public QObject {
public:
    explicit ClosingWindows(QObject* parent);
    ~ClosingWindows() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void closed(QWidget* window, bool wasActive);
    void shown(QWidget* window);

    struct Detached {
        QPointer<QWidget> window;
        QPointer<QLineEdit> box;
        QPointer<QCompleter> completer;
    };
    QList<Detached> detached_;
    QPointer<QWidget> handedTo_;  // the window last given the activation
};

}  // namespace redadar::app
