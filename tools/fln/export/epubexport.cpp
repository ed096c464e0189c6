// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Redadar Doravi developers
//
// The container: mimetype (first and stored), META-INF/container.xml, then under EPUB/
// the package document, the navigation document, the navigation control file for older
// readers, one style sheet, the index as index.xhtml, page N as page-N.xhtml, the cover
// as images/cover.png and the pictures as images/picture-K.png. The spine is the index
// followed by the pages in order; every element the page draws is a block of its own: a
// paragraph for a text element, a division holding an image for a picture.
#include "epubexport.h"

#include <QFileInfo>

#include <string>

#include "bookpages.h"
#include "cover.h"
#include "document/qtext.h"
#include "document/workers.h"
#include "documents.h"
#include "headmetadata.h"
#include "picturefiles.h"
#include "xmltext.h"
#include "zipwriter.h"

namespace fln::epub {

namespace {

const QString kXhtml = QStringLiteral("application/xhtml+xml");
// Characters of the book worth a thread of their own when its pages are laid out.
constexpr std::size_t kCharactersEach = std::size_t(1) << 20;
const QString kCoverHref = QStringLiteral("images/cover.png");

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

QString colourText(std::uint32_t rgb)
{
    return QStringLiteral("#") + QString::number(rgb, 16).toUpper().rightJustified(6, u'0');
}

void noteReplaced(std::vector<Warning>& warnings, const QString& where, const Replaced& r)
{
    for (Warning& w : replacementWarnings(where, r))
        warnings.push_back(std::move(w));
}

// What a screen reader announces for a picture: its file's name without folder and
// extension, the one description the book has.
std::u16string pictureAlt(std::u16string_view name)
{
    const std::size_t slash = name.find_last_of(u"/\\");
    if (slash != std::u16string_view::npos)
        name.remove_prefix(slash + 1);
    const std::size_t dot = name.rfind(u'.');
    if (dot != std::u16string_view::npos && dot > 0)
        name = name.substr(0, dot);
    return std::u16string(name);
}

class Exporter {
public:
    Exporter(redadar::docstore& store, const BookSource& source, const ExportOptions& options)
        : store_(store)
        , source_(source)
        , options_(options)
        , pictures_(redadar::toQString(store.docdir), options.pictureBudget, options.threads)
        , styles_(options.styles,
                  [this](std::uint32_t rgb, double contrast) {
                      warn(where_,
                           QStringLiteral("colour %1 has a contrast of %2:1 against the "
                                          "white page, below 4.5:1, and is shown in "
                                          "the page's black")
                               .arg(colourText(rgb))
                               .arg(contrast, 0, 'f', 2));
                  })
        , zip_(source.modified.toSecsSinceEpoch(), options.threads)
    {}

