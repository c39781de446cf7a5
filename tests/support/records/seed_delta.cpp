/*
 * Assembles rich-text documents as JSON: the op functions each return one insert, the caller
 * gathers them into an array, and deltaText wraps and encodes that array.
 */
#include "seed_delta.h"

#include "content/format/math_embed_data.h"
#include "content/format/table_embed_data.h"

namespace testing_support::records {

using platform::json::Json;

// A plain run has no "attributes" key at all, rather than "bold": false.
Json textOp(const QString& run, bool bold) {
    Json op = Json::object({{"insert", run.toStdString()}});
    if (bold) op["attributes"] = Json::object({{"bold", true}});
    return op;
}

Json formulaOp(const QString& latex, const protocol::Uuid& formulaId) {
    return Json::object({{"insert", content::format::buildMathCustomEmbedValue(latex, std::nullopt, std::nullopt,
                                                                               formulaId.toString())}});
}

Json tableOp(const protocol::Uuid& tableId, const std::vector<std::vector<QString>>& cells, const QString& caption) {
    content::format::TableEmbedData data;
    data.id = tableId.toString();
    data.caption = caption;
    for (const auto& row : cells) {
        content::format::TableRow tableRow;
        // Each cell becomes a single run without attributes. Rows are not padded, so uneven input
        // stays uneven.
        for (const auto& cell : row)
            tableRow.cells.push_back({.runs = {content::format::TableTextRun{.text = cell, .attributes = {}}}});
        data.rows.push_back(std::move(tableRow));
    }
    // The table is encoded twice: its own text sits as a string under "table", and that object is
    // encoded again as the string under "custom".
    const std::string payload = platform::json::encode(Json::object({{"table", data.encode().toStdString()}}));
    return Json::object({{"insert", Json::object({{"custom", payload}})}});
}

QString deltaText(Json ops) {
    return QString::fromStdString(platform::json::encode(Json::object({{"ops", std::move(ops)}})));
}

}  // namespace testing_support::records
