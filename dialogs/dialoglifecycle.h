// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Redadar Doravi developers
#pragma once

#include <QDialog>
#include <QMetaObject>
#include <QPointer>
#include <QSize>

#include <functional>
#include <type_traits>
#include <utility>

class QCloseEvent;
class QKeyEvent;
class QShowEvent;

namespace redadar::dialogs {

// One edge of a dialog centred over the main window: the size difference, rounded,
// halved with the remainder dropped toward zero (a difference of -235 moves by -117).
int centredEdge(int mainEdge, int mainSize, int dialogSize);

// Centres dialog's frame over mainWindow's frame, in pixels, top edge first.
void centreOver(const QWidget& mainWindow, QWidget& dialog);

enum class Border { FixedDialog, ToolWindow };

// Base of every secondary window: fixed size, close box only, owned by the main
// window so it has no taskbar entry. The close box unloads it; Esc does nothing,
// since no dialog has a cancel button.
class Dialog : public QDialog {
    Q_OBJECT
public:
    Dialog(QWidget* mainWindow, QSize innerSize, Border border);

    // The form's own part of its Load step, run after centring.
    virtual void onLoad() {}

    // Hides the window, tells its slot and deletes it once control returns to the
    // event loop (it may be inside one of its own handlers now).
    void unload();

public slots:
    void reject() override;

signals:
    void unloaded();

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    bool unloading_ = false;
};

// The single instance of one dialog: loaded on first show or hide, centred only then.
template <class Form>
class DialogSlot {
    static_assert(std::is_base_of_v<Dialog, Form>);

public:
    DialogSlot(QWidget* mainWindow, std::function<Form*()> make)
        : mainWindow_(mainWindow)
        , make_(std::move(make))
    {}
    DialogSlot(const DialogSlot&) = delete;
    DialogSlot& operator=(const DialogSlot&) = delete;
    ~DialogSlot()
    {
        QObject::disconnect(watch_);
        delete form_.data();
    }

    // Shows modelessly; a visible dialog comes to the front instead. Either way it
    // becomes the active window, so the keyboard reaches its focused control,
    // unless it is a window that is shown without taking the activation.
    Form* show()
    {
        Form* form = load();
        const bool wasVisible = form->isVisible();
        form->show();
        if (wasVisible)
            form->raise();
        if (!form->testAttribute(Qt::WA_ShowWithoutActivating))
            form->activateWindow();
        return form;
    }

    // Hides; a dialog that is not loaded is loaded first and stays hidden.
    Form* hide()
    {
        Form* form = load();
        form->hide();
        return form;
    }

    void unload()
    {
        if (Form* form = form_) {
            forget();
            form->unload();
        }
    }

    Form* form() const { return form_; }
    bool isLoaded() const { return form_ != nullptr; }

private:
    Form* load()
    {
        if (form_)
            return form_;
        Form* form = make_();
        form_ = form;
        watch_ = QObject::connect(form, &Dialog::unloaded, [this] { forget(); });
        if (mainWindow_)
            centreOver(*mainWindow_, *form);
        form->onLoad();
        return form;
    }

    void forget()
    {
        QObject::disconnect(watch_);
        form_ = nullptr;
    }

    QPointer<QWidget> mainWindow_;
    std::function<Form*()> make_;
    QPointer<Form> form_;
    QMetaObject::Connection watch_;
};

}  // namespace redadar::dialogs
