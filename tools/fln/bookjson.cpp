// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Redadar Doravi developers
#include "bookjson.h"

#include <QJsonArray>

#include "document/qtext.h"

namespace fln {

using redadar::toQString;

QJsonObject segmentsJson(const redadar::docstore& store)
{
    QJsonObject head{
        {"hversion", toQString(store.hversion)}, {"htitle", toQString(store.htitle)},
        {"hwrote", toQString(store.hwrote)},     {"hpages", toQString(store.hpages)},
        {"hitems", toQString(store.hitems)},     {"hdate", toQString(store.hdate)},
    };
    QJsonArray segments;
    const std::u16string_view all = store.doctext;
    std::size_t start = 0;
    const int count = redadar::segmentCount(store.doclen);
    for (int n = 1; n <= count; ++n) {
        const std::size_t length = std::size_t(store.doclen[std::size_t(n)]);
        segments.append(toQString(all.substr(std::min(start, all.size()), length)));
        start += length;
    }
    return QJsonObject{{"head", head}, {"segments", segments}};
}

QJsonObject pageJson(const redadar::docstore& store)
{
    QJsonArray lengths;
    const int count = redadar::segmentCount(store.pagelen);
    for (int n = 1; n <= count; ++n)
        lengths.append(store.pagelen[std::size_t(n)]);
    return QJsonObject{{"pageno", store.pageno},
                       {"pagetext", toQString(store.pagetext)},
                       {"pagelen", lengths}};
}

QJsonObject layoutJson(const redadar::view::Drawing& drawing,
                       const std::function<bool(const std::u16string&)>& found)
{
    using redadar::view::DrawOp;
    QJsonArray ops;
    for (const DrawOp& op : drawing.ops) {
        if (op.kind == DrawOp::Kind::Text) {
            ops.append(QJsonObject{
                {"op", "text"}, {"x", op.x}, {"y", op.y}, {"text", toQString(redadar::view::lineText(drawing, op))}});
        } else {
            ops.append(QJsonObject{{"op", "image"},
                                   {"x", op.x},
                                   {"y", op.y},
                                   {"w", qint64(op.w)},
                                   {"h", qint64(op.h)},
                                   {"file", toQString(redadar::view::lineText(drawing, op))},
                                   {"found", found(std::u16string(redadar::view::lineText(drawing, op)))}});
        }
    }
    return QJsonObject{{"vheight", qint64(drawing.vheight)},
                       {"scroll_max", qint64(drawing.scrollMax)},
                       {"canvas", QJsonArray{drawing.canvasWidth, qint64(drawing.canvasHeight)}},
                       {"ops", ops}};
}

QJsonObject problemsJson(const std::vector<Problem>& problems)
{
    QJsonArray list;
    for (const Problem& p : problems) {
        const QJsonValue where = p.segment != 0 ? QJsonValue(p.segment) : QJsonValue(p.page);
        list.append(QJsonObject{{"what", p.what}, {"where", where}});
    }
    return QJsonObject{{"problems", list}};
}

}  // namespace fln
