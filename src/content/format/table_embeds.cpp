/*
 * Finds the JSON text of a table inside a Delta embed value, decides how far a table may be
 * edited, and rewrites the runs of stored tables. rewriteTableEmbedRuns takes the text found by
 * tableJsonOfEmbedValue, edits a decoded copy and hands the new text to
 * writeTableJsonIntoEmbedValue. tableOfEmbed goes through TableEmbedData::parse instead, so the
 * model's rules apply there but not to a rewrite. Nothing is kept between calls.
 */
#include "content/format/table_embeds.h"

#include "content/format/delta_readers.h"
#include "platform/json/json_text.h"

namespace content::format {

namespace {

std::optional<QString> nonEmptyTableText(const Json& object) {
    auto text = textMember(object, "table");
    if (!text || text->isEmpty()) return std::nullopt;
    return text;
}

}  // namespace

std::optional<QString> tableJsonOfEmbedValue(const Json& embedValue) {
    if (!embedValue.is_object()) return std::nullopt;
    // An empty "table" text counts as absent, so the custom payload is still tried.
    if (auto direct = nonEmptyTableText(embedValue)) return direct;
    const auto custom = customPayloadOf(embedValue);
    if (!custom) return std::nullopt;
    return nonEmptyTableText(*custom);
}

std::optional<QString> tableJsonOfCustomPayload(const QString& payload) {
    const auto decoded = tryDecodeStoredJson(payload);
    if (!decoded) return std::nullopt;
    return nonEmptyTableText(*decoded);
}

std::optional<TableEmbedData> tableOfEmbed(const QString& type, const Json& value) {
    const auto text = textOf(value);
    if (!text) return std::nullopt;
    if (type == QLatin1String("table")) return TableEmbedData::parse(*text);
    if (type == QLatin1String("custom")) {
        // There are two layers of JSON: the payload is decoded once to reach its "table" text, and
        // parse then decodes that text.
        const auto json = tableJsonOfCustomPayload(*text);
        return json ? TableEmbedData::parse(*json) : std::nullopt;
    }
    return std::nullopt;
}

bool isRectangularTable(const TableEmbedData& table) {
    // The test for no rows has to come first, because front() on an empty vector is undefined.
    // Cell counts equal widths only once merged cells are ruled out; rows of 3, 3 and 2 cells then
    // fail at the third.
    if (table.rows.empty() || table.hasMergedCells() || table.rows.front().cells.empty()) return false;
    const std::size_t width = table.rows.front().cells.size();
    for (const auto& row : table.rows)
        if (row.cells.size() != width) return false;
    return true;
}

TableEditAccess tableEditAccess(const TableEmbedData& table) {
    // isRectangularTable refuses merged tables too, so asking it first would block them instead of
    // leaving the caption open. An unmerged table without rows, or with an empty first row, ends
    // as blocked.
    if (table.hasMergedCells()) return TableEditAccess::mergeCaptionOnly;
    if (isRectangularTable(table)) return TableEditAccess::full;
    return TableEditAccess::blockedNonRectangular;
}

bool rewriteTableEmbedRuns(Json& ops, const TableRunRewriter& rewriter) {
    if (!ops.is_array()) return false;
    bool changedAny = false;
    for (auto& op : ops) {
        if (!op.is_object()) continue;
        const auto insertIt = op.find("insert");
        if (insertIt == op.end() || !insertIt->is_object()) continue;
        const auto tableJson = tableJsonOfEmbedValue(*insertIt);
        if (!tableJson) continue;
        auto table = tryDecodeStoredJson(*tableJson);
        if (!table || !table->is_object()) continue;
        const auto rowsIt = table->find("rows");
        if (rowsIt == table->end() || !rowsIt->is_array()) continue;
        bool changed = false;
        for (auto& row : *rowsIt) {
            if (!row.is_object()) continue;
            const auto cellsIt = row.find("cells");
            if (cellsIt == row.end() || !cellsIt->is_array()) continue;
            for (auto& cell : *cellsIt) {
                if (!cell.is_object()) continue;
                const auto runsIt = cell.find("runs");
                if (runsIt == cell.end() || !runsIt->is_array()) continue;
                for (auto& run : *runsIt) {
                    if (!run.is_object()) continue;
                    // The replacement is stored as given, without a check against the run model.
                    // The rewriter also runs for a table whose encoding fails later, so having
                    // been called does not mean its replacement was kept.
                    if (auto replacement = rewriter(run)) {
                        run = std::move(*replacement);
                        changed = true;
                    }
                }
            }
        }
        // A table without replacements is not encoded again, so its stored text keeps its exact
        // spelling and key order.
        if (!changed) continue;
        // The write goes to a copy, so a refused one leaves the op's insert as it was.
        Json insert = *insertIt;
        QString encoded;
        try {
            encoded = encodeJsonText(*table);
        } catch (const platform::Failure&) {
            continue;  // a table holding 1e400 has no JSON text: leave the op whole
        }
        if (writeTableJsonIntoEmbedValue(insert, encoded)) {
            *insertIt = std::move(insert);
            changedAny = true;
        }
    }
    return changedAny;
}

bool writeTableJsonIntoEmbedValue(Json& embedValue, const QString& tableJson) {
    if (!embedValue.is_object()) return false;
    if (embedValue.contains("table")) {
        embedValue["table"] = tableJson;
        return true;
    }
    const auto customIt = embedValue.find("custom");
    if (customIt == embedValue.end()) return false;
    if (const auto text = textOf(*customIt); text && !text->isEmpty()) {
        // Only "table" is set in the decoded payload, so its other members are carried into the
        // new text.
        if (auto decoded = tryDecodeStoredJson(*text); decoded && decoded->is_object()) {
            (*decoded)["table"] = tableJson;
            *customIt = encodeJsonText(*decoded);
            return true;
        }
    }
    if (customIt->is_object()) {
        Json copy = *customIt;
        copy["table"] = tableJson;
        *customIt = std::move(copy);
        return true;
    }
    return false;
}

}  // namespace content::format
