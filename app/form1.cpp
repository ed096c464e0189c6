// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Redadar Doravi developers
#include "form1.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QIcon>
#include <QLayout>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QScrollBar>

#include "app/accessiblenames.h"
#include "app/application.h"
#include "app/closingwindows.h"
#include "app/formdesign.h"
#include "app/notesedit.h"
#include "app/picturestrip.h"
#include "app/pictureview.h"
#include "app/screenfit.h"
#include "app/windowframe.h"
#include "document/qtext.h"
#include "view/pagetext.h"

#include "icons/form1_32.xpm"
#include "icons/form1_48.xpm"
#include "icons/image1.xpm"
#include "icons/image2.xpm"
#include "icons/image3.xpm"

namespace redadar::app {

namespace {

// The field belongs to parent, so Qt deletes it with that widget. Read-only still lets the user
// focus the field and select its text, and showStatus() can go on filling it. Only the Base colour
// of the palette changes; the caller sets geometry, alignment and pointer afterwards.
QLineEdit* statusField(QWidget* parent, const char* name)
{
    auto* field = new QLineEdit(parent);
    field->setObjectName(QString::fromLatin1(name));
    field->setReadOnly(true);
    QPalette grey = field->palette();
    grey.setColor(QPalette::Base, QColor(192, 192, 192));
    field->setPalette(grey);
    return field;
}

}  // namespace

// The order of the body matters: createControls() parents the controls to area_, the event filters
// need Text1 to exist, and the closing Form_Resize() places the controls and runs visual(), which
// uses Picture1 and VScroll1. The lambdas given to the dialog slots capture this and make each
// dialog with this window as its parent.
Form1::Form1(docstore& store, QWidget* parent)
    : QMainWindow(parent)
    , store_(store)
    , form2_(this,
             [this] {
                 auto* editor = new dialogs::Form2(store_, this);
                 // The view goes on showing the page, now cut from the new text.
                 connect(editor, &dialogs::Form2::headStored, this,
                         [this] { Picture3.useText(store_.pagetext); });
                 return editor;
             })
    , form3_(this, [this] { return new dialogs::Form3(this); })
    , form4_(this, [this] { return new dialogs::Form4(this); })
    , form5_(this, [this] { return new dialogs::Form5(this); })
    , form6_(this, [this] { return new dialogs::Form6(store_.mixrgb, this); })
{
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Redadar Doravi"));
    // With CustomizeWindowHint the default decorations give way to the ones listed, so no minimise
    // or maximise button is asked for.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                   | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    // Two sizes let Qt take the nearer one for each place that shows the icon, instead of scaling
    // a single picture.
    QIcon icon;
    icon.addPixmap(QPixmap(form1_32_xpm));
    icon.addPixmap(QPixmap(form1_48_xpm));
    setWindowIcon(icon);

    area_ = new QWidget(this);
    area_->setObjectName(QStringLiteral("innerArea"));
    area_->setFixedSize(dialogs::twipsToPixels(design::kInnerWidth),
                        dialogs::twipsToPixels(design::kInnerHeight));
    area_->setMouseTracking(true);
    area_->setCursor(Qt::ArrowCursor);
    setCentralWidget(area_);

    createControls();
    nameControls(area_);
    createMenus();
    // The window takes the size that its fixed inner area and menu bar need, and the user cannot
    // drag its edges.
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    move(dialogs::twipsToPixels(design::kLeft), dialogs::twipsToPixels(design::kTop));
    keepOnScreen(this);

    new ClosingWindows(this);

    // eventFilter() tells these objects apart by address. Text1 needs three filters because Qt
    // delivers mouse moves to the viewport or the scroll bar under the pointer, not to the text
    // box around them. Since eventFilter() dereferences Text1 for any object other than area_, the
    // filters may go in only after createControls().
    area_->installEventFilter(this);
    Text1->installEventFilter(this);
    Text1->viewport()->installEventFilter(this);
    Text1->verticalScrollBar()->installEventFilter(this);
    Text1->setFocus();
    // A handler of any window that ran short is said here, as the view's own shortages are.
    if (Application* app = Application::instance())
        app->sayShortagesThrough(this, [this] { showShortage(); });
    // The first layout at the design size; Qt's own first resize repeats it.
    Form_Resize();
}

// WA_WState_Created is set once the native window exists, so the placing happens before the first
// show only; hiding and showing the window later leaves it where the user moved it.
void Form1::setVisible(bool visible)
{
    // The position given before the first show (the design's) is the outer corner;
    // it is fixed now, once the menu bar has given the window its final size.
    if (visible && !testAttribute(Qt::WA_WState_Created))
        placeFrameAt(*this, pos());
    QMainWindow::setVisible(visible);
}

// The hourglass is an override cursor, held on a stack for the whole application.
// setWindowPointer() pushed it, and if the window goes in that state it must be popped here, or
// the other windows would keep the wait cursor.
Form1::~Form1()
{
    if (pointer_ == Pointer::Hourglass)
        QApplication::restoreOverrideCursor();
}

// The controls start at their design positions. applyGeometry() later moves the view, its scroll
// bar, the text area and the status fields; the three strips are not among those it places.
void Form1::createControls()
{
    Text4 = statusField(area_, "Text4");
    Text4->setGeometry(dialogs::twipsRect(design::kText4));
    Text4->setAlignment(Qt::AlignCenter);
    Text4->setCursor(Qt::IBeamCursor);  // a text box's own pointer, read-only or not

    Text3 = statusField(area_, "Text3");
    Text3->setGeometry(dialogs::twipsRect(design::kText3));
    Text3->setCursor(Qt::ArrowCursor);

    Text2 = statusField(area_, "Text2");
    Text2->setGeometry(dialogs::twipsRect(design::kText2));
    Text2->setCursor(Qt::ArrowCursor);

    VScroll1 = new QScrollBar(Qt::Vertical, area_);
    VScroll1->setObjectName(QStringLiteral("VScroll1"));
    VScroll1->setGeometry(dialogs::twipsRect(design::kVScroll1));
    // The range stays 0 to 0 until visual() sets the maximum from the drawing's scrollMax, clamped
    // to 0..INT_MAX.
    VScroll1->setRange(0, 0);
    VScroll1->setSingleStep(1);
    VScroll1->setPageStep(5);
    VScroll1->setFocusPolicy(Qt::StrongFocus);
    // Without tracking a thumb drag reports sliderMoved (Scroll) at every move and
    // valueChanged (Change) once at its end, so each move copies the band once.
    VScroll1->setTracking(false);
    // setValue() from code arrives here too, but only when the value really changes. Setting 0 on
    // a bar already at 0 emits nothing, so visual() calls shadow(0) itself.
    connect(VScroll1, &QScrollBar::valueChanged, this, &Form1::VScroll1_Change);
    connect(VScroll1, &QScrollBar::sliderMoved, this, &Form1::VScroll1_Scroll);

    Picture1 = new PictureView(area_);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    Picture1->setGeometry(dialogs::twipsRect(design::kPicture1));
    connect(Picture1, &PictureView::pointerMoved, this, &Form1::Picture1_MouseMove);
    connect(Picture1, &PictureView::keyDown, this, &Form1::Picture1_KeyDown);
    // A new pixel ratio needs the band painted again at the present scroll value, but no new page
    // layout.
    connect(Picture1, &PictureView::pixelRatioChanged, this, [this] { shadow(VScroll1->value()); });
    // The drawing is looked up at each call, not captured, because visual() drops it and puts
    // another in its place.
    Picture1->setReadingSource([this] {
        const view::Drawing& drawing = Picture3.drawing();
        return PictureView::Reading{toQString(view::pageText(drawing)), view::pageLines(drawing)};
    });
    Picture1->setWheelTarget(VScroll1);

    Text1 = new NotesEdit(area_);
    Text1->setObjectName(QStringLiteral("Text1"));
    Text1->setGeometry(dialogs::twipsRect(design::kText1));
    Text1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Text1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Tab leaves the box instead of typing a tab character, which lets the tab order set below
    // continue from it.
    Text1->setTabChangesFocus(true);
    // Without tracking, moves with no button held would not be reported, and Text1_MouseMove()
    // could not reset a splitter pointer on entering the box. Tracking is a setting of each
    // widget, hence the three calls.
    Text1->setMouseTracking(true);
    Text1->viewport()->setMouseTracking(true);
    Text1->verticalScrollBar()->setMouseTracking(true);

    Image3 = new PictureStrip(QPixmap(image3_xpm), area_);
    Image3->setObjectName(QStringLiteral("Image3"));
    Image3->setGeometry(dialogs::twipsRect(design::kImage3));
    connect(Image3, &PictureStrip::pressed, this,
            [this](Qt::MouseButton, int x) { Image3_MouseDown(x); });

    Image2 = new PictureStrip(QPixmap(image2_xpm), area_);
    Image2->setObjectName(QStringLiteral("Image2"));
    Image2->setGeometry(dialogs::twipsRect(design::kImage2));
    // Other buttons, such as the middle one, do not open the colour mixer.
    connect(Image2, &PictureStrip::clicked, this, [this](Qt::MouseButton button) {
        if (button == Qt::LeftButton || button == Qt::RightButton)
            Image2_Click();
    });

    Image1 = new PictureStrip(QPixmap(image1_xpm), area_);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setGeometry(dialogs::twipsRect(design::kImage1));
    connect(Image1, &PictureStrip::pressed, this,
            [this](Qt::MouseButton, int x) { Image1_MouseDown(x); });

    // Each call puts its second widget right after its first, so the pairs must be chained in this
    // order.
    setTabOrder(Text1, Picture1);
    setTabOrder(Picture1, VScroll1);
    setTabOrder(VScroll1, Text2);
    setTabOrder(Text2, Text3);
    setTabOrder(Text3, Text4);
}

void Form1::createMenus()
{
    QMenuBar* bar = menuBar();
    // Keeps the bar inside the window even on desktops that would move it to a global menu.
    bar->setNativeMenuBar(false);

    // addAction() does not take ownership, so the action gets this window as its parent. The owner
    // can be a menu or the bar itself; Head and Index sit directly on the bar and trigger without
    // a drop-down.
    auto entry = [this](QWidget* owner, const char* name, const QString& caption) {
        auto* action = new QAction(caption, this);
        action->setObjectName(QString::fromLatin1(name));
        owner->addAction(action);
        return action;
    };
    auto separator = [](QMenu* menu, const char* name) {
        QAction* action = menu->addSeparator();
        action->setObjectName(QString::fromLatin1(name));
    };

    QMenu* files = bar->addMenu(QStringLiteral("Files"));
    files->setObjectName(QStringLiteral("files"));
    files->menuAction()->setObjectName(QStringLiteral("files"));
    connect(entry(files, "open", QStringLiteral("開く")), &QAction::triggered, this,
            [this] { flnopen(); });
    connect(entry(files, "shinki", QStringLiteral("新規作成")), &QAction::triggered, this,
            [this] { sinki(); });
    separator(files, "no");
    // 0 makes flnsave() ask for a name every time. The 1 passed by the overwrite entry asks only
    // while FileName is empty, as it is after sinki().
    connect(entry(files, "save", QStringLiteral("保存")), &QAction::triggered, this,
            [this] { flnsave(0); });
    connect(entry(files, "saveover", QStringLiteral("上書き保存")), &QAction::triggered, this,
            [this] { flnsave(1); });
    separator(files, "no1");
    connect(entry(files, "end", QStringLiteral("終了")), &QAction::triggered, this,
            [this] { end_Click(); });

    connect(entry(bar, "head", QStringLiteral("Head")), &QAction::triggered, this,
            [this] { form2_.show(); });
    connect(entry(bar, "index", QStringLiteral("Index")), &QAction::triggered, this,
            [this] { form5_.show(); });

    QMenu* help = bar->addMenu(QStringLiteral("Help"));
    help->setObjectName(QStringLiteral("help"));
    help->menuAction()->setObjectName(QStringLiteral("help"));
    entry(help, "helpusr", QStringLiteral("ユーザーヘルプ"));
    separator(help, "no2");
    connect(entry(help, "version", QStringLiteral("ヴァージョン情報")), &QAction::triggered, this,
            [this] { form3_.show(); });
    nameMenus(bar);
}

// Goes through close(), so this menu entry and the title bar's close button both end in
// closeEvent().
void Form1::end_Click()
{
    close();
}

// quit() is called outright, so the end of the program does not depend on this being the last open
// window.
void Form1::closeEvent(QCloseEvent* event)
{
    // Ends the program at once: nothing is saved and nothing is asked.
    form2_.unload();
    form3_.unload();
    form4_.unload();
    form5_.unload();
    form6_.unload();
    event->accept();
    QCoreApplication::quit();
}

}  // namespace redadar::app
