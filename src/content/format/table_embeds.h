#pragma once

#include "content/format/table_embed_data.h"

#include <QString>

#include <functional>
#include <optional>

// Tables inside Delta documents: where an embed keeps its table JSON, which
// editor may open a table, and rewriting the runs of stored tables in place.
namespace content::format {

// The table JSON text of an embed value: {"table": text}, {"custom": JSON
// text of an object with a "table" text}, or {"custom": {"table": text}}.
// Only a non-empty text counts.
[[nodiscard]] std::optional<QString> tableJsonOfEmbedValue(const Json& embedValue);
// The non-empty text "table" of a custom payload JSON text.
[[nodiscard]] std::optional<QString> tableJsonOfCustomPayload(const QString& payload);
// The table of an editor embed: type "table" with a text value, or type
// "custom" whose text value holds a "table" text.
[[nodiscard]] std::optional<TableEmbedData> tableOfEmbed(const QString& type, const Json& value);

// Rows present, no merged cell, and every row as long as a non-empty first.
[[nodiscard]] bool isRectangularTable(const TableEmbedData& table);

enum class TableEditAccess { full, mergeCaptionOnly, blockedNonRectangular };
// Merged cells are checked first: such a table may only get a new caption.
[[nodiscard]] TableEditAccess tableEditAccess(const TableEmbedData& table);

// Gives a replacement for one run object, or nullopt to keep it.
using TableRunRewriter = std::function<std::optional<Json>(const Json& run)>;
// Passes every run object of every table in `ops` to `rewriter`; a changed
// table is encoded and written back into its embed in the form it had. True
// when an op changed. Keys of the table JSON that the model does not know
// survive: this works on the JSON itself.
bool rewriteTableEmbedRuns(Json& ops, const TableRunRewriter& rewriter);
// Sets the table JSON of an embed value in its form: "table"; a "custom"
// JSON text of an object; a "custom" object. False when it has none.
bool writeTableJsonIntoEmbedValue(Json& embedValue, const QString& tableJson);

}  // namespace content::format
