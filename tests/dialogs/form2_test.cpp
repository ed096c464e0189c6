// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Redadar Doravi developers
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>

#include "dialogs/dialoglifecycle.h"
#include "dialogs/form2.h"
#include "document/docstore.h"
#include "document/qtext.h"
#include "tests/support/addresslimit.h"
#include "tests/support/widgets.h"

using namespace Qt::Literals::StringLiterals;

using namespace redadar;
using namespace redadar::dialogs;
using namespace redadar::test;

namespace {

// Drives the document head dialog with key, mouse and clipboard events and checks both what its
// boxes show and what reaches the docstore. The fixture owns the store and a slot that builds the
// form when shown. Loading copies the head fields into the boxes and OK writes the boxes back as
// fields, text and segment lengths. The order of calls therefore matters: a test fills the store
// before showing the form, because fields changed while the form is loaded do not reach its boxes.
// Cancel keeps the loaded form, whereas OK and the close box unload it.
const std::u16string kQ = u"\"";

// The slot comes last so that it is destroyed first, while the store and the main window its form
// refers to still exist.
struct HeadEditor : ::testing::Test {
    QWidget main;
    docstore store;
    DialogSlot<Form2> slot{&main, [this] { return new Form2(store, &main); }};

    void SetUp() override { placeMainWindow(main, QRect(50, 40, 640, 480)); }

    // Sets the head fields alone; doctext and doclen keep what they had, so a test that needs a
    // matching text must set it or press OK first.
    void readDocument()
    {
        store.hversion = u"FLML 0.5";
        store.htitle = u"題名";
        store.hwrote = u"著者";
        store.hpages = u"12";
        store.hitems = u"3";
        store.hdate = u"2000/6/24";
    }

