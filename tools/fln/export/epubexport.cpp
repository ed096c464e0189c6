// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Redadar Doravi developers
//
// The container: mimetype (first and stored), META-INF/container.xml, then under EPUB/
// the package document, the navigation document, one style sheet, the index as
// index.xhtml, page N as page-N.xhtml and the pictures as images/picture-K.png. The spine
// is the index followed by the pages in order; every element the page draws is a block
// of its own: a paragraph for a text element, a division holding an image for a picture.
#include "epubexport.h"

#include <QFileInfo>

#include <string>

#include "bookpages.h"
#include "document/fileformat.h"
#include "document/qtext.h"
#include "documents.h"
#include "headmetadata.h"
#include "picturefiles.h"
#include "stylesheet.h"
#include "xmltext.h"
#include "zipwriter.h"

namespace fln::epub {

namespace {

const QString kXhtml = QStringLiteral("application/xhtml+xml");

QString pageLabel(std::int32_t n)
{
    return n == 0 ? QStringLiteral("index") : QStringLiteral("page %1").arg(n);
}

// The page's name as the window's status line shows it: 目次, or "- 3 -".
QString pageTitle(std::int32_t n)
{
    return n == 0 ? QStringLiteral("目次") : QStringLiteral("- %1 -").arg(n);
}

QString pageFile(std::int32_t n)
{
    return n == 0 ? QStringLiteral("index.xhtml") : QStringLiteral("page-%1.xhtml").arg(n);
}

void noteReplaced(std::vector<Warning>& warnings, const QString& where, const Replaced& r)
{
    if (r.undecodable > 0)
        warnings.push_back({where,
                            QStringLiteral("bytes that are not Shift-JIS, shown as U+FFFD: %1")
                                .arg(r.undecodable)});
    if (r.control > 0)
        warnings.push_back(
            {where,
             QStringLiteral("control characters XML does not allow, shown as U+FFFD: %1")
                 .arg(r.control)});
}

class Exporter {
public:
    Exporter(redadar::docstore& store, const BookSource& source)
        : store_(store)
        , source_(source)
        , pictures_(redadar::toQString(store.docdir))
    {}

    ExportOutcome run(const QString& out)
    {
        Replaced head;
        const QString title = bookTitle(head);
        const Metadata meta = metadata(title, head);
        noteReplaced(outcome_.warnings, "head", head);

        const BookPages pages = numberedPages(store_);
        for (const auto& [first, last] : pages.unmarked)
            warn("head",
                 first == last ? QStringLiteral("page %1 has no markers and is left out").arg(first)
                               : QStringLiteral("pages %1 to %2 have no markers and are left out")
                                     .arg(first)
                                     .arg(last));
        std::vector<NavEntry> nav;
        std::vector<std::int32_t> numbers = {0};
        numbers.insert(numbers.end(), pages.numbers.begin(), pages.numbers.end());
        for (const std::int32_t n : numbers) {
            documents_.push_back({pageFile(n), page(n)});
            nav.push_back({pageTitle(n), pageFile(n)});
        }

        const std::vector<ManifestItem> items = manifest();
        std::vector<std::pair<QString, QString>> files = {
            {"META-INF/container.xml", containerDocument("EPUB/package.opf")},
            {"EPUB/package.opf", packageDocument(meta, items)},
            {"EPUB/nav.xhtml", navDocument(title, nav)},
            {"EPUB/book.css", styles_.css()},
        };

        ZipWriter zip(out, source_.modified.toSecsSinceEpoch());
        bool written = zip.add("mimetype", "application/epub+zip", true);
        for (const auto& [name, text] : files)
            written = written && zip.add(name, text.toUtf8());
        for (const auto& [name, text] : documents_)
            written = written && zip.add("EPUB/" + name, text.toUtf8());
        for (const PictureFiles::Picture& picture : pictures_.pictures())
            written = written && zip.add("EPUB/" + picture.href, picture.png);
        written = written && zip.finish();
        if (!written) {
            outcome_.reason = zip.error();
            return outcome_;
        }
        outcome_.ok = true;
        outcome_.documents = int(documents_.size());
        outcome_.pictures = int(pictures_.pictures().size());
        return outcome_;
    }

private:
    redadar::docstore& store_;
    const BookSource& source_;
    PictureFiles pictures_;
    StyleSheet styles_;
    std::vector<std::pair<QString, QString>> documents_;  // file name, text
    ExportOutcome outcome_;

