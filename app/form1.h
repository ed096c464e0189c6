// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Redadar Doravi developers
#pragma once

#include <QMainWindow>

#include <cstdint>
#include <functional>
#include <utility>

#include "app/commondialog.h"
#include "app/formgeometry.h"
#include "dialogs/dialoglifecycle.h"
#include "dialogs/form2.h"
#include "dialogs/form3.h"
#include "dialogs/form4.h"
#include "dialogs/form5.h"
#include "dialogs/form6.h"
#include "document/docstore.h"
#include "view/canvas.h"
#include "view/layout.h"
#include "view/pageselect.h"

class QLineEdit;
class QPlainTextEdit;
class QScrollBar;

namespace redadar::app {

class PictureStrip;
class PictureView;

// The main window: the page view with its scroll bar, the free text area, three
// status fields, the three picture strips and the menu bar. It wires them to the
// document and view operations; the geometry rules live in formgeometry.
class Form1 : public QMainWindow {
    Q_OBJECT
public:
    explicit Form1(docstore& store, QWidget* parent = nullptr);
    ~Form1() override;
    void setVisible(bool visible) override;

    // The window's public operations.
    void flnopen();
    // Opens path as if the open dialog had answered with it.
    void openFile(const QString& path);
    void sinki();
    void flnsave(std::int16_t over);
    void goindex();
    void gopage(view::Turn turn);
    void visual();
    void shadow(int per);

    // The window's pointer over its own area; the hourglass covers every window.
    enum class Pointer { Default, Arrow, Hourglass, SizeNS };
    Pointer windowPointer() const { return pointer_; }

    CommonDialog& commonDialog() { return CommonDialog1; }
    // Runs once the loading window is shown, just before the file is read; tests hold
    // the read there to look at the window.
    void setReadHold(std::function<void()> hold) { readHold_ = std::move(hold); }
    view::ViewMeasures measures() const;

    dialogs::DialogSlot<dialogs::Form2>& form2() { return form2_; }
    dialogs::DialogSlot<dialogs::Form3>& form3() { return form3_; }
    dialogs::DialogSlot<dialogs::Form4>& form4() { return form4_; }
    dialogs::DialogSlot<dialogs::Form5>& form5() { return form5_; }
    dialogs::DialogSlot<dialogs::Form6>& form6() { return form6_; }

signals:
    // The page was laid out again (visual), or its band copied into the view (shadow).
    void laidOut();
    void bandShown();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    // Says in Text3 that memory or threads ran short; what was shown stays.
    void showShortage();
    void createControls();
    void createMenus();
    void applyGeometry();
    void setWindowPointer(Pointer pointer);
    bool askFileName(CommonDialog::Mode mode);
    // The open after the dialog: reads CommonDialog1's FileName, or goes back to
    // previousPath when the file is refused.
    void loadChosenFile(const QString& previousPath);

    // Event handlers.
    void Form_Resize();
    void Form_MouseMove(double y, int buttons);
    void Text1_MouseMove();
    void Picture1_MouseMove(QPoint position);
    void Picture1_KeyDown(int qtKey);
    void VScroll1_Change(int value);
    void VScroll1_Scroll(int value);
    void Image1_MouseDown(int x);
    void Image3_MouseDown(int x);
    void Image2_Click();
    void end_Click();

    docstore& store_;
    FormGeometry geometry_ = designGeometry();
    Pointer pointer_ = Pointer::Arrow;
    bool areaCaptured_ = false;  // a press on the own area holds the pointer

    QWidget* area_ = nullptr;         // the inner area below the menu bar
    QLineEdit* Text4 = nullptr;       // middle status field: the page number
    QLineEdit* Text3 = nullptr;       // right status field: title, readout, failures
    QLineEdit* Text2 = nullptr;       // left status field: "目次"
    QScrollBar* VScroll1 = nullptr;   // scrolls the view in steps of 10 pixels
    PictureView* Picture1 = nullptr;  // the view onto the page canvas
    view::PageCanvas Picture3;        // the page canvas, painted band by band
    CommonDialog CommonDialog1;       // open and save dialog; FileName is the document path
    QPlainTextEdit* Text1 = nullptr;  // the free text area
    PictureStrip* Image3 = nullptr;   // page-turn arrows
    PictureStrip* Image2 = nullptr;   // formatting symbols: opens the colour mixer
    PictureStrip* Image1 = nullptr;   // New, Open and Save buttons

    dialogs::DialogSlot<dialogs::Form2> form2_;
    dialogs::DialogSlot<dialogs::Form3> form3_;
    dialogs::DialogSlot<dialogs::Form4> form4_;
    dialogs::DialogSlot<dialogs::Form5> form5_;
    dialogs::DialogSlot<dialogs::Form6> form6_;
    std::function<void()> readHold_;
};

}  // namespace redadar::app
