#pragma once

#include "content/format/table_embed_data.h"

#include <optional>
#include <variant>
#include <vector>

namespace content::tables {

struct TableCellText {
    QString text;
    std::optional<content::format::Json> attributes;
};
struct TableCellInlineFormula {
    QString latex;
};
struct TableCellDisplayFormula {
    QString latex;
};
struct TableCellImage {
    content::format::TableImageRun run;
};
using TableCellSegment = std::variant<TableCellText, TableCellInlineFormula, TableCellDisplayFormula, TableCellImage>;

// A table cell as the edit dialog edits it: adjacent text runs joined into
// one text, formulas and images as their own segments. The cell remembers
// the stored cell it was made from, so that a cell moved by a row or column
// insert is still written back as itself when nothing in it changed; a cell
// made by a structure operation has none.
struct EditableTableCell {
    std::vector<TableCellSegment> segments;
    qint64 colspan = 1;
    qint64 rowspan = 1;
    std::optional<QString> background;
    std::optional<content::format::Json> borders;
    std::optional<content::format::Json> blockAttributes;
    std::optional<content::format::TableCell> origin;

    [[nodiscard]] static EditableTableCell fromStoredCell(const content::format::TableCell& cell);
    // An empty cell with the styles of `neighbour` (none: unstyled).
    [[nodiscard]] static EditableTableCell styledLike(const EditableTableCell* neighbour);

    // The origin cell itself when the segments still equal its own;
    // otherwise runs made from the segments (empty texts and blank formulas
    // dropped, formulas trimmed) with this cell's spans and styles.
    [[nodiscard]] content::format::TableCell toStoredCell() const;
    [[nodiscard]] EditableTableCell withSegments(std::vector<TableCellSegment> segments) const;
};

[[nodiscard]] std::vector<TableCellSegment> segmentsOfRuns(const std::vector<content::format::TableCellRun>& runs);

// Texts by their text (attributes aside), formulas by LaTeX, images always equal.
[[nodiscard]] bool segmentsEqual(const std::vector<TableCellSegment>& a, const std::vector<TableCellSegment>& b);

// The i-th segment of each kind, counting that kind only. A text beyond the
// last text segment is appended (an empty one changes nothing); a formula
// without its segment changes nothing. LaTeX stays untrimmed until saving.
[[nodiscard]] EditableTableCell replaceCellText(const EditableTableCell& cell, int index, const QString& text);
[[nodiscard]] EditableTableCell replaceInlineFormula(const EditableTableCell& cell, int index, const QString& latex);
[[nodiscard]] EditableTableCell replaceDisplayFormula(const EditableTableCell& cell, int index, const QString& latex);

// A text or formula that is not blank, or any image.
[[nodiscard]] bool cellHasContent(const EditableTableCell& cell);

}  // namespace content::tables
