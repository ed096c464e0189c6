// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Redadar Doravi developers
#include "documents.h"

#include <QTimeZone>

namespace fln::epub {

namespace {

const char* const kXmlDeclaration = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";

QString htmlOpening(bool epubNamespace)
{
    return QString::fromLatin1(kXmlDeclaration)
        + "<!DOCTYPE html>\n<html xmlns=\"http://www.w3.org/1999/xhtml\""
        + (epubNamespace ? " xmlns:epub=\"http://www.idpf.org/2007/ops\"" : "")
        + " xml:lang=\"ja\" lang=\"ja\">\n";
}

}  // namespace

QString xhtmlDocument(const QString& title, const QString& body)
{
    return htmlOpening(false) + "<head>\n<meta charset=\"UTF-8\"/>\n<title>" + title
        + "</title>\n<link rel=\"stylesheet\" type=\"text/css\" href=\"book.css\"/>\n"
          "</head>\n<body>\n"
        + body + "</body>\n</html>\n";
}

QString navDocument(const QString& title, const std::vector<NavEntry>& entries)
{
    QString list;
    for (const NavEntry& entry : entries)
        list += "<li><a href=\"" + entry.href + "\">" + entry.label + "</a></li>\n";
    return htmlOpening(true) + "<head>\n<meta charset=\"UTF-8\"/>\n<title>" + title
        + "</title>\n</head>\n<body>\n<nav epub:type=\"toc\" id=\"toc\">\n<ol>\n" + list
        + "</ol>\n</nav>\n</body>\n</html>\n";
}

QString packageDocument(const Metadata& m, const std::vector<ManifestItem>& items)
{
    QString metadata = "<dc:identifier id=\"book-id\">" + m.identifier + "</dc:identifier>\n"
        + "<dc:title>" + m.title + "</dc:title>\n";
    if (!m.creator.isEmpty())
        metadata += "<dc:creator>" + m.creator + "</dc:creator>\n";
    if (!m.date.isEmpty())
        metadata += "<dc:date>" + m.date + "</dc:date>\n";
    metadata += "<dc:language>ja</dc:language>\n<meta property=\"dcterms:modified\">"
        + m.modified.toTimeZone(QTimeZone::utc()).toString(u"yyyy-MM-ddTHH:mm:ssZ")
        + "</meta>\n<meta name=\"generator\" content=\"" + m.generator + "\"/>\n";

    QString manifest;
    QString spine;
    for (const ManifestItem& item : items) {
        manifest += "<item id=\"" + item.id + "\" href=\"" + item.href + "\" media-type=\""
            + item.mediaType + "\""
            + (item.properties.isEmpty() ? QString() : " properties=\"" + item.properties + "\"")
            + "/>\n";
        if (item.inSpine)
            spine += "<itemref idref=\"" + item.id + "\"/>\n";
    }
    return QString::fromLatin1(kXmlDeclaration)
        + "<package xmlns=\"http://www.idpf.org/2007/opf\" version=\"3.0\" "
          "unique-identifier=\"book-id\" xml:lang=\"ja\">\n"
          "<metadata xmlns:dc=\"http://purl.org/dc/elements/1.1/\">\n"
        + metadata + "</metadata>\n<manifest>\n" + manifest + "</manifest>\n<spine>\n" + spine
        + "</spine>\n</package>\n";
}

QString containerDocument(const QString& packagePath)
{
    return QString::fromLatin1(kXmlDeclaration)
        + "<container version=\"1.0\" xmlns=\"urn:oasis:names:tc:opendocument:xmlns:container\">\n"
          "<rootfiles>\n<rootfile full-path=\""
        + packagePath
        + "\" media-type=\"application/oebps-package+xml\"/>\n</rootfiles>\n</container>\n";
}

}  // namespace fln::epub
