// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Redadar Doravi developers
#include "bookmaker.h"

#include <QDir>
#include <QFile>

#include <cstdint>

#include "document/bookfile.h"
#include "document/docstore.h"

namespace {

// An in-format book of pages of 20 font elements each, whose text runs are long Japanese
// passages (about 16 KB each), written once to the temporary folder: pages are added
// until the text reaches about bytes (0: as many as the segments allow, the rest then
// filled with alignment tags to the last segment).
QString makeBook(const QString& name, std::size_t bytes)
{
    using namespace redadar;
    QString file = QDir::temp().filePath(name);
    // The book is always made the same way: one made by an earlier run serves.
    const qint64 made = QFile(file).size();
    if (bytes == 0 ? made > 40'000'000 : made > qint64(bytes) / 2 && made < qint64(bytes) * 2)
        return file;
    const bool fill = bytes == 0;
    if (fill)
        bytes = SIZE_MAX;
    docstore store;
    sethead(store, {u"ベンチマークの本", u"開発チーム", u" 3330", u"1", u"2026/12/20"});
    std::u16string passage;
    const std::u16string sentence = u"春の庭には梅が咲き、鳥の声が朝の光に混じって聞こえる。ABC123、";
    while (passage.size() + sentence.size() <= 8200)
        passage += sentence;
    int k = 8;
    auto add = [&](std::u16string_view seg) {
        store.doctext += seg;
        store.doclen[k++] = static_cast<std::int16_t>(seg.size());
    };
    add(u"/head");
    int page = 0;
    // Most characters of a passage take two bytes in the file.
    while (k + 62 <= kMaxSegments && store.doctext.size() * 2 < bytes) {
        add(page == 0 ? std::u16string(u"index") : u"page" + numtext(page));
        for (int e = 0; e < 20 && store.doctext.size() * 2 < bytes; ++e) {
            add(u"font color=\"#000000\" size=\"12\"");
            add(passage);
            add(u"/font");
        }
        add(page == 0 ? std::u16string(u"/index") : u"/page" + numtext(page));
        ++page;
    }
    while (fill && k <= kMaxSegments)
        add(u"p align=\"l\"");
    if (!writeBook(file, store).ok)
        qFatal("cannot write a benchmark book");
    return file;
}

}  // namespace

QString benchmarkBook()
{
    // 9993 segments after the head, so the file reaches ~48 MB.
    static const QString path = makeBook(QStringLiteral("redadar-bench-book.fln"), 0);
    return path;
}

QString smallBenchmarkBook()
{
    static const QString path =
        makeBook(QStringLiteral("redadar-bench-book-1mb.fln"), 1'000'000);
    return path;
}
