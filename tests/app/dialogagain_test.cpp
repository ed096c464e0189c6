// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Redadar Doravi developers
#include <QAbstractItemView>
#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QHeaderView>
#include <QLineEdit>
#include <QScrollBar>
#include <QSplitter>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QTreeView>

#include <gtest/gtest.h>

#include <functional>

#include "app/bookfiledialog.h"
#include "app/commondialog.h"
#include "app/nosettings.h"
#include "windowtest.h"

using namespace Qt::Literals::StringLiterals;

namespace redadar::test {
namespace {

using app::BookFileDialog;
using app::CommonDialog;

// Shows a file dialog through CommonDialog, changes it as a person would, cancels, and shows it
// again to compare it with a newly built BookFileDialog. The answerer callback is where the test
// acts on the dialog while it is on show. Each appearance is reduced to a list of text lines, so
// one comparison covers every property read. The order matters: the first showing leaves its
// change behind, the reference dialog is then built and recorded, and the second showing is
// measured last.
template <class W>
W* part(QFileDialog& dialog, const char* name)
{
    return child<W>(&dialog, name);
}

QTreeView* details(QFileDialog& dialog)
{
    return part<QTreeView>(dialog, "treeView");
}

// Shows the dialog and waits until its folder is listed.
void showListed(QFileDialog& dialog, int entries)
{
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    QAbstractItemView* list = details(dialog);
    // The file model loads in the background, so rows are counted under the current root until
    // enough are there. The details view is asked even when the list view is the one on show.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return list->model()->rowCount(list->rootIndex()) >= entries; }, 5000));
}

// What a person sees of a shown dialog, one line each.
QStringList looks(QFileDialog& dialog)
{
    QStringList seen;
    // Each line names its property, so a failed comparison shows what differs, for example
    // "place=150,130" against "place=100,100".
    auto add = [&](const char* what, const QString& value) {
        seen << QString::fromLatin1(what) + QLatin1Char('=') + value;
    };
    // Taking qint64 lets enums, flags and booleans pass through the same helper; an enabled button
    // reads as 1.
    auto number = [](qint64 n) { return QString::number(n); };
    add("title", dialog.windowTitle());
    add("directory", dialog.directory().absolutePath());
    add("name", part<QLineEdit>(dialog, "fileNameEdit")->text());
    add("selected", dialog.selectedFiles().join(u','));
    add("history", dialog.history().join(u','));
    add("view", number(dialog.viewMode()));
    add("filter", number(dialog.filter().toInt()));
    add("back", number(part<QToolButton>(dialog, "backButton")->isEnabled()));
    add("forward", number(part<QToolButton>(dialog, "forwardButton")->isEnabled()));
    add("size", number(dialog.width()) + u'x' + number(dialog.height()));
    add("place", number(dialog.x()) + u',' + number(dialog.y()));
    QStringList splits;
    for (int size : part<QSplitter>(dialog, "splitter")->sizes())
        splits << number(size);
    add("splitter", splits.join(u','));
    const QHeaderView* header = details(dialog)->header();
    // Column and order are joined, so sorting by column 1 in descending order reads "sorted=1 1".
    add("sorted",
        number(header->sortIndicatorSection()) + u' ' + number(header->sortIndicatorOrder()));
    QStringList columns;
    // A hidden column keeps its position as "-", so the widths after it still line up, as in
    // "200,60,-,120".
    for (int i = 0; i < header->count(); ++i)
        columns << (header->isSectionHidden(i) ? QStringLiteral("-")
                                               : number(header->sectionSize(i)));
    add("columns", columns.join(u','));
    add("scrolled", number(details(dialog)->verticalScrollBar()->value()));
    const QAbstractItemView* list = part<QAbstractItemView>(dialog, "listView");
    // selectedRows() counts only rows selected across all their columns, which is why the change
    // that picks a book selects with the Rows flag.
    add("chosen in list", number(list->selectionModel()->selectedRows().size()));
    add("chosen in details", number(details(dialog)->selectionModel()->selectedRows().size()));
    return seen;
}

// A dialog used once and changed by a person, then shown again: it must look as a dialog
// built new at that moment does, whether or not the same one is shown again.
TEST(FileDialogAgain, LooksAsANewOneWhateverAPersonChangedInIt)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    QDir(folder.path()).mkdir(QStringLiteral("chapter"));
    constexpr int kBooks = 60;  // more than the list shows at once
    // The names run from book00.fln to book59.fln and the sizes from 0 to 590 bytes. As every size
    // differs, sorting by size has one definite order, the reverse of the name order when largest
    // comes first.
    for (int i = 0; i < kBooks; ++i)
        writeBytes(folder.filePath(QStringLiteral("book%1.fln").arg(i, 2, 10, QLatin1Char('0'))),
                   QByteArray(i * 10, 'x'));
    app::keepNoSettings();
    // Every showing and the reference dialog get this one window as parent, so their places and
    // sizes are compared on equal terms.
    QWidget main;
    main.setGeometry(100, 100, 700, 500);
    main.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&main));

    struct Change {
        const char* what;
        std::function<void(QFileDialog&)> make;
        // Whether the second showing must use the same dialog object as the first. Only the change
        // of folder expects another one; the look has to match in either case.
        bool sameDialogAgain;
    };
    const Change changes[] = {
        {"types a name",
         [](QFileDialog& d) { part<QLineEdit>(d, "fileNameEdit")->setText(u"draft"_s); }, true},
        {"shows hidden files",
         [](QFileDialog& d) { part<QAction>(d, "qt_show_hidden_action")->trigger(); }, true},
        {"switches to the list",
         [](QFileDialog& d) { part<QToolButton>(d, "listModeButton")->click(); }, true},
        {"sorts by size, largest first",
         [](QFileDialog& d) {
             // Column 1 of the file model is the size and column 0 the name, so this alters both
             // the "sorted" and the "columns" lines.
             QHeaderView* header = details(d)->header();
             header->setSortIndicator(1, Qt::DescendingOrder);
             header->resizeSection(0, 40);
         },
         true},
        {"resizes and moves the window",
         [](QFileDialog& d) {
             // The offsets are relative, so the geometry changes whatever size and place the
             // dialog opened with.
             d.resize(d.width() + 120, d.height() + 90);
             d.move(d.x() + 50, d.y() + 30);
         },
         true},
        {"drags the side bar wider",
         [](QFileDialog& d) {
             QSplitter* splitter = part<QSplitter>(d, "splitter");
             QList<int> sizes = splitter->sizes();
             // What one pane gains the other loses; the total stays the same, so the splitter has
             // no need to rescale the sizes.
             sizes[0] += 60;
             sizes[1] -= 60;
             splitter->setSizes(sizes);
         },
         true},
        {"scrolls and picks a book in the list",
         [](QFileDialog& d) {
             QTreeView* view = details(d);
             view->verticalScrollBar()->setValue(view->verticalScrollBar()->maximum());
             view->selectionModel()->select(view->model()->index(kBooks - 1, 0, view->rootIndex()),
                                            QItemSelectionModel::ClearAndSelect
                                                | QItemSelectionModel::Rows);
         },
         true},
        {"goes into a folder",
         [&](QFileDialog& d) { d.setDirectory(folder.filePath(QStringLiteral("chapter"))); },
         false},
    };
    for (const Change& change : changes) {
        SCOPED_TRACE(change.what);
        for (CommonDialog::Mode mode : {CommonDialog::Mode::Open, CommonDialog::Mode::Save}) {
            CommonDialog control;
            // Both showings are cancelled, so this name stays in place and all three dialogs of a
            // pass start from the same file.
            control.FileName = folder.filePath(QStringLiteral("book00.fln"));
            // A new dialog starts in the last folder shown; here that is the book's, so it
            // cannot go back to the folder of an earlier one.
            QFileDialog().setDirectory(folder.path());
            // Kept for its address alone, to tell later whether the same object came back.
            QFileDialog* first = nullptr;
            QString leftIn;
            control.setAnswerer([&](QFileDialog& dialog) -> std::optional<QString> {
                first = &dialog;
                // The change must wait for the listing: before it, there is no row 59 to pick and
                // nothing to scroll.
                showListed(dialog, kBooks);
                change.make(dialog);
                // A short turn of the event loop lets layout and window events caused by the
                // change take effect before the dialog closes.
                QTest::qWait(20);
                // Read after the change, so it is the chapter folder in the last case and the book
                // folder in the others.
                leftIn = dialog.directory().absolutePath();
                return std::nullopt;
            });
            mode == CommonDialog::Mode::Open ? control.showOpen(&main) : control.showSave(&main);

            QStringList expected;
            {
                // The inner block destroys the reference dialog before the control shows its own
                // again.
                BookFileDialog fresh(&main);
                control.configure(fresh, mode);
                showListed(fresh, kBooks);
                // Recorded before the folder is set below, so that step cannot alter the expected
                // lines.
                expected = looks(fresh);
                // A new dialog starts where the last one was left; this one was not.
                fresh.setDirectory(leftIn);
            }
            QStringList seen;
            bool same = false;
            control.setAnswerer([&](QFileDialog& dialog) -> std::optional<QString> {
                same = &dialog == first;
                // The books must be listed again here even after the visit to the chapter folder,
                // which is empty; a dialog still in that folder would fail this wait.
                showListed(dialog, kBooks);
                seen = looks(dialog);
                return std::nullopt;
            });
            mode == CommonDialog::Mode::Open ? control.showOpen(&main) : control.showSave(&main);
            EXPECT_EQ(seen, expected);
            EXPECT_EQ(same, change.sameDialogAgain);
        }
    }
}

}  // namespace
}  // namespace redadar::test
