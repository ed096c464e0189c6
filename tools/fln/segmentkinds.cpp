// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Redadar Doravi developers
#include "segmentkinds.h"

#include <QFile>

#include <string>

#include "document/sjis.h"

namespace fln {

std::optional<std::vector<SegmentKind>> segmentKinds(const QString& path, int count)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray bytes = file.readAll();
    std::u16string joined;
    redadar::sjis::decodeJoined(std::string_view(bytes.constData(), std::size_t(bytes.size())),
                                joined);

    // The reader stores a tag at every ">" and a text run at every "<" that neither
    // opens the text nor directly follows a ">".
    std::vector<SegmentKind> kinds;
    for (std::size_t i = 0; i < joined.size() && int(kinds.size()) < count; ++i) {
        if (joined[i] == u'>')
            kinds.push_back(SegmentKind::Tag);
        else if (joined[i] == u'<' && i > 0 && joined[i - 1] != u'>')
            kinds.push_back(SegmentKind::Text);
    }
    if (int(kinds.size()) < count)
        return std::nullopt;
    return kinds;
}

}  // namespace fln
