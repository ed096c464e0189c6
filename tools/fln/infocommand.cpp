// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Redadar Doravi developers
#include "infocommand.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cstdio>

#include "bookinput.h"
#include "document/qtext.h"
#include "pagelist.h"

namespace fln {

namespace {

struct Field {
    const char* key;   // in the plain text
    const char* name;  // in the JSON
    QJsonValue value;
};

std::vector<Field> fieldsOf(const BookInput& book)
{
    const redadar::docstore& store = *book.store;
    const std::vector<std::int32_t> pages = pagesOf(store);
    const qsizetype numbered = qsizetype(pages.size()) - (!pages.empty() && pages.front() == 0);
    return {
        {"Title", "title", redadar::toQString(store.htitle)},
        {"Author", "author", redadar::toQString(store.hwrote)},
        {"Pages declared", "pages_declared", redadar::toQString(store.hpages)},
        {"Pages found", "pages_found", numbered},
        {"Index items", "index_items", redadar::toQString(store.hitems)},
        {"Date", "date", redadar::toQString(store.hdate)},
        {"Segments", "segments", redadar::segmentCount(store.doclen)},
        {"Bytes", "bytes", book.bytes},
    };
}

// A field on one line: a line end or another control character it holds is shown as
// U+FFFD, so that each line stays one key and its value.
QString oneLine(const QJsonValue& value)
{
    QString text = value.isString() ? value.toString() : QString::number(value.toInteger());
    for (QChar& c : text)
        if (c.unicode() < 0x20 || c.unicode() == 0x7f)
            c = QChar(0xfffd);
    return text;
}

bool write(const QByteArray& bytes)
{
    return std::fwrite(bytes.constData(), 1, std::size_t(bytes.size()), stdout)
        == std::size_t(bytes.size());
}

}  // namespace

int infoCommand(const Arguments& a)
{
    const bool several = a.files.size() > 1;
    bool allRead = true;
    QJsonArray objects;
    QByteArray text;
    for (const QString& name : a.files) {
        const BookInput book = readBookArgument(name);
        if (!book.store) {
            allRead = false;
            if (several)
                objects.append(QJsonObject{{QStringLiteral("file"), name}, {QStringLiteral("refused"), book.refusal}});
            continue;
        }
        QJsonObject object;
        if (several) {
            object.insert(QStringLiteral("file"), name);
            text += (text.isEmpty() ? "" : "\n") + (QStringLiteral("File: ") + oneLine(name)).toUtf8() + '\n';
        }
        for (const Field& f : fieldsOf(book)) {
            object.insert(QLatin1String(f.name), f.value);
            text += (QLatin1String(f.key) + QStringLiteral(": ") + oneLine(f.value)).toUtf8() + '\n';
        }
        objects.append(object);
    }
    QByteArray out = text;
    if (a.json && several)
        out = QJsonDocument(objects).toJson(QJsonDocument::Indented);
    else if (a.json && !objects.isEmpty())
        out = QJsonDocument(objects.first().toObject()).toJson(QJsonDocument::Indented);
    // A failed write is reported once, by the check of standard output when fln ends.
    return write(out) && allRead ? 0 : 1;
}

}  // namespace fln
