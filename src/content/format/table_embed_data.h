#pragma once

#include "content/format/stored_json.h"

#include <QString>

#include <optional>
#include <variant>
#include <vector>

namespace content::format {

struct TableTextRun {
    QString text;
    std::optional<Json> attributes;  // sanitised, never empty
    friend bool operator==(const TableTextRun&, const TableTextRun&) = default;
};
struct TableInlineLatexRun {
    QString latex;
    friend bool operator==(const TableInlineLatexRun&, const TableInlineLatexRun&) = default;
};
struct TableDisplayLatexRun {
    QString latex;
    friend bool operator==(const TableDisplayLatexRun&, const TableDisplayLatexRun&) = default;
};
// Each field trimmed and never empty when present.
struct TableImageRun {
    std::optional<QString> alt;
    std::optional<QString> source;
    std::optional<QString> sourcePath;
    std::optional<QString> mimeType;
    std::optional<QString> embedUuid;
    std::optional<QString> dataUri;
    friend bool operator==(const TableImageRun&, const TableImageRun&) = default;
};
using TableCellRun = std::variant<TableTextRun, TableInlineLatexRun, TableDisplayLatexRun, TableImageRun>;

struct TableCell {
    std::vector<TableCellRun> runs;
    // As stored (at least 1); large values are refused by the grid check.
    qint64 colspan = 1;
    qint64 rowspan = 1;
    std::optional<QString> background;
    std::optional<Json> borders;
    std::optional<Json> blockAttributes;
    friend bool operator==(const TableCell&, const TableCell&) = default;
};

struct TableRow {
    std::vector<TableCell> cells;
    friend bool operator==(const TableRow&, const TableRow&) = default;
};

// One table of rich content, read tolerantly from its JSON text and written
// compactly in a fixed key order.
struct TableEmbedData {
    QString id;
    qint64 version = 1;
    std::vector<TableRow> rows;
    std::optional<QString> caption;
    std::optional<std::vector<double>> colWidths;
    std::optional<Json> tableBorders;

    // nullopt when a required part breaks its rule; optional parts that break
    // theirs are dropped one by one.
    [[nodiscard]] static std::optional<TableEmbedData> fromJson(const Json& object);
    // nullopt for the empty text and text that is not JSON of an object too.
    [[nodiscard]] static std::optional<TableEmbedData> parse(const QString& text);

    [[nodiscard]] Json toJson() const;
    // Throws platform::ArgumentError when a kept border or attribute object
    // holds a non-finite number.
    [[nodiscard]] QString encode() const;

    [[nodiscard]] bool hasMergedCells() const;
    // The widest row's sum of spans; 0 without cells. Saturates instead of
    // overflowing.
    [[nodiscard]] qint64 columnCount() const;
    // The rows, or deeper when a rowspan reaches below the last one.
    [[nodiscard]] qint64 rowCount() const;

    friend bool operator==(const TableEmbedData&, const TableEmbedData&) = default;
};

[[nodiscard]] std::optional<TableCellRun> tableCellRunFromJson(const Json& object);
[[nodiscard]] Json tableCellRunToJson(const TableCellRun& run);

// A span: an integer above 0, else its text parsed as one, else 1.
[[nodiscard]] qint64 positiveSpanOf(const Json* value);

// "[表格: caption]" or "[表格]".
[[nodiscard]] QString tablePlainText(const std::optional<TableEmbedData>& table);

}  // namespace content::format
