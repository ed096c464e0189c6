// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Redadar Doravi developers
#include "app/textboxaccessible.h"

#include <QAccessibleWidget>
#include <QFontMetrics>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextEdit>
#include <QTextLayout>

#include <algorithm>

#include "app/textunits.h"

namespace redadar::app {

namespace {

// What the interface needs of a box, whatever kind of widget holds the text.
class TextBoxAccessible : public QAccessibleWidget,
                          public QAccessibleTextInterface,
                          public QAccessibleEditableTextInterface {
public:
    // The role is EditableText even for a read-only box; state() tells the two apart.
    explicit TextBoxAccessible(QWidget* box)
        : QAccessibleWidget(box, QAccessible::EditableText)
    {}

    void* interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::TextInterface)
            return static_cast<QAccessibleTextInterface*>(this);
        // Asked at every query, so the answer follows a box that changes between read-only and
        // writable. A caller that kept an earlier pointer is still stopped by the check in
        // replaceText().
        if (type == QAccessible::EditableTextInterface)
            return readOnly() ? nullptr : static_cast<QAccessibleEditableTextInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        s.readOnly = readOnly();
        s.editable = !readOnly();
        s.multiLine = multiLine();
        s.selectableText = true;
        return s;
    }

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Value)
            return content();
        return QAccessibleWidget::text(t);
    }
    void setText(QAccessible::Text t, const QString& text) override
    {
        if (t != QAccessible::Value) {
            QAccessibleWidget::setText(t, text);
            return;
        }
        // The new value goes in as a replacement of the whole text, by the same path as the
        // editing calls below.
        if (!readOnly())
            replace(0, characterCount(), text);
    }

    // Reading.
    QString text(int startOffset, int endOffset) const override
    {
        const QString all = content();
        startOffset = std::clamp(startOffset, 0, int(all.size()));
        // The start is clamped first and then serves as the lower limit of the end, so the length
        // is never negative. In a text of 5 characters, (-1, 99) gives 0 to 5, and (3, 1) gives
        // the empty range at 3.
        endOffset = std::clamp(endOffset, startOffset, int(all.size()));
        return all.mid(startOffset, endOffset - startOffset);
    }
    int characterCount() const override { return int(content().size()); }
    QString textBeforeOffset(int offset, QAccessible::TextBoundaryType kind, int* startOffset,
                             int* endOffset) const override
    {
        const QString all = content();
        return TextUnits(all, lines()).textBefore(resolve(offset), kind, startOffset, endOffset);
    }
    QString textAtOffset(int offset, QAccessible::TextBoundaryType kind, int* startOffset,
                         int* endOffset) const override
    {
        const QString all = content();
        return TextUnits(all, lines()).textAt(resolve(offset), kind, startOffset, endOffset);
    }
    QString textAfterOffset(int offset, QAccessible::TextBoundaryType kind, int* startOffset,
                            int* endOffset) const override
    {
        const QString all = content();
        return TextUnits(all, lines()).textAfter(resolve(offset), kind, startOffset, endOffset);
    }
    // The whole text is reported as a single run without attributes, whichever offset is asked
    // for.
    QString attributes(int, int* startOffset, int* endOffset) const override
    {
        *startOffset = 0;
        *endOffset = characterCount();
        return QString();
    }

    // The caret and the selection.
    int cursorPosition() const override { return cursor(); }
    void setCursorPosition(int position) override
    {
        // A position outside the text goes to the nearer end, as a text cursor would refuse it.
        setCursor(std::clamp(position, 0, characterCount()));
    }
    int selectionCount() const override
    {
        const TextSpan s = selected();
        // A box has at most one selection; an empty span is just the caret.
        return s.start < s.end ? 1 : 0;
    }
    void selection(int index, int* startOffset, int* endOffset) const override
    {
        const TextSpan s = selected();
        if (index == 0 && s.start < s.end) {
            *startOffset = s.start;
            *endOffset = s.end;
        } else {
            *startOffset = *endOffset = 0;
        }
    }
    void addSelection(int startOffset, int endOffset) override
    {
        // There is room for one selection only, so adding one replaces the current one.
        setSelection(0, startOffset, endOffset);
    }
    void removeSelection(int index) override
    {
        if (index == 0)
            setCursor(cursor());
    }
    void setSelection(int index, int startOffset, int endOffset) override
    {
        if (index != 0)
            return;
        const int size = characterCount();
        // The ends are clamped but not put in order: the first is the anchor and the second is
        // where the caret goes, so a selection made backwards keeps its direction.
        select(std::clamp(startOffset, 0, size), std::clamp(endOffset, 0, size));
    }
    void scrollToSubstring(int, int) override {}

    // Editing, offered only while the box is writable.
    void deleteText(int startOffset, int endOffset) override
    {
        replaceText(startOffset, endOffset, QString());
    }
    void insertText(int offset, const QString& text) override { replaceText(offset, offset, text); }
    void replaceText(int startOffset, int endOffset, const QString& text) override
    {
        // Deleting and inserting both come through here, as a replacement by nothing and a
        // replacement of an empty range, so this one check covers all three.
        if (readOnly())
            return;
        const int size = characterCount();
        startOffset = std::clamp(startOffset, 0, size);
        endOffset = std::clamp(endOffset, startOffset, size);
        replace(startOffset, endOffset, text);
    }

