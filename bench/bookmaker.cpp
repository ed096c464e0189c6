// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Redadar Doravi developers
#include "bookmaker.h"

#include <QDir>
#include <QFile>

#include "document/bookfile.h"
#include "document/docstore.h"

QString benchmarkBook()
{
    static const QString path = [] {
        using namespace redadar;
        QString file = QDir::temp().filePath("redadar-bench-book.fln");
        // The book is always made the same way: one made by an earlier run serves.
        if (QFile(file).size() > 40'000'000)
            return file;
        docstore store;
        sethead(store, {u"ベンチマークの本", u"開発チーム", u" 3330", u"1", u"2026/12/20"});
        // 9993 more segments: an index and pages of 20 font elements each, whose text runs
        // are long Japanese passages (about 16 KB each), so the file reaches ~48 MB.
        std::u16string passage;
        const std::u16string sentence =
            u"春の庭には梅が咲き、鳥の声が朝の光に混じって聞こえる。ABC123、";
        while (passage.size() + sentence.size() <= 8200)
            passage += sentence;
        int k = 8;
        auto add = [&](std::u16string_view seg) {
            store.doctext += seg;
            store.doclen[k++] = static_cast<std::int16_t>(seg.size());
        };
        add(u"/head");
        int page = 0;
        while (k + 62 <= kMaxSegments) {
            add(page == 0 ? std::u16string(u"index") : u"page" + numtext(page));
            for (int e = 0; e < 20; ++e) {
                add(u"font color=\"#000000\" size=\"12\"");
                add(passage);
                add(u"/font");
            }
            add(page == 0 ? std::u16string(u"/index") : u"/page" + numtext(page));
            ++page;
        }
        while (k <= kMaxSegments)
            add(u"p align=\"l\"");
        if (!writeBook(file, store).ok)
            qFatal("cannot write the benchmark book");
        return file;
    }();
    return path;
}
