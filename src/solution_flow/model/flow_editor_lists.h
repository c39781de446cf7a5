#pragma once

#include "solution_flow/model/flow_checks.h"
#include "solution_flow/model/flow_records.h"

#include "spectrum_editor/session/flows/solution_flow_graph.h"

#include <QString>
#include <QStringList>

#include <map>
#include <optional>
#include <vector>

// The small views of a flow that the editor recomputes on every build (the
// warnings with their texts, the two structure notices, a segment's badges
// and clue lists) and "一键迁移", which connects the segments of a flow that
// has none of its edges yet.
namespace solution_flow::model {

// A problem's key to its title prefix ("题目 " + number + "：").
using ProblemTitlePrefixes = std::map<QString, QString>;

struct FlowIssueLists {
    std::vector<ValidationIssue> issues;  // the warnings, in input order
    QStringList messages;                 // the text to show for each
};

[[nodiscard]] FlowIssueLists collectWarningIssues(const std::vector<ValidationIssue>& issues,
                                                  const std::optional<ProblemTitlePrefixes>& prefixes = {});
// The prefix of the issue's problem before its message, unless the prefix is
// empty or already there.
[[nodiscard]] QString prefixIssueMessage(const ProblemTitlePrefixes& prefixes, const ValidationIssue& issue);

// Two segments or more and no edge: an older structure.
[[nodiscard]] bool needsStructureMigration(const models::SolutionFlow& flow);
// The flow's head is its stem-analysis segment.
[[nodiscard]] bool problemFlowHasStemHead(const models::SolutionFlow& flow);

// "初始环节", "最终结论", "包含分支", "包含合流", each when its degree holds;
// degrees not given come from the graph (0 for an unknown segment).
[[nodiscard]] QStringList segmentStructureBadges(const editor::SolutionFlowGraph& graph, const Uuid& segmentId,
                                                 std::optional<int> inDegree = {}, std::optional<int> outDegree = {});

// The ledger clues the segment introduces or that are linked to it, each
// once, in ledger order.
[[nodiscard]] Ledger propositionsForSegment(const models::SolutionSegment& segment, const Ledger& ledger);
// The same for every segment of one step key.
[[nodiscard]] Ledger stepPropositions(const Ledger& ledger, const Segments& segments, const QString& stepKey);

// For a flow that needs migration: edges from Main (the first main segment,
// else the first segment) to every branch segment and from each on to Merge
// (the first merge segment other than Main) when there is one; without any
// branch other than Main and Merge, a next chain in list order. No edge has
// equal ends, so the result never holds a cycle. Roles and everything else
// stay; the same flow when no migration is needed. Records no undo entry.
[[nodiscard]] FlowPtr connectUnlinkedSegments(const FlowPtr& flow);

}  // namespace solution_flow::model
