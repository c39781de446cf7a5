/*
 * Builds a whole SolutionFlow from short names, so that a test can state its shape in a few lists.
 * handFlow gives each name an id, turns the clues into the ledger, then makes the segments and the
 * edges, all through the same name lookup. The HandFlow it returns carries the flow and that
 * lookup, and namesOf reads the lookup backwards to turn ids into names again.
 */
#pragma once

#include "protocol/models/solution_flow.h"

#include <QString>

#include <map>
#include <vector>

// Small flows written by hand: segments named by letters, edges as "A>B",
// clues listed by segments or linked to them.
namespace presentation_testing {

namespace models = protocol::models;
using protocol::Uuid;

struct HandFlow {
    models::Ptr<models::SolutionFlow> flow;
    std::map<QString, Uuid> ids;  // segment and clue names to ids

    // Searches the map by value, since it is keyed by name. The result follows the order of
    // wanted, and an id without a name is skipped, so it can be shorter than the input.
    [[nodiscard]] std::vector<QString> namesOf(const std::vector<Uuid>& wanted) const {
        std::vector<QString> names;
        for (const auto& id : wanted)
            for (const auto& [name, known] : ids)
                if (known == id) names.push_back(name);
        return names;
    }
};

// The words enter the JSON unescaped, so they must hold no quote or backslash. "A" becomes one
// insert of A followed by the JSON escape for a newline.
inline QString deltaOf(const QString& words) {
    return QStringLiteral("{\"ops\":[{\"insert\":\"%1\\n\"}]}").arg(words);
}

// The two directions are independent and neither is derived from the other, so a clue can be
// listed by A yet linked to B.
struct HandClue {
    QString name;
    std::vector<QString> listedBy;  // segments whose propositionIds hold it
    std::vector<QString> linkedTo;  // its linkedSegmentIds
};

inline HandFlow handFlow(const std::vector<QString>& segments, const std::vector<QString>& edges,
                         const std::vector<HandClue>& clues = {}, const QString& contentId = {}) {
    HandFlow out;
    int n = 0;
    // Numbers a name on first use and returns the same id afterwards. A segment and a clue with
    // one name would share an id.
    const auto idFor = [&](const QString& name) {
        auto found = out.ids.find(name);
        if (found == out.ids.end())
            found = out.ids.emplace(name, Uuid::parse(QStringLiteral("00000000-0000-4000-8000-%1").arg(++n, 12, 10, QChar(u'0'))))
                        .first;
        return found->second;
    };
    // Fixes the numbering to argument order: segments A and B with clue c get 1, 2 and 3. Without
    // these loops the ledger, built first, would number the clues first.
    for (const auto& name : segments) idFor(name);
    for (const auto& clue : clues) idFor(clue.name);
    std::vector<models::Ptr<models::SolutionProposition>> ledger;
    for (const auto& clue : clues) {
        std::vector<Uuid> linked;
        for (const auto& name : clue.linkedTo) linked.push_back(idFor(name));
        ledger.push_back(models::SolutionProposition::create(
            {.id = idFor(clue.name), .text = clue.name, .linkedSegmentIds = linked, .contentDelta = deltaOf(clue.name)}));
    }
    std::vector<models::Ptr<models::SolutionSegment>> built;
    for (const auto& name : segments) {
        std::vector<Uuid> listed;
        // Clues keep their argument order here, whatever the order inside listedBy.
        for (const auto& clue : clues)
            for (const auto& by : clue.listedBy)
                if (by == name) listed.push_back(idFor(clue.name));
        built.push_back(models::SolutionSegment::create({.id = idFor(name),
                                                         .role = models::SolutionSegmentRole::main,
                                                         .type = models::SolutionSegmentType::logical,
                                                         .currentConditionsDelta = deltaOf(name),
                                                         .matchClaims = std::vector<models::Ptr<models::SolutionMatchClaim>>{},
                                                         .derivationDelta = deltaOf(QStringLiteral("推导") + name),
                                                         .propositionIds = listed,
                                                         .stepKey = QStringLiteral("step:") + name}));
    }
    std::vector<models::Ptr<models::SolutionSegmentEdge>> builtEdges;
    for (const auto& edge : edges) {
        // Both parts are read unchecked, so each edge needs a '>'.
        const auto parts = edge.split(u'>');
        builtEdges.push_back(models::SolutionSegmentEdge::create(
            {.fromSegmentId = idFor(parts[0]), .toSegmentId = idFor(parts[1]), .edgeType = models::SolutionSegmentEdgeType::next}));
    }
    // The flow's own id is also kept in ids under "flow", so no segment or clue may use that name.
    out.flow = models::SolutionFlow::create({.id = idFor(QStringLiteral("flow")),
                                             .scopeKind = models::SolutionFlowScopeKind::problem,
                                             .scopeRefId = contentId.isEmpty() ? QStringLiteral("content-x") : contentId,
                                             .segments = std::move(built),
                                             .edges = std::move(builtEdges),
                                             .refs = std::vector<models::Ptr<models::SolutionFlowNodeRef>>{},
                                             .propositionLedger = std::move(ledger)});
    return out;
}

}  // namespace presentation_testing