    ExportOutcome run()
    {
        const int threads = options_.threads > 0
            ? options_.threads
            : redadar::workersFor(store_.doctext.size(), kCharactersEach);
        // The cover and the identifier are made beside the pages: the identifier on a
        // thread of its own, the cover's screen on this one while the others take the
        // first pages, its PNG file then on another.
        CoverFile cover(store_);
        QString identifier;
        redadar::TaskAside identifying(
            [&] { identifier = bookIdentifier(store_.doctext, store_.doclen, 1); }, threads > 1);

        Replaced head;
        const QString title = bookTitle(head);
        const Metadata meta = metadata(title, head);
        noteReplaced(outcome_.warnings, QStringLiteral("head"), head);

        const BookPages pages = numberedPages(store_);
        for (const auto& [first, last] : pages.unmarked)
            warn(QStringLiteral("head"),
                 first == last ? QStringLiteral("page %1 has no markers and is left out").arg(first)
                               : QStringLiteral("pages %1 to %2 have no markers and are left out")
                                     .arg(first)
                                     .arg(last));

        // The pages go to the archive as they are made, a batch at a time: laid out,
        // written as XML text and, but for those with pictures, deflated on several
        // threads, then put together in page order.
        zip_.add(QStringLiteral("mimetype"), "application/epub+zip", true);
        std::vector<NavEntry> nav;
        std::vector<std::int32_t> numbers = {0};
        numbers.insert(numbers.end(), pages.numbers.begin(), pages.numbers.end());
        // Batches of even size, each ending where every thread waits for the last page:
        // few of them, but few enough pages in each that those with pictures, held as
        // text until their turn, stay small.
        const std::size_t most = std::size_t(threads) * 8;
        const std::size_t batches = (numbers.size() + most - 1) / most;
        const std::size_t batch = (numbers.size() + batches - 1) / batches;
        for (std::size_t first = 0; first < numbers.size(); first += batch) {
            std::vector<LaidOutPage> laid(std::min(batch, numbers.size() - first));
            redadar::runParts(
                threads, int(laid.size()),
                [&](int i) {
                    redadar::docstore local = store_;  // shares the document's text
                    LaidOutPage& page = laid[std::size_t(i)];
                    page = layOut(local, numbers[first + std::size_t(i)]);
                    // The pictures' places are filled in page order; the others are whole.
                    if (page.pictures.empty())
                        page.entry = ZipWriter::prepared(QStringLiteral("EPUB/")
                                                             + pageFile(page.content.number),
                                                         std::move(page.pieces[0]));
                },
                first == 0 ? std::function<void()>([&] { cover.draw(threads > 1); })
                           : std::function<void()>());
            for (LaidOutPage& page : laid) {
                const std::int32_t n = page.content.number;
                NavEntry entry{pageTitle(n), pageFile(n), n == 0 ? QString() : QString::number(n)};
                std::string text = document(page, entry.label);
                if (page.pictures.empty())
                    zip_.add(std::move(page.entry));
                else
                    zip_.add(QStringLiteral("EPUB/") + pageFile(n), std::move(text));
                nav.push_back(std::move(entry));
            }
        }
        if (!pictures_.finish()) {
            outcome_.reason = QStringLiteral("a picture could not be written as PNG");
            return std::move(outcome_);
        }
        for (const PictureFiles::Picture& picture : pictures_.files())
            zip_.add(QStringLiteral("EPUB/") + picture.href, picture.png.toStdString(),
                     true);  // PNG deflates no further
        const QByteArray coverPng = cover.png();
        if (!coverPng.isEmpty())
            zip_.add(QStringLiteral("EPUB/") + kCoverHref, coverPng.toStdString(), true);

        Metadata m = meta;
        identifying.finish();
        m.identifier = identifier;
        m.pictures = !pictures_.files().empty();
        zip_.add(QStringLiteral("META-INF/container.xml"),
                 containerDocument(QStringLiteral("EPUB/package.opf")));
        zip_.add(QStringLiteral("EPUB/package.opf"),
                 packageDocument(m, manifest(numbers, !coverPng.isEmpty())));
        zip_.add(QStringLiteral("EPUB/nav.xhtml"), navDocument(title, nav));
        zip_.add(QStringLiteral("EPUB/toc.ncx"), ncxDocument(m.identifier, title, nav));
        zip_.add(QStringLiteral("EPUB/book.css"), styles_.css().toStdString());

        outcome_.epub = zip_.finish();
        if (outcome_.epub.isEmpty()) {
            outcome_.reason = zip_.error();
            return std::move(outcome_);
        }
        outcome_.ok = true;
        outcome_.documents = int(numbers.size());
        outcome_.pictures = int(pictures_.files().size());
        outcome_.decodes = pictures_.sources().decodes();
        return std::move(outcome_);
    }

private:
    redadar::docstore& store_;
    const BookSource& source_;
    const ExportOptions& options_;
    PictureFiles pictures_;
    StyleSheet styles_;
    ZipWriter zip_;
    QString where_;  // the page being made
    ExportOutcome outcome_;

    void warn(const QString& where, const QString& what)
    {
        outcome_.warnings.push_back({where, what});
    }

    // A page laid out and written as its XHTML document, but for its pictures: pieces[0]
    // runs up to the first picture, pieces[k] follows picture k.
    struct LaidOutPage {
        PageContent content;
        std::vector<std::size_t> pictures;  // the blocks that are pictures with an area
        std::vector<std::string> pieces;
        Replaced replaced;
        ZipWriter::Entry entry;  // the document deflated, for a page without pictures
    };

    LaidOutPage layOut(redadar::docstore& store, std::int32_t n) const
    {
        LaidOutPage page;
        page.content = pageContent(store, n);
        std::size_t size = 0;
        for (const Block& block : page.content.blocks)
            size += block.text.size() * 3 + 32;
        page.pieces.push_back(xhtmlOpening(pageTitle(n)));
        page.pieces.back().reserve(size + 512);
        for (std::size_t i = 0; i < page.content.blocks.size(); ++i) {
            const Block& block = page.content.blocks[i];
            std::string& out = page.pieces.back();
            if (block.kind == Block::Kind::Text) {
                const QString classes = styles_.classesFor(block);
                out += classes.isEmpty() ? std::string("<p>")
                                         : "<p class=\"" + classes.toStdString() + "\">";
                const std::size_t at = out.size();
                appendXmlText(out, block.text, page.replaced);
                // An element with nothing to print still takes its line on the page.
                if (out.size() == at)
                    out += "<br/>";
                out += "</p>\n";
            } else if (block.width > 0 && block.height > 0) {  // no area: nothing shows
                page.pictures.push_back(i);
                page.pieces.emplace_back();
            }
        }
        page.pieces.back() += xhtmlClosing();
        return page;
    }

