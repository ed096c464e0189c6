// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Redadar Doravi developers
#include "form1.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTimer>
#include <QWindow>

#include <algorithm>
#include <climits>

#include "app/pictureview.h"
#include "app/statusfield.h"
#include "app/stripzones.h"
#include "document/bookfile.h"
#include "document/qtext.h"
#include "document/shortage.h"
#include "view/pageselect.h"
#include "view/viewport.h"

namespace redadar::app {

namespace {

// A window shown just now is painted only once the display has mapped it, and the load
// that follows keeps the thread busy: a window mapped after the load has begun stays
// unpainted to its end. So wait for that moment, handling no user input. A busy window
// manager or X server can take a good part of a second; the bound only keeps a window
// that is never mapped (its owner minimized, say) from holding up the load for long.
void waitUntilExposed(QWidget* window)
{
    constexpr int kLongestWaitMs = 2000;
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    QTimer tick;  // wakes the wait for events, so that the bound is kept
    tick.start(20);
    QElapsedTimer waited;
    waited.start();
    while (window->windowHandle() && !window->windowHandle()->isExposed()
           && waited.elapsed() < kLongestWaitMs)
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents
                                        | QEventLoop::WaitForMoreEvents);
}

}  // namespace

void Form1::flnopen()
{
    const QString previousPath = CommonDialog1.FileName;
    if (!askFileName(CommonDialog::Mode::Open)) {
        form4_.hide();
        setWindowPointer(Pointer::Default);
        return;
    }
    loadChosenFile(previousPath);
}

void Form1::openFile(const QString& path)
{
    const QString previousPath = CommonDialog1.FileName;
    CommonDialog1.FileName = path;
    loadChosenFile(previousPath);
}

void Form1::loadChosenFile(const QString& previousPath)
{
    setWindowPointer(Pointer::Hourglass);
    dialogs::Form4* loading = form4_.show();
    waitUntilExposed(loading);
    if (readHold_)
        readHold_();
    const BookResult result = readBook(CommonDialog1.FileName, store_,
                                       [loading](std::int64_t position, std::int64_t total) {
                                           loading->setProgress(position, total);
                                       });
    form4_.unload();
    // Gone at once rather than at the next turn of the event loop, so that the window
    // system hands the activation straight back.
    QCoreApplication::sendPostedEvents(loading, QEvent::DeferredDelete);
    setWindowPointer(Pointer::Arrow);
    if (!result.ok) {
        // The refused file must not become the path that overwrite-save replaces.
        CommonDialog1.FileName = previousPath;
        showStatus(Text3,
                   QStringLiteral("開けませんでした: ") + QString::fromStdString(result.reason));
        return;
    }
    showStatus(Text3, toQString(store_.htitle));
    goindex();
}

void Form1::sinki()
{
    // The view goes on showing the page: a copy of its text alone, rather than the whole
    // document's characters that it shares until then.
    Picture3.keepText();
    redadar::sinki(store_);
    CommonDialog1.FileName.clear();
    form2_.show();
}

void Form1::flnsave(std::int16_t over)
{
    setWindowPointer(Pointer::Hourglass);
    if (over != 1 || CommonDialog1.FileName.isEmpty()) {
        if (!askFileName(CommonDialog::Mode::Save)) {
            setWindowPointer(Pointer::Arrow);
            return;
        }
    }
    const BookResult result = writeBook(CommonDialog1.FileName, store_);
    setWindowPointer(Pointer::Arrow);
    if (!result.ok)
        showStatus(Text3,
                   QStringLiteral("保存できませんでした: ")
                       + QString::fromStdString(result.reason));
}

bool Form1::askFileName(CommonDialog::Mode mode)
{
    // The hourglass belongs to this window; the dialog gets an ordinary pointer.
    const bool busy = pointer_ == Pointer::Hourglass;
    if (busy)
        QApplication::setOverrideCursor(Qt::ArrowCursor);
    const bool chosen = mode == CommonDialog::Mode::Open ? CommonDialog1.showOpen(this)
                                                         : CommonDialog1.showSave(this);
    if (busy)
        QApplication::restoreOverrideCursor();
    return chosen;
}

void Form1::goindex()
{
    view::goindex(store_);
    showStatus(Text2, QStringLiteral("目次"));
    visual();
}

void Form1::gopage(view::Turn turn)
{
    if (!view::gopage(store_, turn))
        return;
    Picture3.dropDrawing();  // the old page is not painted again on the way
    showStatus(Text4,
               QStringLiteral("-") + toQString(numtext(store_.pageno)) + QStringLiteral(" -"));
    VScroll1->setValue(0);
    Text1->clear();
    Text1->setFocus();
    visual();
}

view::ViewMeasures Form1::measures() const
{
    view::ViewMeasures m;
    m.outerWidth = geometry_.picture1.width;
    m.innerWidth = Picture1->innerSize().width();
    m.innerHeight = Picture1->innerSize().height();
    return m;
}

void Form1::visual()
{
    // One drawing at a time: the old one goes before the new one is made.
    Picture3.dropDrawing();
    const bool drawn = refusingShortage(
        [&] {
            view::Drawing drawing = view::visual(store_, measures(), view::TextOps::Deferred);
            // Lowering the maximum below the value moves the value, which copies the old
            // canvas once; the shadow(0) below replaces that.
            VScroll1->setMaximum(
                static_cast<int>(std::clamp<std::int64_t>(drawing.scrollMax, 0, INT_MAX)));
            Picture3.setDrawing(std::move(drawing), toQString(store_.docdir));
            return true;
        },
        [] { return false; });
    if (!drawn) {
        // The book stays as it is; the page is shown white.
        Picture3.dropDrawing();
        showShortage();
    }
    Picture1->pageChanged();
    shadow(0);
    emit laidOut();
}

void Form1::shadow(int per)
{
    const bool painted = refusingShortage(
        [&] {
            Picture3.paintBand(Picture1->band(), view::bandTop(per));
            return true;
        },
        [] { return false; });
    if (!painted)
        showShortage();
    Picture1->setBandTop(view::bandTop(per));
    Picture1->update();
    emit bandShown();
}

void Form1::showShortage()
{
    showStatus(Text3, QString::fromUtf8(kShortageReason));
}

void Form1::VScroll1_Change(int value)
{
    shadow(value);
}

void Form1::VScroll1_Scroll(int value)
{
    shadow(value);
}

void Form1::Picture1_KeyDown(int qtKey)
{
    // Only the two arrow keys scroll; every other key, Left and Right too, is ignored.
    if (qtKey != Qt::Key_Down && qtKey != Qt::Key_Up)
        return;
    const view::ArrowKey key = qtKey == Qt::Key_Down ? view::ArrowKey::Down : view::ArrowKey::Up;
    for (int value : view::arrowKeyValues(key, VScroll1->maximum(), VScroll1->value()))
        VScroll1->setValue(value);
}

void Form1::Image1_MouseDown(int x)
{
    switch (fileStripZone(stripTwips(x))) {
    case FileZone::New: sinki(); break;
    case FileZone::Open: flnopen(); break;
    case FileZone::Save: flnsave(1); break;
    case FileZone::None: break;
    }
}

void Form1::Image3_MouseDown(int x)
{
    gopage(arrowStripTurn(stripTwips(x)));
}

void Form1::Image2_Click()
{
    form6_.show();
}

}  // namespace redadar::app
