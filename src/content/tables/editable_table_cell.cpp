/*
 * Converts table cells between their stored runs and the segments an editor works on.
 * fromStoredCell joins the runs into segments and keeps the stored cell as origin; the replace
 * functions each return a changed copy and leave their input alone; toStoredCell gives back the
 * origin or builds new runs. Segments are addressed by their position among those of the same
 * kind, not by their position in the cell.
 */
#include "content/tables/editable_table_cell.h"

namespace content::tables {

namespace format = content::format;

// Text is held in `pending` until a run of another kind, or the end, closes it. The runs "ab",
// "cd", formula x, "e" become the text "abcd", the formula and the text "e".
std::vector<TableCellSegment> segmentsOfRuns(const std::vector<format::TableCellRun>& runs) {
    std::vector<TableCellSegment> segments;
    std::optional<TableCellText> pending;
    const auto flush = [&] {
        if (pending) segments.emplace_back(std::move(*pending));
        // A moved-from optional still holds a value, so without the reset the next flush would add
        // an extra text segment.
        pending.reset();
    };
    for (const auto& run : runs) {
        if (const auto* text = std::get_if<format::TableTextRun>(&run)) {
            // Joined text keeps the attributes of its first run.
            if (pending) pending->text += text->text;
            else pending = TableCellText{text->text, text->attributes};
            continue;
        }
        // The text before a formula or image has to go in first, or the segments would change
        // order.
        flush();
        if (const auto* inlineRun = std::get_if<format::TableInlineLatexRun>(&run))
            segments.emplace_back(TableCellInlineFormula{inlineRun->latex});
        else if (const auto* display = std::get_if<format::TableDisplayLatexRun>(&run))
            segments.emplace_back(TableCellDisplayFormula{display->latex});
        else if (const auto* image = std::get_if<format::TableImageRun>(&run))
            segments.emplace_back(TableCellImage{*image});
    }
    // Text at the end of the cell has no later run to close it.
    flush();
    return segments;
}

EditableTableCell EditableTableCell::fromStoredCell(const format::TableCell& cell) {
    EditableTableCell editable;
    editable.segments = segmentsOfRuns(cell.runs);
    editable.colspan = cell.colspan;
    editable.rowspan = cell.rowspan;
    editable.background = cell.background;
    editable.borders = cell.borders;
    editable.blockAttributes = cell.blockAttributes;
    // Joining loses the run boundaries and the attributes of later runs; the origin is the only
    // place that still has them.
    editable.origin = cell;
    return editable;
}

// Only the look is copied: both spans stay 1, and with no origin toStoredCell builds the cell from
// its segments.
EditableTableCell EditableTableCell::styledLike(const EditableTableCell* neighbour) {
    EditableTableCell cell;
    if (!neighbour) return cell;
    cell.background = neighbour->background;
    cell.borders = neighbour->borders;
    cell.blockAttributes = neighbour->blockAttributes;
    return cell;
}

bool segmentsEqual(const std::vector<TableCellSegment>& a, const std::vector<TableCellSegment>& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        // Once the kinds match, the std::get calls on b below cannot throw.
        if (a[i].index() != b[i].index()) return false;
        if (const auto* text = std::get_if<TableCellText>(&a[i])) {
            if (text->text != std::get<TableCellText>(b[i]).text) return false;
        } else if (const auto* inlineFormula = std::get_if<TableCellInlineFormula>(&a[i])) {
            if (inlineFormula->latex != std::get<TableCellInlineFormula>(b[i]).latex) return false;
        } else if (const auto* display = std::get_if<TableCellDisplayFormula>(&a[i])) {
            if (display->latex != std::get<TableCellDisplayFormula>(b[i]).latex) return false;
        }
    }
    return true;
}

