/*
 * Reads a table embed from JSON into rows, cells and runs, writes it back, and measures its grid.
 * Reading is strict about structure and lenient about detail: a missing id, an empty row or a
 * malformed cell refuses the whole table, while an unreadable run is dropped and a bad span
 * becomes 1. Writing leaves out empty optional fields and spans of 1, which the reader restores as
 * the same defaults.
 */
#include "content/format/table_embed_data.h"

#include "platform/json/json_text.h"

#include "content/format/table_run_attributes.h"

#include <limits>

namespace content::format {

namespace {

constexpr qint64 kSaturated = std::numeric_limits<qint64>::max();

// Compares before adding, so the sum cannot overflow. `b` must not be negative, or the subtraction
// itself would; both callers pass at least 1. With `a` at the maximum and `b` 1 the result stays
// at the maximum.
qint64 saturatingAdd(qint64 a, qint64 b) { return a > kSaturated - b ? kSaturated : a + b; }

// Tests for emptiness without trimming: a text of one blank is accepted and kept as it is, unlike
// in trimmedText.
std::optional<QString> nonEmptyText(const Json* value) {
    if (!value) return std::nullopt;
    auto text = textOf(*value);
    if (!text || text->isEmpty()) return std::nullopt;
    return text;
}

// For the fields of an image run: surrounding blanks are dropped, and a blank text counts as
// absent.
std::optional<QString> trimmedText(const Json* value) {
    if (!value) return std::nullopt;
    const auto text = textOf(*value);
    if (!text) return std::nullopt;
    QString trimmed = text->trimmed();
    if (trimmed.isEmpty()) return std::nullopt;
    return trimmed;
}

std::optional<Json> nonEmptyObject(const Json* value) {
    if (!value || !value->is_object() || value->empty()) return std::nullopt;
    return *value;
}

// Only a missing "runs" list fails the cell. An empty list, or one whose entries are all
// unreadable, gives a cell without runs.
std::optional<TableCell> cellFromJson(const Json& object) {
    const Json* runs = member(object, "runs");
    if (!runs || !runs->is_array()) return std::nullopt;
    TableCell cell;
    for (const auto& entry : *runs)
        if (auto run = tableCellRunFromJson(entry)) cell.runs.push_back(std::move(*run));
    cell.colspan = positiveSpanOf(member(object, "colspan"));
    cell.rowspan = positiveSpanOf(member(object, "rowspan"));
    cell.background = nonEmptyText(member(object, "background"));
    cell.borders = nonEmptyObject(member(object, "borders"));
    cell.blockAttributes = nonEmptyObject(member(object, "blockAttributes"));
    return cell;
}

std::optional<TableRow> rowFromJson(const Json& object) {
    const Json* cells = member(object, "cells");
    if (!cells || !cells->is_array() || cells->empty()) return std::nullopt;
    TableRow row;
    for (const auto& entry : *cells) {
        auto cell = entry.is_object() ? cellFromJson(entry) : std::nullopt;
        // One bad cell refuses the row, and through fromJson the table; skipping it would shift
        // the cells after it into the wrong columns.
        if (!cell) return std::nullopt;
        row.cells.push_back(std::move(*cell));
    }
    return row;
}

Json cellToJson(const TableCell& cell) {
    Json object = Json::object();
    Json runs = Json::array();
    for (const auto& run : cell.runs) runs.push_back(tableCellRunToJson(run));
    object["runs"] = std::move(runs);
    // A span of 1 is the reader's default for an absent key, so it is not written.
    if (cell.colspan > 1) object["colspan"] = cell.colspan;
    if (cell.rowspan > 1) object["rowspan"] = cell.rowspan;
    if (cell.background && !cell.background->isEmpty()) object["background"] = *cell.background;
    if (cell.borders && !cell.borders->empty()) object["borders"] = *cell.borders;
    if (cell.blockAttributes && !cell.blockAttributes->empty()) object["blockAttributes"] = *cell.blockAttributes;
    return object;
}

}  // namespace

// The result is at least 1 for any input. 3 gives 3, and the text "2" gives 2 through its text
// form; 0, "-4", null and an absent value give 1.
qint64 positiveSpanOf(const Json* value) {
    if (!value) return 1;
    if (const auto number = integerOf(*value)) return *number > 0 ? *number : 1;
    const auto parsed = parseIntegerText(textFormOf(*value));
    return parsed && *parsed > 0 ? *parsed : 1;
}

std::optional<TableCellRun> tableCellRunFromJson(const Json& object) {
    const auto type = textMember(object, "type");
    if (!type) return std::nullopt;
    if (*type == QLatin1String("text")) {
        // A text run without a readable "text" is kept as an empty run, whereas a formula run
        // without its source is refused.
        return TableTextRun{textMember(object, "text").value_or(QString()),
                            member(object, "attributes") ? sanitizeRunAttributes(*member(object, "attributes"))
                                                         : std::nullopt};
    }
    if (*type == QLatin1String("latexInline") || *type == QLatin1String("latexDisplay")) {
        auto latex = nonEmptyText(member(object, "latex"));
        if (!latex) return std::nullopt;
        if (*type == QLatin1String("latexInline")) return TableInlineLatexRun{*latex};
        return TableDisplayLatexRun{*latex};
    }
    if (*type == QLatin1String("image")) {
        // No field is required: an image run with none of the six still reads as a run.
        return TableImageRun{trimmedText(member(object, "alt")),        trimmedText(member(object, "source")),
                             trimmedText(member(object, "sourcePath")), trimmedText(member(object, "mimeType")),
                             trimmedText(member(object, "embedUuid")),  trimmedText(member(object, "dataUri"))};
    }
    return std::nullopt;
}

Json tableCellRunToJson(const TableCellRun& run) {
    Json object = Json::object();
    if (const auto* text = std::get_if<TableTextRun>(&run)) {
        object["type"] = "text";
        object["text"] = text->text;
        // Sanitised again on writing, so attributes set on a run in code pass the same filter as
        // those read from JSON. When nothing survives, the key is left out.
        if (text->attributes)
            if (auto sanitised = sanitizeRunAttributes(*text->attributes)) object["attributes"] = std::move(*sanitised);
    } else if (const auto* inlineLatex = std::get_if<TableInlineLatexRun>(&run)) {
        object["type"] = "latexInline";
        object["latex"] = inlineLatex->latex;
    } else if (const auto* display = std::get_if<TableDisplayLatexRun>(&run)) {
        object["type"] = "latexDisplay";
        object["latex"] = display->latex;
    } else if (const auto* image = std::get_if<TableImageRun>(&run)) {
        object["type"] = "image";
        const std::pair<const char*, const std::optional<QString>*> fields[] = {
            {"alt", &image->alt},           {"source", &image->source},       {"sourcePath", &image->sourcePath},
            {"mimeType", &image->mimeType}, {"embedUuid", &image->embedUuid}, {"dataUri", &image->dataUri}};
        // Absent and empty fields are both left out, so an empty text set in code reads back as
        // absent.
        for (const auto& [key, value] : fields)
            if (*value && !(*value)->isEmpty()) object[key] = **value;
    }
    return object;
}

std::optional<TableEmbedData> TableEmbedData::fromJson(const Json& object) {
    if (!object.is_object()) return std::nullopt;
    auto id = nonEmptyText(member(object, "id"));
    if (!id) return std::nullopt;
    const Json* rows = member(object, "rows");
    if (!rows || !rows->is_array() || rows->empty()) return std::nullopt;
    TableEmbedData table;
    table.id = *id;
    // An absent version keeps the member's own default. One that is present is read as an integer
    // or through its text form, so "2" gives 2 and "abc" gives 1; unlike a span, 0 or a negative
    // number is taken as it is.
    if (const Json* version = member(object, "version")) {
        if (const auto number = integerOf(*version)) table.version = *number;
        else table.version = parseIntegerText(textFormOf(*version)).value_or(1);
    }
    for (const auto& entry : *rows) {
        auto row = entry.is_object() ? rowFromJson(entry) : std::nullopt;
        // Rows follow the rule of cells: one that cannot be read refuses the table, so a parsed
        // table has at least one row and each row at least one cell.
        if (!row) return std::nullopt;
        table.rows.push_back(std::move(*row));
    }
    table.caption = nonEmptyText(member(object, "caption"));
    if (const Json* widths = member(object, "colWidths"); widths && widths->is_array()) {
        std::vector<double> numbers;
        for (const auto& entry : *widths)
            if (const auto number = numberOf(entry)) numbers.push_back(*number);
        // A list without a single finite number leaves the widths unset instead of storing an
        // empty list.
        if (!numbers.empty()) table.colWidths = std::move(numbers);
    }
    table.tableBorders = nonEmptyObject(member(object, "tableBorders"));
    return table;
}

std::optional<TableEmbedData> TableEmbedData::parse(const QString& text) {
    if (text.isEmpty()) return std::nullopt;
    const auto value = tryDecodeStoredJson(text);
    if (!value) return std::nullopt;
    return fromJson(*value);
}

// The id, version and rows are written even when empty or at their defaults; the other keys only
// when they hold something, matching how fromJson treats empty values as absent.
Json TableEmbedData::toJson() const {
    Json object = Json::object();
    object["id"] = id;
    object["version"] = version;
    Json rowList = Json::array();
    for (const auto& row : rows) {
        Json cells = Json::array();
        for (const auto& cell : row.cells) cells.push_back(cellToJson(cell));
        rowList.push_back(Json{{"cells", std::move(cells)}});
    }
    object["rows"] = std::move(rowList);
    if (caption && !caption->isEmpty()) object["caption"] = *caption;
    if (colWidths && !colWidths->empty()) {
        Json widths = Json::array();
        for (const double width : *colWidths) widths.push_back(width);
        object["colWidths"] = std::move(widths);
    }
    if (tableBorders && !tableBorders->empty()) object["tableBorders"] = *tableBorders;
    return object;
}

QString TableEmbedData::encode() const { return encodeJsonText(toJson()); }

bool TableEmbedData::hasMergedCells() const {
    for (const auto& row : rows)
        for (const auto& cell : row.cells)
            if (cell.colspan > 1 || cell.rowspan > 1) return true;
    return false;
}

// Adds up the colspans of each row and takes the widest sum: rows with spans 2 and 1, and with a
// single 1, give 3. A table without rows gives 0.
qint64 TableEmbedData::columnCount() const {
    qint64 widest = 0;
    for (const auto& row : rows) {
        qint64 sum = 0;
        // Spans read from JSON are already positive, but the field can be set directly; a 0 counts
        // as one column, and saturatingAdd gets the non-negative operand it needs.
        for (const auto& cell : row.cells) sum = saturatingAdd(sum, std::max<qint64>(cell.colspan, 1));
        widest = std::max(widest, sum);
    }
    return widest;
}

qint64 TableEmbedData::rowCount() const {
    // Starts at the number of stored rows, since a rowspan can only reach further down. With two
    // rows and a rowspan of 3 in the second, at index 1, the result is 1 + 3 = 4.
    qint64 deepest = qint64(rows.size());
    for (std::size_t r = 0; r < rows.size(); ++r)
        for (const auto& cell : rows[r].cells)
            deepest = std::max(deepest, saturatingAdd(qint64(r), std::max<qint64>(cell.rowspan, 1)));
    return deepest;
}

// A missing table and a table without a caption give the same bare label.
QString tablePlainText(const std::optional<TableEmbedData>& table) {
    if (table && table->caption && !table->caption->isEmpty())
        return QStringLiteral("[表格: ") + *table->caption + QLatin1Char(']');
    return QStringLiteral("[表格]");
}

}  // namespace content::format
