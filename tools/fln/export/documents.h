// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Redadar Doravi developers
#pragma once

#include <QDateTime>
#include <QString>

#include <string>
#include <vector>

namespace fln::epub {

// The files of the container besides the pages' own text, as UTF-8 XML.

// An XHTML content document around a body; title and body are XML text already.
std::string xhtmlDocument(const QString& title, const std::string& body);
// The same in two halves, for a body written between them.
std::string xhtmlOpening(const QString& title);
const char* xhtmlClosing();

struct NavEntry {
    QString label;  // XML text
    QString href;
    QString page;  // the page's number as text, or empty for the index
};
// The navigation document: the contents, the landmarks and the page list, in reading
// order. The first entry is the index, the book's own table of contents.
std::string navDocument(const QString& title, const std::vector<NavEntry>& entries);

// The same contents for readers that know only the older navigation control file.
std::string ncxDocument(const QString& identifier, const QString& title,
                        const std::vector<NavEntry>& entries);

struct ManifestItem {
    QString id;
    QString href;
    QString mediaType;
    QString properties;  // may be empty
    bool inSpine = false;
};

// Metadata values are XML text already; creator and date are left out when empty.
struct Metadata {
    QString identifier;
    QString title;
    QString creator;
    QString date;
    QString source;  // the book the page numbers come from
    QDateTime modified;
    QString generator;
    bool pictures = false;  // whether the book shows any
};
std::string packageDocument(const Metadata& metadata, const std::vector<ManifestItem>& items);

std::string containerDocument(const QString& packagePath);

}  // namespace fln::epub
