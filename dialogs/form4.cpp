// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Redadar Doravi developers
#include "dialogs/form4.h"

#include <QLabel>
#include <QRegion>

#include <algorithm>

#include "dialogs/shapewidget.h"
#include "dialogs/twips.h"
#include "document/docstore.h"
#include "document/qtext.h"

namespace redadar::dialogs {

Form4::Form4(QWidget* parent)
    : Dialog(parent, QSize(265, 62), Border::ToolWindow)
{
    setWindowTitle(QStringLiteral("Now Loading..."));
    // Nothing in it takes input, so it leaves the activation with the main window; a
    // window manager that activates new windows anyway is told it takes no keys.
    setAttribute(Qt::WA_ShowWithoutActivating);
    setWindowFlag(Qt::WindowDoesNotAcceptFocus);

    Label1 = new QLabel(QStringLiteral("Now loading Redadar File..."), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setGeometry(twipsRect(120, 120, kTrackWidthTwips, 255));
    Label1->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    Shape1 = new ShapeWidget(this);
    Shape1->setObjectName(QStringLiteral("Shape1"));
    Shape1->setAccessibleName(QStringLiteral("読み込みの目盛り"));
    Shape1->setGeometry(twipsRect(120, 525, kTrackWidthTwips, 330));

    Shape2 = new ShapeWidget(this);
    Shape2->setObjectName(QStringLiteral("Shape2"));
    Shape2->setAccessibleName(QStringLiteral("読み込みの進み具合"));
    Shape2->setGeometry(twipsRect(120, 525, 255, 330));
    Shape2->setFill(QColor(0, 0, 255));
}

void Form4::setProgress(std::int64_t position, std::int64_t total)
{
    if (total <= 0)
        return;
    position = std::clamp<std::int64_t>(position, 0, total);
    paintProgress(static_cast<int>(100 * position / total),
                  static_cast<int>(position * kTrackWidthTwips / total));
}

void Form4::paintProgress(int percent, int barWidthTwips)
{
    // Called many times over a load: only a visible change needs a paint, and the
    // changes of one screen frame are painted together. The last step is always shown.
    bool change = false;
    if (percent != shownPercent_) {
        shownPercent_ = percent;
        change = true;
        Label1->setText(QStringLiteral("Redadar Fileをロード中") + toQString(numtext(percent))
                        + QStringLiteral("%"));
        unpainted_ += Label1->geometry();
    }
    const int width = twipsToPixels(std::max(0, barWidthTwips));
    if (width != Shape2->width()) {
        const QRect before = Shape2->geometry();
        Shape2->resize(width, Shape2->height());
        // A shrinking bar uncovers track, so the window repaints the area of both.
        unpainted_ += before.united(Shape2->geometry());
        change = true;
    }
    // The clock is read only at a change: the reader calls this tens of thousands of
    // times, and a change left unpainted waits at most until the next one.
    if (!change)
        return;
    if (sincePaint_.isValid() && sincePaint_.elapsed() < kFrameMs && percent < 100)
        return;
    repaint(unpainted_);
    unpainted_ = QRegion();
    sincePaint_.start();
}

QString Form4::caption() const
{
    return Label1->text();
}

int Form4::barWidthPixels() const
{
    return Shape2->width();
}

}  // namespace redadar::dialogs
