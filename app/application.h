// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Redadar Doravi developers
#pragma once

#include <QApplication>
#include <QPointer>
#include <QTimer>

#include <functional>

namespace redadar::app {

// The program's application object. The toolkit cannot carry an exception through its
// event loop, so an event handler that runs short of memory or of threads ends where its
// event was handed over: what it had not yet done stays undone, the book in memory
// included, and the shortage is said once the loop turns again. Any other exception is
// a fault and goes on to end the program, as before.
class Application : public QApplication {
    Q_OBJECT
public:
    Application(int& argc, char** argv);

    // The running application when it is this class, else null.
    static Application* instance();

    bool notify(QObject* receiver, QEvent* event) override;

    // How a shortage is said while owner lives; a later owner takes over.
    void sayShortagesThrough(QObject* owner, std::function<void()> say);

private:
    void shortageMet() noexcept;
    void sayShortage();

    // Every shortage met before the loop turns is said once: a handler that fails on
    // each paint must not say it for each.
    QTimer saying_;
    QPointer<QObject> owner_;
    std::function<void()> say_;
};

}  // namespace redadar::app
