#pragma once

#include "protocol/models/solution_flow.h"
#include "protocol/uuid.h"
#include "spectrum_editor/session/index/id_slot_table.h"

#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include <optional>
#include <unordered_map>
#include <vector>

// The canvas's column of steps: segments grouped by step key, steps ordered
// along the edges, cards placed top-down with fixed gaps. Layout
// coordinates, origin at the top-left of the column; the scene frame moves
// them into the canvas. Pure: no state between calls.
namespace solution_flow::canvas {

using protocol::Uuid;
namespace models = protocol::models;
using SegmentList = std::vector<models::Ptr<models::SolutionSegment>>;
using EdgeList = std::vector<models::Ptr<models::SolutionSegmentEdge>>;
using MeasuredSizes = std::unordered_map<Uuid, QSizeF>;

inline constexpr double kRailX = 40;
inline constexpr double kCardX = 80;
inline constexpr double kParallelGap = 16;
inline constexpr double kBandTail = 24;
inline constexpr double kStepGap = 48;
inline constexpr double kUnmeasuredHeight = 100;

struct StepGroup {
    QString key;
    std::vector<Uuid> segmentIds;
    int firstIndex = 0;
};

struct PlacedCard {
    models::Ptr<models::SolutionSegment> segment;
    QPointF offset;
    QSizeF size;
    [[nodiscard]] QRectF rect() const { return {offset, size}; }
};

struct StepBand {
    QString key;
    double top = 0;
    std::vector<Uuid> segmentIds;
    bool parallel = false;
    std::optional<double> parallelEnd;
    double end = 0;
};

// Cards in placement order (a flat list with an index, as the map of the
// layout keeps its insertion order).
struct PlacedCards {
    std::vector<PlacedCard> list;
    editor::IdSlotTable byId;
    [[nodiscard]] const PlacedCard* find(const Uuid& id) const {
        const auto at = byId.find(id);
        return at ? &list[*at] : nullptr;
    }
    [[nodiscard]] std::size_t size() const { return list.size(); }
    [[nodiscard]] bool empty() const { return list.empty(); }
};

struct StepLayout {
    PlacedCards cards;
    double railX = kRailX;
    double railTop = 0;
    double railBottom = 0;
    std::vector<StepBand> bands;
};

// The trimmed step key, else the id text.
[[nodiscard]] QString stepGroupKey(const models::SolutionSegment& segment);

[[nodiscard]] std::vector<StepGroup> computeStepGroups(const SegmentList& segments, const EdgeList& edges);

[[nodiscard]] StepLayout layoutSteps(const EdgeList& edges, const MeasuredSizes& measured, const SegmentList& segments,
                                     double cardWidth);

}  // namespace solution_flow::canvas
