// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Redadar Doravi developers
#include "documents.h"

#include <QTimeZone>

namespace fln::epub {

namespace {

// Builds the container's XML documents by joining strings. Nothing is escaped on the way: titles,
// labels, ids and hrefs go in verbatim, so a raw & or < would break the file. One NavEntry list
// feeds both the navigation document and the control file, and one ManifestItem list feeds both
// manifest and spine, so list order is reading order.
const char* const kXmlDeclaration = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";

std::string utf8(const QString& text)
{
    return text.toStdString();
}

// Stops after the html start tag, which the caller has to close. The epub prefix is declared only
// on request; epub:type without it would not be namespace-well-formed.
std::string htmlOpening(bool epubNamespace)
{
    return std::string(kXmlDeclaration)
        + "<!DOCTYPE html>\n<html xmlns=\"http://www.w3.org/1999/xhtml\""
        + (epubNamespace ? " xmlns:epub=\"http://www.idpf.org/2007/ops\"" : "")
        + " xml:lang=\"ja\" lang=\"ja\">\n";
}

}  // namespace

// Leaves body and html open for xhtmlClosing() to end. The style sheet's href is relative, so the
// document must lie in the same folder as book.css.
std::string xhtmlOpening(const QString& title)
{
    return htmlOpening(false) + "<head>\n<meta charset=\"UTF-8\"/>\n<title>" + utf8(title)
        + "</title>\n<link rel=\"stylesheet\" type=\"text/css\" href=\"book.css\"/>\n"
          "</head>\n<body>\n";
}

const char* xhtmlClosing()
{
    return "</body>\n</html>\n";
}

std::string xhtmlDocument(const QString& title, const std::string& body)
{
    return xhtmlOpening(title) + body + xhtmlClosing();
}

std::string navDocument(const QString& title, const std::vector<NavEntry>& entries)
{
    std::string toc;
    std::string pages;
    for (const NavEntry& entry : entries) {
        toc += "<li><a href=\"" + utf8(entry.href) + "\">" + utf8(entry.label) + "</a></li>\n";
        // An entry with an empty page gets a contents line but no page-list line: the index and
        // page 3 give two lines in toc and one, "3", in pages.
        if (!entry.page.isEmpty())
            pages += "<li><a href=\"" + utf8(entry.href) + "\">" + utf8(entry.page) + "</a></li>\n";
    }
    std::string landmarks;
    if (!entries.empty())
        landmarks += "<li><a epub:type=\"toc\" href=\"" + utf8(entries.front().href)
            + "\">目次</a></li>\n";
    // The body begins at the second entry, after the index; with the index alone this landmark is
    // left out.
    if (entries.size() > 1)
        landmarks +=
            "<li><a epub:type=\"bodymatter\" href=\"" + utf8(entries[1].href) + "\">本文</a></li>\n";
    std::string out = htmlOpening(true) + "<head>\n<meta charset=\"UTF-8\"/>\n<title>" + utf8(title)
        + "</title>\n</head>\n<body>\n<nav epub:type=\"toc\" id=\"toc\" role=\"doc-toc\">\n<h1>目次</h1>\n<ol>\n"
        + toc + "</ol>\n</nav>\n";
    // A nav's ol needs at least one li, so an empty list drops its whole nav. The hidden attribute
    // keeps it off the displayed page while reading systems can still use it.
    if (!landmarks.empty())
        out += "<nav epub:type=\"landmarks\" id=\"landmarks\" hidden=\"hidden\">\n<h2>目印</h2>\n<ol>\n"
            + landmarks + "</ol>\n</nav>\n";
    if (!pages.empty())
        out += "<nav epub:type=\"page-list\" id=\"page-list\" role=\"doc-pagelist\" "
               "hidden=\"hidden\">\n<h2>頁</h2>\n<ol>\n"
            + pages + "</ol>\n</nav>\n";
    return out + "</body>\n</html>\n";
}

std::string ncxDocument(const QString& identifier, const QString& title,
                        const std::vector<NavEntry>& entries)
{
    std::string points;
    // Counted from 1 and used for both id and playOrder, so the third entry is nav-3 with
    // playOrder 3.
    int order = 0;
    for (const NavEntry& entry : entries) {
        ++order;
        points += "<navPoint id=\"nav-" + std::to_string(order) + "\" playOrder=\""
            + std::to_string(order) + "\">\n<navLabel><text>" + utf8(entry.label)
            + "</text></navLabel>\n<content src=\"" + utf8(entry.href) + "\"/>\n</navPoint>\n";
    }
    // The uid has to equal the package's dc:identifier. Depth is 1 because the points are never
    // nested, and the page counts are 0 because no pageList is written here.
    return std::string(kXmlDeclaration)
        + "<ncx xmlns=\"http://www.daisy.org/z3986/2005/ncx/\" version=\"2005-1\" xml:lang=\"ja\">\n"
          "<head>\n<meta name=\"dtb:uid\" content=\""
        + utf8(identifier)
        + "\"/>\n<meta name=\"dtb:depth\" content=\"1\"/>\n"
          "<meta name=\"dtb:totalPageCount\" content=\"0\"/>\n"
          "<meta name=\"dtb:maxPageNumber\" content=\"0\"/>\n</head>\n<docTitle><text>"
        + utf8(title) + "</text></docTitle>\n<navMap>\n" + points + "</navMap>\n</ncx>\n";
}

std::string packageDocument(const Metadata& m, const std::vector<ManifestItem>& items)
{
    // The package element's unique-identifier names this book-id further down; the two must change
    // together.
    std::string metadata = "<dc:identifier id=\"book-id\">" + utf8(m.identifier)
        + "</dc:identifier>\n<dc:title>" + utf8(m.title) + "</dc:title>\n";
    if (!m.creator.isEmpty())
        metadata += "<dc:creator>" + utf8(m.creator) + "</dc:creator>\n";
    if (!m.date.isEmpty())
        metadata += "<dc:date>" + utf8(m.date) + "</dc:date>\n";
    // The page list's numbers are the source book's own pages.
    if (!m.source.isEmpty())
        metadata += "<dc:source id=\"source\">" + utf8(m.source)
            + "</dc:source>\n<meta refines=\"#source\" property=\"source-of\">pagination</meta>\n";
    // Z is literal text in the format, so the time is turned to UTC first: 09:30 at +09:00 is
    // written as 00:30:00Z.
    metadata += "<dc:language>ja</dc:language>\n<meta property=\"dcterms:modified\">"
        + utf8(m.modified.toTimeZone(QTimeZone::utc()).toString(u"yyyy-MM-ddTHH:mm:ssZ"))
        + "</meta>\n";
    // What a reader who cannot see, or cannot see well, finds in the book.
    metadata += "<meta property=\"schema:accessMode\">textual</meta>\n";
    // The comma makes one set: text and sight are needed together, where two separate entries
    // would offer either alone.
    if (m.pictures)
        metadata += "<meta property=\"schema:accessMode\">visual</meta>\n"
                    "<meta property=\"schema:accessModeSufficient\">textual,visual</meta>\n";
    else
        metadata += "<meta property=\"schema:accessModeSufficient\">textual</meta>\n";
    metadata += "<meta property=\"schema:accessibilityFeature\">tableOfContents</meta>\n"
                "<meta property=\"schema:accessibilityFeature\">readingOrder</meta>\n"
                "<meta property=\"schema:accessibilityFeature\">pageNavigation</meta>\n";
    if (m.pictures)
        metadata += "<meta property=\"schema:accessibilityFeature\">alternativeText</meta>\n";
    metadata += "<meta property=\"schema:accessibilityHazard\">none</meta>\n"
                "<meta property=\"schema:accessibilitySummary\">";
    metadata += m.pictures
        ? "Text in reading order with a table of contents and a list of the book's pages; "
          "each picture's alternative text is the name of its file, the only description the "
          "book gives."
        : "Text in reading order with a table of contents and a list of the book's pages.";
    metadata += "</meta>\n<meta name=\"generator\" content=\"" + utf8(m.generator) + "\"/>\n";

    std::string manifest;
    std::string spine;
    for (const ManifestItem& item : items) {
        manifest += "<item id=\"" + utf8(item.id) + "\" href=\"" + utf8(item.href)
            + "\" media-type=\"" + utf8(item.mediaType) + "\""
            + (item.properties.isEmpty() ? std::string()
                                         : " properties=\"" + utf8(item.properties) + "\"")
            + "/>\n";
        // The idref repeats the item's id, so ids must be unique. Items not in the spine, such as
        // the style sheet, stay in the manifest only.
        if (item.inSpine)
            spine += "<itemref idref=\"" + utf8(item.id) + "\"/>\n";
    }
    // The spine's toc attribute refers to a manifest item by id, so items must hold one called
    // ncx.
    return std::string(kXmlDeclaration)
        + "<package xmlns=\"http://www.idpf.org/2007/opf\" version=\"3.0\" "
          "unique-identifier=\"book-id\" xml:lang=\"ja\">\n"
          "<metadata xmlns:dc=\"http://purl.org/dc/elements/1.1/\">\n"
        + metadata + "</metadata>\n<manifest>\n" + manifest + "</manifest>\n<spine toc=\"ncx\">\n"
        + spine + "</spine>\n</package>\n";
}

// The path counts from the container's root, not from META-INF, as in EPUB/package.opf.
std::string containerDocument(const QString& packagePath)
{
    return std::string(kXmlDeclaration)
        + "<container version=\"1.0\" xmlns=\"urn:oasis:names:tc:opendocument:xmlns:container\">\n"
          "<rootfiles>\n<rootfile full-path=\""
        + utf8(packagePath)
        + "\" media-type=\"application/oebps-package+xml\"/>\n</rootfiles>\n</container>\n";
}

}  // namespace fln::epub