    void warn(const QString& where, const QString& what)
    {
        outcome_.warnings.push_back({where, what});
    }

    QString page(std::int32_t n)
    {
        const PageContent content = pageContent(store_, n);
        const QString where = pageLabel(n);
        Replaced replaced;
        QString body;
        for (const Block& block : content.blocks) {
            if (block.kind == Block::Kind::Text) {
                const QString classes = styles_.classesOf(block);
                // An element with nothing to print still takes its line on the page.
                const QString text = xmlText(block.text, replaced);
                body += (classes.isEmpty() ? QString("<p>") : "<p class=\"" + classes + "\">")
                    + (text.isEmpty() ? "<br/>" : text) + "</p>\n";
            } else if (block.width > 0 && block.height > 0) {  // no area: nothing shows
                body += picture(block, where);
            }
        }
        if (content.unshownCharacters > 0)
            warn(where,
                 QStringLiteral("text of font elements whose size gives no line, left out as "
                                "the page shows none: %1 characters")
                     .arg(content.unshownCharacters));
        noteReplaced(outcome_.warnings, where, replaced);
        return xhtmlDocument(pageTitle(n), body);
    }

    QString picture(const Block& block, const QString& where)
    {
        const PictureFiles::Answer answer = pictures_.cut(block.name, block.width, block.height);
        Replaced ignored;
        if (answer.verdict == PictureFiles::Verdict::Missing) {
            warn(where,
                 "picture not found: " + redadar::toQString(withoutEscapes(block.name, ignored)));
            return {};
        }
        if (answer.verdict == PictureFiles::Verdict::Unreadable) {
            warn(where,
                 "picture cannot be read: "
                     + redadar::toQString(withoutEscapes(block.name, ignored)));
            return {};
        }
        const QString classes = styles_.classesOf(block);
        return "<div class=\"picture" + (classes.isEmpty() ? QString() : " " + classes)
            + "\"><img src=\"" + answer.picture->href + "\" width=\""
            + QString::number(answer.picture->width) + "\" height=\""
            + QString::number(answer.picture->height) + "\" alt=\"\"/></div>\n";
    }

    QString bookTitle(Replaced& head)
    {
        if (!redadar::toQString(store_.htitle).trimmed().isEmpty())
            return xmlText(store_.htitle, head);
        // The package needs a title: the file's name stands in, without its extension.
        const QFileInfo file(source_.fileName);
        const QString name =
            file.completeBaseName().isEmpty() ? file.fileName() : file.completeBaseName();
        Replaced ignored;
        return xmlText(name.toStdU16String(), ignored);
    }

    Metadata metadata(const QString& title, Replaced& head)
    {
        std::string bytes;
        redadar::encodeBook(store_, bytes);
        Metadata m;
        m.identifier = bookIdentifier(QByteArray::fromStdString(bytes));
        m.title = title;
        m.creator = xmlText(store_.hwrote, head);
        if (const auto date = calendarDate(store_.hdate))
            m.date = *date;
        else if (!redadar::toQString(store_.hdate).trimmed().isEmpty())
            warn("head", "the date is no calendar date and is left out of the metadata");
        m.modified = source_.modified;
        m.generator = QStringLiteral("Redadar Doravi fln " FLN_VERSION);
        return m;
    }

    std::vector<ManifestItem> manifest() const
    {
        std::vector<ManifestItem> items = {
            {"nav", "nav.xhtml", kXhtml, "nav", false},
            {"css", "book.css", "text/css", {}, false},
        };
        for (const auto& [name, text] : documents_)
            items.push_back({QString(name).chopped(6), name, kXhtml, {}, true});
        int k = 0;
        for (const PictureFiles::Picture& picture : pictures_.pictures())
            items.push_back(
                {QStringLiteral("picture-%1").arg(++k), picture.href, "image/png", {}, false});
        return items;
    }
};

}  // namespace

ExportOutcome exportEpub(redadar::docstore& store, const BookSource& source, const QString& out)
{
    return Exporter(store, source).run(out);
}

}  // namespace fln::epub