protected:
    virtual QString content() const = 0;
    virtual bool readOnly() const = 0;
    virtual bool multiLine() const = 0;
    virtual int cursor() const = 0;
    virtual void setCursor(int position) = 0;
    virtual TextSpan selected() const = 0;
    virtual void select(int anchor, int position) = 0;
    // The text changed as the box changes it for a paste, so its own checks hold.
    virtual void replace(int start, int end, const QString& text) = 0;
    // An empty finder makes TextUnits take the text between line feeds as a line, which suits a
    // box with a single line.
    virtual LineFinder lines() const { return {}; }

private:
    // Offset -2 stands for the caret.
    int resolve(int offset) const { return offset == -2 ? cursor() : offset; }
};

class LineEditAccessible : public TextBoxAccessible {
public:
    explicit LineEditAccessible(QLineEdit* box)
        : TextBoxAccessible(box)
    {}

    QRect characterRect(int offset) const override
    {
        const QString all = content();
        // The position after the last character is valid for a caret but has no character, hence
        // no rectangle.
        if (offset < 0 || offset >= all.size())
            return QRect();
        // The box tells where its caret stands; other characters lie their advance
        // away from it on the one line.
        const QRect caret = box()->inputMethodQuery(Qt::ImCursorRectangle).toRect();
        const QFontMetrics metrics(box()->font());
        const int here = box()->cursorPosition();
        // The caret's centre marks the gap before the character at here. With the caret at 2, its
        // centre at x = 50 and advances of 8, character 2 starts at 50 and character 0 at 50 - 16
        // = 34. Measuring from the caret also takes in any scrolling of the text.
        const int x = caret.center().x()
                      + (offset >= here ? metrics.horizontalAdvance(all.mid(here, offset - here))
                                        : -metrics.horizontalAdvance(all.mid(offset, here - offset)));
        const QRect local(x, caret.top(), metrics.horizontalAdvance(all.mid(offset, 1)),
                          caret.height());
        return QRect(box()->mapToGlobal(local.topLeft()), local.size());
    }
    int offsetAtPoint(const QPoint& point) const override
    {
        const QPoint local = box()->mapFromGlobal(point);
        if (!box()->rect().contains(local))
            return -1;
        // The result may equal the character count, for a point past the last character. The cap
        // matters when content() is shorter than the box's text: with NoEcho it is empty, and the
        // answer is 0.
        return std::min(box()->cursorPositionAt(local), characterCount());
    }

protected:
    QString content() const override
    {
        // In the other echo modes only what the box displays is given out, so a hidden password is
        // read as its mask characters.
        return box()->echoMode() == QLineEdit::Normal ? box()->text() : box()->displayText();
    }
    bool readOnly() const override { return box()->isReadOnly(); }
    bool multiLine() const override { return false; }
    int cursor() const override { return box()->cursorPosition(); }
    void setCursor(int position) override { box()->setCursorPosition(position); }
    TextSpan selected() const override
    {
        // Without a selection QLineEdit reports a start of -1, so the caret's position is given as
        // an empty span instead.
        if (!box()->hasSelectedText())
            return {cursor(), cursor()};
        return {box()->selectionStart(), box()->selectionEnd()};
    }
    void select(int anchor, int position) override
    {
        // QLineEdit takes a length, which may be negative: anchor 5 and position 2 give -3, and
        // the caret ends at 2.
        box()->setSelection(anchor, position - anchor);
    }
    void replace(int start, int end, const QString& text) override
    {
        if (start == end)
            box()->setCursorPosition(start);
        else
            box()->setSelection(start, end - start);
        // insert() replaces the selection just made and applies the box's validator and length
        // limit. An empty text thus deletes the range. The user's earlier selection and caret
        // position are not restored.
        box()->insert(text);
    }

private:
    QLineEdit* box() const { return static_cast<QLineEdit*>(widget()); }
};

// QPlainTextEdit and QTextEdit have the same text-cursor API but no common base.
template <class Box>
class DocumentBoxAccessible : public TextBoxAccessible {
public:
    explicit DocumentBoxAccessible(Box* box)
        : TextBoxAccessible(box)
    {}