format::TableCell EditableTableCell::toStoredCell() const {
    // The origin's runs are joined again for the comparison, so both sides have the same shape. A
    // bold "a" followed by a plain "b" comes back as those two runs if untouched; edited to "abc"
    // it becomes one bold run.
    if (origin && segmentsEqual(segments, segmentsOfRuns(origin->runs))) return *origin;
    format::TableCell cell;
    for (const auto& segment : segments) {
        if (const auto* text = std::get_if<TableCellText>(&segment)) {
            // Only an empty text is dropped; one made of spaces is kept as it is, unlike a blank
            // formula.
            if (!text->text.isEmpty()) cell.runs.emplace_back(format::TableTextRun{text->text, text->attributes});
        } else if (const auto* inlineFormula = std::get_if<TableCellInlineFormula>(&segment)) {
            const QString latex = inlineFormula->latex.trimmed();
            if (!latex.isEmpty()) cell.runs.emplace_back(format::TableInlineLatexRun{latex});
        } else if (const auto* display = std::get_if<TableCellDisplayFormula>(&segment)) {
            const QString latex = display->latex.trimmed();
            if (!latex.isEmpty()) cell.runs.emplace_back(format::TableDisplayLatexRun{latex});
        } else if (const auto* image = std::get_if<TableCellImage>(&segment)) {
            cell.runs.emplace_back(image->run);
        }
    }
    cell.colspan = colspan;
    cell.rowspan = rowspan;
    cell.background = background;
    cell.borders = borders;
    cell.blockAttributes = blockAttributes;
    return cell;
}

EditableTableCell EditableTableCell::withSegments(std::vector<TableCellSegment> newSegments) const {
    // The copy keeps its origin, so a text changed from "a" to "b" and back to "a" is again stored
    // as the origin.
    EditableTableCell copy = *this;
    copy.segments = std::move(newSegments);
    return copy;
}

namespace {

// The segment that is the index-th of kind Segment, or null.
template <class Segment>
Segment* nthOfKind(std::vector<TableCellSegment>& segments, int index) {
    // In text, formula, text, index 1 of the text kind is the third segment. A negative index
    // matches nothing.
    int seen = 0;
    for (auto& segment : segments)
        if (auto* match = std::get_if<Segment>(&segment)) {
            if (seen == index) return match;
            ++seen;
        }
    return nullptr;
}

template <class Formula>
EditableTableCell replaceFormula(const EditableTableCell& cell, int index, const QString& latex) {
    // The search runs on a copy, because the pointer it returns is written through and `cell` must
    // stay unchanged.
    auto segments = cell.segments;
    auto* formula = nthOfKind<Formula>(segments, index);
    if (!formula) return cell;
    formula->latex = latex;
    return cell.withSegments(std::move(segments));
}

}  // namespace

EditableTableCell replaceCellText(const EditableTableCell& cell, int index, const QString& text) {
    auto segments = cell.segments;
    if (auto* segment = nthOfKind<TableCellText>(segments, index)) {
        // Only the words change; the segment keeps its attributes.
        segment->text = text;
        return cell.withSegments(std::move(segments));
    }
    if (text.isEmpty()) return cell;
    // The index isn't used for the position: index 5 in a cell with one text still adds the second
    // text, after every other segment and without attributes.
    segments.emplace_back(TableCellText{text, std::nullopt});
    return cell.withSegments(std::move(segments));
}

EditableTableCell replaceInlineFormula(const EditableTableCell& cell, int index, const QString& latex) {
    return replaceFormula<TableCellInlineFormula>(cell, index, latex);
}

EditableTableCell replaceDisplayFormula(const EditableTableCell& cell, int index, const QString& latex) {
    return replaceFormula<TableCellDisplayFormula>(cell, index, latex);
}

bool cellHasContent(const EditableTableCell& cell) {
    for (const auto& segment : cell.segments) {
        if (const auto* text = std::get_if<TableCellText>(&segment)) {
            if (!text->text.trimmed().isEmpty()) return true;
        } else if (const auto* inlineFormula = std::get_if<TableCellInlineFormula>(&segment)) {
            if (!inlineFormula->latex.trimmed().isEmpty()) return true;
        } else if (const auto* display = std::get_if<TableCellDisplayFormula>(&segment)) {
            if (!display->latex.trimmed().isEmpty()) return true;
        } else {
            // What remains is an image. A kind added to the variant would also count as content
            // here until it gets a branch of its own.
            return true;
        }
    }
    return false;
}

}  // namespace content::tables
