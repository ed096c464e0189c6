// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Redadar Doravi developers
#pragma once

#include <QDateTime>
#include <QString>

#include <vector>

namespace fln::epub {

// The files of the container besides the pages' own text, as XML.

// An XHTML content document around a body; title and body are XML text already.
QString xhtmlDocument(const QString& title, const QString& body);

struct NavEntry {
    QString label;  // XML text
    QString href;
};
// The navigation document: the index and the pages, in reading order.
QString navDocument(const QString& title, const std::vector<NavEntry>& entries);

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
    QDateTime modified;
    QString generator;
};
QString packageDocument(const Metadata& metadata, const std::vector<ManifestItem>& items);

QString containerDocument(const QString& packagePath);

}  // namespace fln::epub