    QRect characterRect(int offset) const override
    {
        if (offset < 0 || offset >= characterCount())
            return QRect();
        // A cursor of its own measures the place, so the user's caret does not move.
        QTextCursor at(box()->document());
        at.setPosition(offset);
        const QRect caret = box()->cursorRect(at);
        const QFontMetrics metrics(box()->font());
        const QChar c = box()->document()->characterAt(offset);
        // A paragraph separator or other unprintable character has no useful advance; a width of 1
        // keeps its rectangle from being empty.
        const int width = c.isPrint() ? metrics.horizontalAdvance(c) : 1;
        const QRect local(caret.center().x(), caret.top(), width, caret.height());
        return QRect(box()->viewport()->mapToGlobal(local.topLeft()), local.size());
    }
    int offsetAtPoint(const QPoint& point) const override
    {
        const QPoint local = box()->viewport()->mapFromGlobal(point);
        // The viewport leaves out the frame and scroll bars, so a point on those hits no text.
        if (!box()->viewport()->rect().contains(local))
            return -1;
        return box()->cursorForPosition(local).position();
    }

protected:
    // Each paragraph separator becomes one line feed, so an offset in this string is also a
    // position in the document, which the cursor calls here rely on.
    QString content() const override { return box()->document()->toPlainText(); }
    bool readOnly() const override { return box()->isReadOnly(); }
    bool multiLine() const override { return true; }
    int cursor() const override { return box()->textCursor().position(); }
    void setCursor(int position) override
    {
        QTextCursor c = box()->textCursor();
        c.setPosition(position);
        // textCursor() returns a copy, so the change takes effect only when it is set back.
        box()->setTextCursor(c);
    }
    TextSpan selected() const override
    {
        const QTextCursor c = box()->textCursor();
        // With nothing selected both ends equal the caret's position, so no separate case is
        // needed.
        return {c.selectionStart(), c.selectionEnd()};
    }
    void select(int anchor, int position) override
    {
        QTextCursor c = box()->textCursor();
        // The anchor has to be set first: a plain setPosition() moves both ends, and the second
        // call then moves only the caret.
        c.setPosition(anchor);
        c.setPosition(position, QTextCursor::KeepAnchor);
        box()->setTextCursor(c);
    }
    void replace(int start, int end, const QString& text) override
    {
        // Edits through a separate cursor on the document, so the box's own caret and selection
        // are not set to the edited range. insertText() first removes what is selected, so an
        // empty text deletes it.
        QTextCursor c(box()->document());
        c.setPosition(start);
        c.setPosition(end, QTextCursor::KeepAnchor);
        c.insertText(text);
    }
    // The lines the box shows, where its layout has placed the paragraph.
    LineFinder lines() const override
    {
        // The finder holds a guarded pointer, so a call after the box is gone gives an empty span.
        const QPointer<Box> box(this->box());
        return [box](int offset) -> TextSpan {
            if (!box)
                return {};
            const QTextBlock block = box->document()->findBlock(offset);
            const QTextLayout* layout = block.isValid() ? block.layout() : nullptr;
            // A paragraph not yet laid out has no lines; the empty span makes TextUnits fall back
            // to line feeds.
            if (!layout || layout->lineCount() == 0)
                return {};
            // The layout counts from the start of its paragraph, the finder from the start of the
            // document, so the block's position is subtracted here and added back below.
            const QTextLine line = layout->lineForTextPosition(offset - block.position());
            if (!line.isValid())
                return {};
            const int start = block.position() + line.textStart();
            int end = start + line.textLength();
            if (line.lineNumber() == layout->lineCount() - 1 && block.next().isValid())
                ++end;  // the paragraph's separator
            return {start, end};
        };
    }

private:
    // The cast holds because the constructor takes nothing but a Box.
    Box* box() const { return static_cast<Box*>(widget()); }
};

}  // namespace

QAccessibleInterface* textBoxAccessible(const QString&, QObject* object)
{
    // The casts also accept subclasses, and none of the three classes derives from another, so
    // their order does not matter. For other objects the null answer leaves the choice to Qt's
    // other factories.
    if (auto* line = qobject_cast<QLineEdit*>(object))
        return new LineEditAccessible(line);
    if (auto* plain = qobject_cast<QPlainTextEdit*>(object))
        return new DocumentBoxAccessible<QPlainTextEdit>(plain);
    if (auto* rich = qobject_cast<QTextEdit*>(object))
        return new DocumentBoxAccessible<QTextEdit>(rich);
    return nullptr;
}

}  // namespace redadar::app
