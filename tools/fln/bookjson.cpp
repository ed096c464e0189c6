// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Redadar Doravi developers
#include "bookjson.h"

#include <QJsonArray>

#include "document/qtext.h"
#include "document/segments.h"

namespace fln {

using redadar::toQString;

// Turns a book's segments, its selected page, a drawing or a list of problems into JSON objects
// for the subcommands to print. Nothing here writes output or changes the store. pageJson reads
// the page the store holds at the moment, so a caller selects the page first. layoutJson leaves it
// to its caller's callback to say whether a picture can be used.
QJsonObject segmentsJson(const redadar::docstore& store)
{
    QJsonObject head{
        {QStringLiteral("hversion"), toQString(store.hversion)},
        {QStringLiteral("htitle"), toQString(store.htitle)},
        {QStringLiteral("hwrote"), toQString(store.hwrote)},
        {QStringLiteral("hpages"), toQString(store.hpages)},
        {QStringLiteral("hitems"), toQString(store.hitems)},
        {QStringLiteral("hdate"), toQString(store.hdate)},
    };
    QJsonArray segments;
    for (const redadar::Segment& s : redadar::Segments(store.doctext, store.doclen))
        segments.append(toQString(s.text));
    return QJsonObject{{QStringLiteral("head"), head}, {QStringLiteral("segments"), segments}};
}

QJsonObject pageJson(const redadar::docstore& store)
{
    QJsonArray lengths;
    for (const redadar::Segment& s : redadar::Segments(store.pagetext, store.pagelen))
        lengths.append(int(s.length));
    return QJsonObject{{QStringLiteral("pageno"), store.pageno},
                       {QStringLiteral("pagetext"), toQString(store.pagetext)},
                       {QStringLiteral("pagelen"), lengths}};
}

QJsonObject layoutJson(const redadar::view::Drawing& drawing,
                       const std::function<bool(const std::u16string&)>& found)
{
    using redadar::view::DrawOp;
    QJsonArray ops;
    // The operations go out in the order the drawing holds them. found is asked once for each
    // picture operation, so a picture that is drawn twice is looked up twice.
    for (const DrawOp& op : drawing.ops) {
        if (op.kind == DrawOp::Kind::Text) {
            ops.append(QJsonObject{
                {QStringLiteral("op"), QStringLiteral("text")},
                {QStringLiteral("x"), op.x},
                {QStringLiteral("y"), op.y},
                {QStringLiteral("text"), toQString(redadar::view::lineText(drawing, op))}});
        } else {
            // For a picture operation lineText gives the file name, where for a text operation it
            // gives the printed text.
            ops.append(QJsonObject{
                {QStringLiteral("op"), QStringLiteral("image")},
                {QStringLiteral("x"), op.x},
                {QStringLiteral("y"), op.y},
                {QStringLiteral("w"), qint64(op.w)},
                {QStringLiteral("h"), qint64(op.h)},
                {QStringLiteral("file"), toQString(redadar::view::lineText(drawing, op))},
                {QStringLiteral("found"),
                 found(std::u16string(redadar::view::lineText(drawing, op)))}});
        }
    }
    return QJsonObject{
        {QStringLiteral("vheight"), qint64(drawing.vheight)},
        {QStringLiteral("scroll_max"), qint64(drawing.scrollMax)},
        {QStringLiteral("canvas"), QJsonArray{drawing.canvasWidth, qint64(drawing.canvasHeight)}},
        {QStringLiteral("ops"), ops}};
}

QJsonObject problemsJson(const std::vector<Problem>& problems)
{
    QJsonArray list;
    for (const Problem& p : problems) {
        // Segment 0 means that the problem has no segment of its own and is placed by its page
        // instead. A problem at segment 12 gives "where": 12 whatever its page field holds.
        const QJsonValue where = p.segment != 0 ? QJsonValue(p.segment) : QJsonValue(p.page);
        list.append(
            QJsonObject{{QStringLiteral("what"), p.what}, {QStringLiteral("where"), where}});
    }
    // With no problems the object still has its key, with an empty array as the value.
    return QJsonObject{{QStringLiteral("problems"), list}};
}

}  // namespace fln
