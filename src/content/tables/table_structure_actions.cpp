/*
 * Builds the insert and delete handles for the strips beside an editable table, finds the handle
 * nearest to a pointer and names handles by kind and index. It also computes column widths for a
 * drag on a column boundary. All functions are pure: they return new values and leave applying
 * them to the caller.
 */
#include "content/tables/table_structure_actions.h"

#include <algorithm>
#include <cmath>

namespace content::tables {

namespace {

constexpr double kStripCentre = kStructureStripThickness / 2;

TableStructureAction action(TableStructureTargetKind kind, int index, QPointF offset, bool enabled) {
    const bool insert = kind == TableStructureTargetKind::insertRow || kind == TableStructureTargetKind::insertColumn;
    const bool row = kind == TableStructureTargetKind::insertRow || kind == TableStructureTargetKind::deleteRow;
    // The tooltip counts from 1 while the action keeps its zero-based index: inserting at index 2
    // reads "插入第 3 行位置".
    const QString number = QString::number(index + 1);
    const QString tooltip = insert ? QStringLiteral("插入第 ") + number + (row ? QStringLiteral(" 行位置") : QStringLiteral(" 列位置"))
                                   : QStringLiteral("删除第 ") + number + (row ? QStringLiteral(" 行") : QStringLiteral(" 列"));
    return {kind, index, offset, enabled, tooltip, insert ? QStringLiteral("+") : QStringLiteral("-")};
}

}  // namespace

std::vector<TableStructureAction> rowStructureActions(int rowCount, int row, double rowHeight) {
    return {
        action(TableStructureTargetKind::insertRow, row, {kStripCentre, 0}, true),
        action(TableStructureTargetKind::deleteRow, row, {kStripCentre, rowHeight / 2}, rowCount > 1),
        action(TableStructureTargetKind::insertRow, row + 1, {kStripCentre, rowHeight}, true),
    };
}

std::vector<TableStructureAction> columnStructureActions(const std::vector<double>& widths) {
    std::vector<TableStructureAction> actions;
    // x is the left edge of the current column. Widths {100, 60} put "+" at 0, 100 and 160, and
    // "-" at 50 and 130. With no columns, one "+" at 0 remains.
    double x = 0;
    const int n = int(widths.size());
    for (int j = 0; j < n; ++j) {
        const double w = widths[std::size_t(j)];
        actions.push_back(action(TableStructureTargetKind::insertColumn, j, {x, kStripCentre}, true));
        actions.push_back(action(TableStructureTargetKind::deleteColumn, j, {x + w / 2, kStripCentre}, n >= 2));
        x += w;
    }
    actions.push_back(action(TableStructureTargetKind::insertColumn, n, {x, kStripCentre}, true));
    return actions;
}

std::optional<TableStructureAction> nearestStructureAction(StripAxis axis, QPointF position,
                                                           const std::vector<TableStructureAction>& actions) {
    // Only the coordinate along the strip counts; distance across it is ignored. Disabled actions
    // compete too, so the caller must check enabled on the result.
    const auto along = [axis](QPointF p) { return axis == StripAxis::horizontal ? p.x() : p.y(); };
    const TableStructureAction* best = nullptr;
    double bestDistance = 0;
    for (const auto& candidate : actions) {
        const double distance = std::abs(along(candidate.offset) - along(position));
        // The strict comparison keeps the earlier of two equals: at x = 75, between "-" at 50 and
        // "+" at 100, the "-" wins.
        if (!best || distance < bestDistance) {
            best = &candidate;
            bestDistance = distance;
        }
    }
    if (!best) return std::nullopt;
    return *best;
}

namespace {

QString kindKey(TableStructureTargetKind kind) {
    switch (kind) {
    case TableStructureTargetKind::insertRow: return QStringLiteral("table-edit-insert-row");
    case TableStructureTargetKind::deleteRow: return QStringLiteral("table-edit-delete-row");
    case TableStructureTargetKind::insertColumn: return QStringLiteral("table-edit-insert-col");
    case TableStructureTargetKind::deleteColumn: return QStringLiteral("table-edit-delete-col");
    }
    return {};
}

}  // namespace

QString structureActionKey(const TableStructureAction& action) {
    return kindKey(action.kind) + u'-' + QString::number(action.index);
}

QString structureActionHoverKey(const TableStructureAction& action) {
    return kindKey(action.kind) + QStringLiteral("-hover-") + QString::number(action.index);
}

std::optional<std::vector<double>> resizeColumnPair(const std::vector<double>& widths, int boundary, double left,
                                                    double right) {
    // n widths have n - 1 inner boundaries. The size becomes an int before the subtraction, so an
    // empty list gives -1 instead of wrapping round.
    if (boundary < 0 || boundary >= int(widths.size()) - 1) return std::nullopt;
    auto next = widths;
    // Both values are stored as given, without a check of minimum or sum; draggedColumnPair yields
    // a pair that keeps both.
    next[std::size_t(boundary)] = left;
    next[std::size_t(boundary) + 1] = right;
    return next;
}

std::optional<std::pair<double, double>> draggedColumnPair(double startLeft, double startRight, double drag) {
    const double total = startLeft + startRight;
    // Written as a negation so that a NaN total is refused as well. A total of at least 96 also
    // keeps the lower clamp bound from passing the upper one, which std::clamp requires.
    if (!(total >= kMinResizePairWidth)) return std::nullopt;
    // Start widths 100 and 80 with a drag of 60 would give 160; the clamp stops at 180 - 48 = 132,
    // leaving 48 on the right. The total never changes, so other columns stay put.
    const double left = std::clamp(startLeft + drag, kMinResizedColumnWidth, total - kMinResizedColumnWidth);
    return std::make_pair(left, total - left);
}

}  // namespace content::tables