    // The page's document whole, with what it tells the package and the warnings; for a
    // page without pictures, deflated already, nothing.
    std::string document(LaidOutPage& page, QString& label)
    {
        const PageContent& content = page.content;
        const std::int32_t n = content.number;
        where_ = pageLabel(n);
        for (const Block& block : content.blocks)
            if (block.kind == Block::Kind::Text)
                styles_.note(block);
        std::string out = page.pictures.empty() ? std::string() : std::move(page.pieces[0]);
        for (std::size_t k = 0; k < page.pictures.size(); ++k)
            out += picture(content.blocks[page.pictures[k]]) + page.pieces[k + 1];
        if (content.unshownCharacters > 0)
            warn(where_,
                 QStringLiteral("text the page never shows, exported all the same: %1 "
                                "characters")
                     .arg(content.unshownCharacters));
        if (!content.firstLine.empty() && n != 0) {
            Replaced ignored;
            label += QStringLiteral(" ") + xmlText(content.firstLine, ignored);
        }
        noteReplaced(outcome_.warnings, where_, page.replaced);
        return out;
    }

    std::string picture(const Block& block)
    {
        const PictureFiles::Answer answer = pictures_.cut(block.name, block.width, block.height);
        Replaced ignored;
        const QString name = redadar::toQString(withoutEscapes(block.name, ignored));
        switch (answer.verdict) {
        case PictureFiles::Verdict::Found: break;
        case PictureFiles::Verdict::Missing:
        case PictureFiles::Verdict::Outside:
            warn(where_, QStringLiteral("picture not found: ") + name);
            return {};
        case PictureFiles::Verdict::Unreadable:
            warn(where_, QStringLiteral("picture cannot be read: ") + name);
            return {};
        case PictureFiles::Verdict::OverBudget:
            warn(where_,
                 QStringLiteral("picture left out: the book's pictures would take more "
                                "than %1 MB decoded: ")
                         .arg(options_.pictureBudget >> 20)
                     + name);
            return {};
        }
        const QString classes = styles_.classesOf(block);
        std::string out = "<div class=\"" + classes.toStdString() + "\"><img src=\""
            + answer.picture->href.toStdString() + "\" width=\""
            + std::to_string(answer.picture->width) + "\" height=\""
            + std::to_string(answer.picture->height) + "\" alt=\"";
        appendXmlText(out, pictureAlt(block.name), ignored, true);
        return out + "\"/></div>\n";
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
        Metadata m;
        m.title = title;
        m.creator = xmlText(store_.hwrote, head);
        if (const auto date = calendarDate(store_.hdate))
            m.date = *date;
        else if (!redadar::toQString(store_.hdate).trimmed().isEmpty())
            warn(QStringLiteral("head"),
                 QStringLiteral("the date is no calendar date and is left out of the metadata"));
        Replaced ignored;
        m.source = xmlText(source_.fileName.toStdU16String(), ignored);
        m.modified = source_.modified;
        m.generator = QStringLiteral("Redadar Doravi fln " FLN_VERSION);
        return m;
    }

    std::vector<ManifestItem> manifest(const std::vector<std::int32_t>& numbers, bool cover) const
    {
        std::vector<ManifestItem> items = {
            {QStringLiteral("nav"), QStringLiteral("nav.xhtml"), kXhtml, QStringLiteral("nav"),
             false},
            {QStringLiteral("ncx"),
             QStringLiteral("toc.ncx"),
             QStringLiteral("application/x-dtbncx+xml"),
             {},
             false},
            {QStringLiteral("css"),
             QStringLiteral("book.css"),
             QStringLiteral("text/css"),
             {},
             false},
        };
        if (cover)
            items.push_back({QStringLiteral("cover"), kCoverHref, QStringLiteral("image/png"),
                             QStringLiteral("cover-image"), false});
        for (const std::int32_t n : numbers)
            items.push_back({QString(pageFile(n)).chopped(6), pageFile(n), kXhtml, {}, true});
        int k = 0;
        for (const PictureFiles::Picture& picture : pictures_.files())
            items.push_back({QStringLiteral("picture-%1").arg(++k),
                             picture.href,
                             QStringLiteral("image/png"),
                             {},
                             false});
        return items;
    }
};

}  // namespace

std::vector<Warning> replacementWarnings(const QString& where, const Replaced& r)
{
    std::vector<Warning> out;
    if (r.undecodable > 0)
        out.push_back({where,
                       QStringLiteral("bytes that are not Shift-JIS, shown as U+FFFD: %1")
                           .arg(r.undecodable)});
    if (r.control > 0)
        out.push_back(
            {where, QStringLiteral("control characters, shown as U+FFFD: %1").arg(r.control)});
    return out;
}

ExportOutcome exportEpub(redadar::docstore& store, const BookSource& source,
                         const ExportOptions& options)
{
    return Exporter(store, source, options).run();
}

}  // namespace fln::epub