    // n runs from 1 to 6: version, title, author, pages, items and date.
    static QLineEdit* box(Form2* form, int n)
    {
        return child<QLineEdit>(form, QStringLiteral("Text%1").arg(n).toLatin1().constData());
    }
    static std::u16string text(Form2* form, int n) { return toU16(box(form, n)->text()); }
    static void click(Form2* form, const char* button)
    {
        QTest::mouseClick(child<QPushButton>(form, button), Qt::LeftButton);
    }
    // Selecting everything first makes the typed keys replace the old text, and each character
    // passes the box's own input check, which setText might not show.
    static void retype(QLineEdit* edit, const QString& typed)
    {
        edit->setFocus();
        edit->selectAll();
        QTest::keyClicks(edit, typed);
    }
    // Goes through the application's clipboard and the paste shortcut, so the clipboard's earlier
    // content is lost.
    static void paste(QLineEdit* edit, const QString& clip)
    {
        QApplication::clipboard()->setText(clip);
        QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
    }
};

TEST_F(HeadEditor, LaysOutTheDesign)
{
    Form2* form = slot.show();
    struct Expected {
        const char* name;
        QRect rect;
        const char* caption;
    };
    // Twips divided by 15, by hand from the design.
    const Expected controls[] = {
        {"Label1", {8, 8, 113, 17}, "FLMLのヴァージョン"},
        {"Text1", {120, 8, 142, 18}, nullptr},
        {"Label2", {8, 32, 105, 17}, "タイトル"},
        {"Text2", {120, 32, 142, 18}, nullptr},
        {"Label3", {8, 56, 105, 17}, "著作者"},
        {"Text3", {120, 56, 142, 18}, nullptr},
        {"Label4", {8, 96, 113, 17}, "ページ数"},
        {"Text4", {120, 96, 142, 18}, nullptr},
        {"Label5", {8, 120, 113, 17}, "項目数"},
        {"Text5", {120, 120, 142, 18}, nullptr},
        {"Label6", {8, 144, 113, 25}, "作成日時"},
        {"Text6", {120, 144, 142, 18}, nullptr},
        {"Command2", {49, 175, 78, 29}, "Cancel"},
        {"Command1", {133, 175, 78, 29}, "OK"},
    };
    // A null caption marks a text box, for which the geometry is all there is to compare. A
    // captioned widget that is not a label is taken to be a button.
    for (const Expected& c : controls) {
        QWidget* widget = child<QWidget>(form, c.name);
        ASSERT_NE(widget, nullptr);
        EXPECT_EQ(widget->geometry(), c.rect) << c.name;
        if (!c.caption)
            continue;
        const QString caption = QString::fromUtf8(c.caption);
        if (auto* label = qobject_cast<QLabel*>(widget))
            EXPECT_EQ(label->text(), caption) << c.name;
        else
            EXPECT_EQ(qobject_cast<QPushButton*>(widget)->text(), caption) << c.name;
    }
}

TEST_F(HeadEditor, StartsWithSixEmptyBoxesBeforeAnyDocument)
{
    Form2* form = slot.show();
    for (int n = 1; n <= 6; ++n)
        EXPECT_TRUE(box(form, n)->text().isEmpty()) << n;
}

TEST_F(HeadEditor, LoadShowsTheHeadFieldsWithFocusInTheVersionBox)
{
    readDocument();
    Form2* form = slot.show();
    EXPECT_EQ(text(form, 1), u"FLML 0.5");
    EXPECT_EQ(text(form, 2), u"題名");
    EXPECT_EQ(text(form, 3), u"著者");
    EXPECT_EQ(text(form, 4), u"12");
    EXPECT_EQ(text(form, 5), u"3");
    EXPECT_EQ(text(form, 6), u"2000/6/24");

    activate(form);
    EXPECT_EQ(QApplication::focusWidget(), box(form, 1));
    const std::vector<QString> order{u"Text1"_s,    u"Text2"_s,    u"Text3"_s,
                                     u"Text4"_s,    u"Text5"_s,    u"Text6"_s,
                                     u"Command1"_s, u"Command2"_s, u"Text1"_s};
    // Eight steps give nine names, the last being the first again, which shows that the chain
    // closes. OK comes before Cancel although it stands to the right of it.
    EXPECT_EQ(tabChain(8), order);
}

TEST_F(HeadEditor, OkStoresTheBoxesThroughSetheadAndUnloads)
{
    readDocument();
    Form2* form = slot.show();
    // Watches the first form, since the slot will hold a different one after the next show.
    QPointer<Form2> old = form;
    retype(box(form, 2), u"ABC"_s);
    retype(box(form, 4), u"x\"y"_s);  // not a number, with a quote: passed on unchanged
    box(form, 6)->clear();
    click(form, "Command1");

    EXPECT_EQ(store.hversion, u"Redadar Document 1.0");
    EXPECT_EQ(store.htitle, u"ABC");
    EXPECT_EQ(store.hwrote, u"著者");
    EXPECT_EQ(store.hpages, u"x\"y");
    EXPECT_EQ(store.hitems, u"3");
    EXPECT_EQ(store.hdate, u"");
    // The version box held FLML 0.5, yet OK writes its own version text. The inner quote in the
    // pages goes in as typed, and an empty date still leaves its pair of quotes.
    EXPECT_EQ(store.doctext,
              u"Redadar Document 1.0head" + (u"title=" + kQ + u"ABC" + kQ)
                  + (u"wrote" + kQ + u"著者" + kQ) + (u"HMpages=" + kQ + u"x\"y" + kQ)
                  + (u"HMindex=" + kQ + u"3" + kQ) + (u"DATE=" + kQ + kQ));
    // Index 0 is a filler, as slots count from 1. Slot 3 is title="ABC", 6 + 1 + 3 + 1 = 11
    // characters; slot 7 is DATE="", 5 + 2 = 7. Slot 8 is 0 because no body follows the head.
    const std::int16_t lengths[] = {0, 20, 4, 11, 9, 13, 11, 7, 0};
    for (int k = 1; k <= 8; ++k)
        EXPECT_EQ(store.doclen[k], lengths[k]) << "slot " << k;

    // The slot lets go of the form at once, but the object lives until deferred deletions run, so
    // old may still be dereferenced here and is null only after the flush.
    EXPECT_FALSE(slot.isLoaded());
    EXPECT_FALSE(old->isVisible());
    flushDeletes();
    EXPECT_TRUE(old.isNull());

    // Loaded anew: the fields as stored, without quotes, and the new version text.
    form = slot.show();
    EXPECT_EQ(text(form, 1), u"Redadar Document 1.0");
    EXPECT_EQ(text(form, 2), u"ABC");
    EXPECT_EQ(text(form, 4), u"x\"y");

    // A second OK with nothing changed leaves every field as it was.
    const docstore before = store;
    // The reloaded boxes hold bare values, so storing them again must not add a second layer of
    // quotes.
    click(form, "Command1");
    EXPECT_EQ(store.htitle, before.htitle);
    EXPECT_EQ(store.hwrote, before.hwrote);
    EXPECT_EQ(store.hpages, before.hpages);
    EXPECT_EQ(store.hitems, before.hitems);
    EXPECT_EQ(store.hdate, before.hdate);
    EXPECT_EQ(store.doctext, before.doctext);
}

// OK makes the new text aside, the whole book's text after the head copied, before it
// changes anything: where memory runs out on the way the book stays as it was and the
// dialog stays open with what was typed, for an OK once there is room.
TEST_F(HeadEditor, AShortageOfMemoryOnOkKeepsTheBookAsItWasAndTheDialogOpen)
{
    if (sanitizedBuild())
        GTEST_SKIP() << "a sanitizer's shadow memory cannot run under an address-space limit";
    readDocument();
    // This OK also unloads the form, so the show further down builds a new one from the stored
    // head.
    click(slot.show(), "Command1");  // the head now stands in the text
    // 20 x 1048576 characters of two bytes each make the 40 MB that OK has to copy. They stand
    // behind the head as the book's body.
    store.doctext = std::u16string(store.doctext) + std::u16string(std::size_t(20) << 20, u'a');
    // Copied before the limit is set, as are the form and the typed title below, so that OK's own
    // work is what runs short.
    const std::u16string text_before(store.doctext);
    const LengthTable lengths_before = store.doclen;
    Form2* form = slot.show();
    retype(box(form, 2), u"New title"_s);
    {
        // The limit ends with this scope; the checks after it need memory of their own.
        const AddressLimit limit(rlim_t(1) << 20);  // far less than the 40 MB copy
        click(form, "Command1");
    }
    // Compared inside EXPECT_TRUE, so a failure does not print a text of twenty million
    // characters.
    EXPECT_TRUE(std::u16string_view(store.doctext) == text_before);
    EXPECT_EQ(store.doclen, lengths_before);
    EXPECT_EQ(store.htitle, u"題名");
    EXPECT_TRUE(slot.isLoaded());
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(text(form, 2), u"New title");

    // The same open form with nothing retyped: the title kept in its box is what gets stored now.
    click(form, "Command1");
    EXPECT_EQ(store.htitle, u"New title");
    // The end of the body is still there behind the rewritten head.
    EXPECT_EQ(std::u16string_view(store.doctext).substr(store.doctext.size() - 5), u"aaaaa");
    EXPECT_FALSE(slot.isLoaded());
}

TEST_F(HeadEditor, VersionBoxCannotBeEdited)
{
    readDocument();
    Form2* form = slot.show();
    QLineEdit* version = box(form, 1);
    EXPECT_TRUE(version->isReadOnly());
    // Read-only does not take the box out of the tab order; it is still the first stop.
    EXPECT_NE(version->focusPolicy() & Qt::TabFocus, 0);
    version->setFocus();
    QTest::keyClicks(version, u"9"_s);
    QTest::keyClick(version, Qt::Key_Backspace);
    EXPECT_EQ(text(form, 1), u"FLML 0.5");

    click(form, "Command1");
    EXPECT_EQ(store.hversion, u"Redadar Document 1.0");
    EXPECT_EQ(text(slot.show(), 1), u"Redadar Document 1.0");
}

TEST_F(HeadEditor, CancelHidesAndKeepsTheEditsForTheNextShowing)
{
    readDocument();
    Form2* form = slot.show();
    retype(box(form, 2), u"edited"_s);
    click(form, "Command2");  // Cancel

    // Cancel differs from the close box here: the form is hidden but stays in the slot.
    EXPECT_TRUE(slot.isLoaded());
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(store.htitle, u"題名");

    // A new document in between: the boxes still hold the older texts.
    sinki(store);
    // The same pointer comes back, and showing a form that is already loaded does not fill its
    // boxes again.
    EXPECT_EQ(slot.show(), form);
    EXPECT_EQ(text(form, 2), u"edited");
    EXPECT_EQ(text(form, 3), u"著者");

    // OK then stores those texts as the new document's head.
    click(form, "Command1");
    EXPECT_EQ(store.htitle, u"edited");
    EXPECT_EQ(store.hwrote, u"著者");
    // The new document has no body, and storing a head leaves that slot at 0.
    EXPECT_EQ(store.doclen[8], 0);
}

TEST_F(HeadEditor, CloseBoxDiscardsTheEdits)
{
    readDocument();
    Form2* form = slot.show();
    const std::u16string before = store.doctext;
    retype(box(form, 2), u"edited"_s);
    // True means that the close was accepted rather than refused.
    EXPECT_TRUE(form->close());

    EXPECT_EQ(store.doctext, before);
    EXPECT_FALSE(slot.isLoaded());
    EXPECT_EQ(store.htitle, u"題名");
    // This show builds a new form, which reads the title from the untouched store.
    EXPECT_EQ(text(slot.show(), 2), u"題名");
}

TEST_F(HeadEditor, OkAppliesToTheDocumentInMemoryAtTheClick)
{
    // Shown while the store is still empty, so every box starts out empty.
    Form2* form = slot.show();
    retype(box(form, 2), u"mine"_s);
    // Another document comes in while the dialog is open.
    readDocument();
    // The lengths must agree with the text: slot 1 covers the 10 characters of "old header" and
    // slot 2 the 3 of "XYZ".
    store.doctext = u"old headerXYZ";
    store.doclen[1] = 10;
    store.doclen[2] = 3;
    click(form, "Command1");
    EXPECT_EQ(store.htitle, u"mine");
    EXPECT_EQ(store.hwrote, u"");  // the boxes were filled before the open
}

TEST_F(HeadEditor, TypingRefusesAngleBracketsAndWhatShiftJisCannotHold)
{
    Form2* form = slot.show();
    QLineEdit* title = box(form, 2);
    title->setFocus();
    // The refused characters vanish one by one; the letters around them still go in.
    QTest::keyClicks(title, u"a<b>c"_s);
    EXPECT_EQ(title->text(), u"abc"_s);
    typeText(title, QStringLiteral("漢€字"));  // the euro sign is not in code page 932
    EXPECT_EQ(title->text(), QStringLiteral("abc漢字"));
    // Home and Right put the cursor after the a, at 1. The two refused characters must not move
    // it, so the hyphen lands at 1 and leaves the cursor at 2.
    QTest::keyClick(title, Qt::Key_Home);
    QTest::keyClick(title, Qt::Key_Right);
    typeText(title, QString(QChar(0xDC80)));  // an escape of an undecodable byte
    QTest::keyClicks(title, u"<"_s);
    QTest::keyClicks(title, u"-"_s);
    EXPECT_EQ(title->text(), QStringLiteral("a-bc漢字"));
    EXPECT_EQ(title->cursorPosition(), 2);

    // A refused key typed over a selection leaves the selection's text in place.
    title->selectAll();
    QTest::keyClicks(title, u">"_s);
    EXPECT_EQ(title->text(), QStringLiteral("a-bc漢字"));
}

TEST_F(HeadEditor, PasteDropsTheCharactersThatCannotBeSaved)
{
    Form2* form = slot.show();
    QLineEdit* author = box(form, 3);
    author->setFocus();
    QTest::keyClicks(author, u"[]"_s);
    // Back between the brackets, so that the paste is seen to go in at the cursor and not at the
    // end.
    QTest::keyClick(author, Qt::Key_Left);
    // The bracket, the line break, the euro, the lone surrogate and the surrogate pair drop out.
    // Four characters, xyzw, go in at position 1, which puts the cursor at 5.
    paste(author, QStringLiteral("x<y\r\nz€w") + QChar(0xDCFF) + QChar(0xD83D) + QChar(0xDE00));
    EXPECT_EQ(author->text(), u"[xyzw]"_s);
    EXPECT_EQ(author->cursorPosition(), 5);  // right after the pasted text

    paste(author, u"<>"_s);  // nothing of it fits: no change at all
    EXPECT_EQ(author->text(), u"[xyzw]"_s);
}

TEST_F(HeadEditor, EscapesFromAReadFileSurviveEditingAndOk)
{
    readDocument();
    // The literal is split because B is a hex digit and would otherwise be read as part of the
    // escape.
    store.htitle = u"A\xDC81"
                   u"B";
    // Typing would refuse these brackets, but text that comes from the store is shown and stored
    // again as it is.
    store.hwrote = u"<odd>";
    Form2* form = slot.show();
    QLineEdit* title = box(form, 2);
    EXPECT_EQ(text(form, 2), store.htitle);
    EXPECT_EQ(text(form, 3), u"<odd>");
    title->setFocus();
    QTest::keyClick(title, Qt::Key_End);
    QTest::keyClicks(title, u"C"_s);
    QTest::keyClick(title, Qt::Key_Home);
    QTest::keyClick(title, Qt::Key_Delete);
    click(form, "Command1");
    // A, the escape and B gain a C at the end and lose the A at the front; the escape comes
    // through both edits.
    EXPECT_EQ(store.htitle,
              u"\xDC81"
              u"BC");
    EXPECT_EQ(store.hwrote, u"<odd>");
}

TEST_F(HeadEditor, EachBoxTakesNoMoreThanItsHeadSegmentCanHold)
{
    Form2* form = slot.show();
    // Title, author, pages, items, date: each segment may reach 32767 characters.
    const int limits[] = {0, 0, 32759, 32760, 32757, 32757, 32760};
    // Longer than every limit, and made of a digit other than the 8 typed later, so an 8 that
    // pushed out another character would be noticed.
    const QString tooLong(40000, QLatin1Char('7'));
    for (int n = 2; n <= 6; ++n) {
        QLineEdit* edit = box(form, n);
        // limits is indexed by box number, with fillers at 0 and 1. Each is 32767 less the
        // segment's fixed characters: title="" takes 8, leaving 32759, and HMpages="" takes 10,
        // leaving 32757.
        EXPECT_EQ(edit->maxLength(), limits[n]) << n;
        edit->setFocus();
        paste(edit, tooLong);
        EXPECT_EQ(edit->text().size(), limits[n]) << n;
        QTest::keyClicks(edit, u"8"_s);
        EXPECT_EQ(edit->text().size(), limits[n]) << n;
        EXPECT_FALSE(edit->text().contains(u'8')) << n;
    }
    click(form, "Command1");
    EXPECT_FALSE(slot.isLoaded());
    EXPECT_EQ(store.htitle.size(), 32759u);
    // Box n fills slot n + 1, so boxes 2 to 6 fill slots 3 to 7, each exactly to the brim.
    for (int k = 3; k <= 7; ++k)
        EXPECT_EQ(store.doclen[k], 32767) << "slot " << k;
}

}  // namespace
