// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Redadar Doravi developers
#include "bookjson.h"

#include <QJsonArray>

#include "document/qtext.h"
#include "document/segments.h"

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
    for (const redadar::Segment& s : redadar::Segments(store.doctext, store.doclen))
        segments.append(toQString(s.text));
    return QJsonObject{{"head", head}, {"segments", segments}};
}

QJsonObject pageJson(const redadar::docstore& store)
{
    QJsonArray lengths;
    for (const redadar::Segment& s : redadar::Segments(store.pagetext, store.pagelen))
        lengths.append(int(s.length));
    return QJsonObject{
        {"pageno", store.pageno}, {"pagetext", toQString(store.pagetext)}, {"pagelen", lengths}};
}

QJsonObject layoutJson(const redadar::view::Drawing& drawing,
                       const std::function<bool(const std::u16string&)>& found)
{
    using redadar::view::DrawOp;
    QJsonArray ops;
    for (const DrawOp& op : drawing.ops) {
        if (op.kind == DrawOp::Kind::Text) {
            ops.append(QJsonObject{{"op", "text"},
                                   {"x", op.x},
                                   {"y", op.y},
                                   {"text", toQString(redadar::view::lineText(drawing, op))}});
        } else {
            ops.append(QJsonObject{
                {"op", "image"},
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
