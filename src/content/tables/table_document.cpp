/*
 * Finds a table embed in a rich text document and replaces, removes or inserts it. A locator keeps
 * the controller, an offset and a copy of the embed. Before a write or a delete, locateTableEmbed
 * looks the table up again, since edits made meanwhile may have moved it. Both then replace one
 * position through the controller; when the table is missing or ambiguous they change nothing and
 * return false.
 */
#include "content/tables/table_document.h"

#include "content/format/table_embeds.h"
#include "platform/richtext/json_equivalence.h"
#include "platform/richtext/rich_text_controller.h"

#include <QUuid>

namespace content::tables {

namespace format = content::format;
using platform::richtext::Delta;
using platform::richtext::Selection;

namespace {

// Points to the op rather than copying it, so the result has to be used before the document
// changes. Text at the offset gives null, just as an offset without an op does.
const platform::richtext::Op* embedOpAt(const platform::richtext::RichTextController& controller, qint64 offset) {
    const auto leaf = controller.document().opAt(offset);
    if (!leaf || !leaf->op->isEmbed()) return nullptr;
    return leaf->op;
}

// `tableJson` is the text taken from `embed`. Without one only the direct comparison counts, so
// two embeds that hold no table do not match by both having none.
bool holdsSameTable(const format::Json& candidate, const format::Json& embed,
                    const std::optional<QString>& tableJson) {
    if (!candidate.is_object() || candidate.size() != 1) return false;
    if (platform::richtext::jsonEquivalent(candidate, embed)) return true;
    // The same table text in the other form (a custom payload) matches too.
    return tableJson && format::tableJsonOfEmbedValue(candidate) == tableJson;
}

template <class Visit>
void eachEmbedOp(const Delta& document, Visit visit) {
    // Text ops move the count on too: after text of length 5, an embed is visited with offset 5.
    qint64 offset = 0;
    for (const auto& op : document.ops()) {
        if (op.isEmbed()) visit(op.embed(), offset);
        offset += op.length();
    }
}

}  // namespace

std::optional<TableEmbedLocator> TableEmbedLocator::at(std::shared_ptr<platform::richtext::RichTextController> controller,
                                                       qint64 offset) {
    if (!controller || controller->isDisposed()) return std::nullopt;
    const auto* op = embedOpAt(*controller, offset);
    if (!op || !format::tableJsonOfEmbedValue(op->embed())) return std::nullopt;
    // `op` stays valid after the move: the new locator already holds the controller when the embed
    // is copied.
    return TableEmbedLocator{std::move(controller), offset, op->embed()};
}

QString TableEmbedLocator::kind() const {
    return embed.is_object() && embed.contains("custom") ? QStringLiteral("custom") : QStringLiteral("table");
}

std::optional<qint64> locateTableEmbed(const TableEmbedLocator& locator) {
    if (!locator.controller || locator.controller->isDisposed()) return std::nullopt;
    const auto& controller = *locator.controller;
    if (const auto* op = embedOpAt(controller, locator.offset);
        op && platform::richtext::jsonEquivalent(op->embed(), locator.embed))
        return locator.offset;

    // The tapped offset no longer holds the value. If the table was at 12 and three characters
    // were typed before it, this scan finds it at 15.
    const auto tableJson = format::tableJsonOfEmbedValue(locator.embed);
    std::optional<qint64> match;
    int matches = 0;
    eachEmbedOp(controller.document(), [&](const format::Json& embed, qint64 offset) {
        if (!holdsSameTable(embed, locator.embed, tableJson)) return;
        // Counting goes on after the first hit, because a second makes the choice ambiguous. Two
        // identical copies sharing an id count 2 here and 2 again by id, so the result is none.
        if (++matches == 1) match = offset;
    });
    if (matches == 1) return match;

    const auto table = tableJson ? format::TableEmbedData::parse(*tableJson) : std::nullopt;
    // An empty id would match every other table without one, so the search by id needs a real one.
    if (!table || table->id.isEmpty()) return std::nullopt;
    std::optional<qint64> candidate;
    int candidates = 0;
    eachEmbedOp(controller.document(), [&](const format::Json& embed, qint64 offset) {
        const auto text = format::tableJsonOfEmbedValue(embed);
        if (!text) return;
        const auto other = format::TableEmbedData::parse(*text);
        if (!other || other->id != table->id) return;
        if (++candidates == 1) candidate = offset;
    });
    if (candidates == 1) return candidate;
    return std::nullopt;
}

format::Json makeTableEmbed(const format::TableEmbedData& table, const QString& kind) {
    const std::string text = table.encode().toStdString();
    if (kind == QLatin1String("custom")) {
        format::Json payload = format::Json::object();
        payload["table"] = text;
        return format::Json{{"custom", payload.dump()}};
    }
    return format::Json{{"table", text}};
}

bool writeTableBack(const TableEmbedLocator& locator, const format::TableEmbedData& table) {
    const auto offset = locateTableEmbed(locator);
    if (!offset) return false;
    const auto* op = embedOpAt(*locator.controller, *offset);
    const auto embed = makeTableEmbed(table, locator.kind());
    // The old op's attributes pass to the new one, so formatting set on the embed survives the
    // edit.
    locator.controller->replace(*offset, 1, Delta().insertEmbed(embed, op ? op->attributes() : format::Json()),
                                Selection::collapsed(*offset + 1));
    return true;
}

bool deleteTableEmbed(const TableEmbedLocator& locator) {
    const auto offset = locateTableEmbed(locator);
    if (!offset) return false;
    locator.controller->replace(*offset, 1, Delta(), Selection::collapsed(*offset));
    return true;
}

format::TableEmbedData newDefaultTableEmbed() {
    format::TableEmbedData table;
    table.id = QUuid::createUuid().toString(QUuid::WithoutBraces);
    table.version = 1;
    table.rows = {format::TableRow{{format::TableCell{}, format::TableCell{}}},
                  format::TableRow{{format::TableCell{}, format::TableCell{}}}};
    return table;
}

qint64 insertTableAtSelection(platform::richtext::RichTextController& controller, const format::TableEmbedData& table) {
    const auto embed = makeTableEmbed(table, QStringLiteral("table"));
    const qint64 last = std::max<qint64>(controller.length() - 1, 0);
    const auto selection = controller.selection();
    qint64 index = last;
    qint64 length = 0;
    if (selection.base >= 0 && selection.extent >= 0) {
        // The final line break stays out of reach. With length 10, `last` is 9: a selection from 5
        // to 10 replaces 4 positions from 5, and no selection inserts at 9.
        index = std::clamp<qint64>(selection.start(), 0, last);
        length = std::clamp<qint64>(selection.end() - selection.start(), 0, last - index);
    }
    controller.replace(index, length, Delta().insertEmbed(embed), Selection::collapsed(index + 1));
    return index;
}

}  // namespace content::tables
