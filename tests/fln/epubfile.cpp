// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Redadar Doravi developers
#include "epubfile.h"

#include <QFile>
#include <QStringList>
#include <QXmlStreamReader>

#include <zip.h>

using namespace Qt::Literals::StringLiterals;

namespace redadar::test::epubfile {

// Reads an exported EPUB back into memory for the tests. entries unpacks the archive with libzip,
// data picks one entry out of that list by name, and blocks and elementText parse the bytes found
// there as XML. Nothing is kept between calls, and trouble shows in the results rather than as an
// exception: an archive that cannot be opened gives an empty list, a missing name empty data.
std::vector<Entry> entries(const QString& path)
{
    std::vector<Entry> out;
    int code = 0;
    // ZIP_CHECKCONS has libzip check the archive's structure more strictly and refuse it when the
    // parts disagree.
    zip_t* archive =
        zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY | ZIP_CHECKCONS, &code);
    if (!archive)
        return out;
    const zip_int64_t count = zip_get_num_entries(archive, 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        zip_stat_t st;
        zip_stat_init(&st);
        if (zip_stat_index(archive, zip_uint64_t(i), 0, &st) != 0)
            break;
        Entry entry;
        entry.name = QString::fromUtf8(st.name);
        entry.stored = st.comp_method == ZIP_CM_STORE;
        zip_uint8_t system = 0;
        zip_uint32_t attributes = 0;
        // Unix systems keep the file mode in the upper 16 bits, so a plain file readable by all
        // gives 0100644. Entries made on another system keep mode 0.
        if (zip_file_get_external_attributes(archive, zip_uint64_t(i), 0, &system, &attributes)
                == 0
            && system == ZIP_OPSYS_UNIX)
            entry.mode = attributes >> 16;
        entry.data.resize(qsizetype(st.size));
        zip_file_t* file = zip_fopen_index(archive, zip_uint64_t(i), 0);
        if (!file)
            break;
        const zip_int64_t read = zip_fread(file, entry.data.data(), st.size);
        zip_fclose(file);
        if (read != zip_int64_t(st.size))
            break;
        out.push_back(std::move(entry));
    }
    zip_discard(archive);
    return out;
}

QByteArray data(const std::vector<Entry>& entries, const QString& name)
{
    for (const Entry& e : entries)
        if (e.name == name)
            return e.data;
    return {};
}

std::vector<Block> blocks(const QByteArray& xhtml, QString* error)
{
    std::vector<Block> out;
    QXmlStreamReader xml(xhtml);
    int depth = 0;  // inside <body>: 1 for its children
    bool inBody = false;
    while (!xml.atEnd()) {
        const auto token = xml.readNext();
        if (token == QXmlStreamReader::StartElement) {
            const QString name = xml.name().toString();
            // Skips the head. <body> itself is not counted in depth, so its children are at depth
            // 1.
            if (!inBody) {
                inBody = name == u"body";
                continue;
            }
            ++depth;
            if (depth == 1) {
                Block block;
                block.element = name;
                block.classes = xml.attributes().value(u"class"_s).toString();
                out.push_back(block);
            } else if (!out.empty() && name == u"img") {
                out.back().src = xml.attributes().value(u"src"_s).toString();
                out.back().width = xml.attributes().value(u"width"_s).toInt();
                out.back().height = xml.attributes().value(u"height"_s).toInt();
            } else if (!out.empty() && name == u"br") {
                out.back().text += u'\n';
            }
        } else if (token == QXmlStreamReader::EndElement && inBody) {
            // An end tag at depth 0 is </body> itself.
            if (depth == 0)
                inBody = false;
            else
                --depth;
        } else if (token == QXmlStreamReader::Characters && inBody && depth >= 1 && !out.empty()) {
            // Appended, since the reader may hand over one text in several pieces. White space
            // between blocks is at depth 0 and is dropped.
            out.back().text += xml.text().toString();
        }
    }
    // A syntax error also ends the loop, so the blocks read before it are still returned.
    if (error)
        *error = xml.hasError() ? xml.errorString() : QString();
    return out;
}

QString elementText(const QByteArray& xml, const QString& localName)
{
    QXmlStreamReader reader(xml);
    QStringList found;
    while (!reader.atEnd()) {
        // name() is the local name, so "title" finds dc:title.
        if (reader.readNext() == QXmlStreamReader::StartElement && reader.name() == localName)
            found << reader.readElementText(QXmlStreamReader::IncludeChildElements);
    }
    return found.join(u'|');
}

}  // namespace redadar::test::epubfile
