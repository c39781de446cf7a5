#pragma once

#include "node_editor/validation/node_validation_index.h"
#include "spectrum_editor/session/common/problem_id_mapping.h"
#include "spectrum_editor/session/common/records.h"
#include "spectrum_editor/session/locate/issue_locate_records.h"
#include "spectrum_editor/session/services/solution_flow_reports.h"

#include <QString>
#include <QStringList>

#include <map>
#include <optional>
#include <vector>

// The advisory issues of one node of the spectrum in edit: the server's
// moderation findings on the node or its problems, broken references,
// faults of its kind, problems without a solution flow, and the flows' own
// warnings. A pure function of its inputs; it never blocks a save, a sync
// or a publish.
namespace node_editor {

using NodeValidationResult = std::vector<editor::ValidationIssue>;

struct NodeValidationInputs {
    // The children as the editor sees them (with pending links of the
    // node's session); none: the node's own list.
    std::optional<std::vector<editor::Uuid>> childIds;
    const std::vector<editor::ContentRefPtr>* contentRefs = nullptr;
    const editor::ProblemIdMapping* mapping = nullptr;
    const std::vector<editor::FlowPtr>* flows = nullptr;
    const std::vector<editor::MarkerPtr>* markers = nullptr;
    // The lookups over these same three lists, for a pass over many nodes;
    // none: built for this call.
    const NodeValidationIndex* index = nullptr;
};

[[nodiscard]] NodeValidationResult validateNode(const editor::models::ServerNode& node,
                                                const NodeValidationInputs& inputs);

[[nodiscard]] inline bool isWarning(const editor::ValidationIssue& issue) {
    return issue.severity == editor::IssueSeverity::warning;
}
[[nodiscard]] bool hasWarning(const NodeValidationResult& result);

// "题目 i：" by the problem's content UUID text, for a node of two or more
// problems; empty otherwise.
[[nodiscard]] std::map<QString, QString> problemTitlePrefixesOf(const editor::models::ServerNode& node);
// The issue as shown: its problem's prefix in front, unless the message
// already starts with it.
[[nodiscard]] QString shownIssueMessage(const editor::ValidationIssue& issue,
                                        const std::map<QString, QString>& prefixes);

// The trimmed text; none for none or a text that trims to empty.
[[nodiscard]] std::optional<QString> trimmedOrNull(const std::optional<QString>& text);
// The keywords trimmed, the blank ones dropped.
[[nodiscard]] QStringList trimmedKeywords(const std::optional<std::vector<QString>>& keywords);
// Where in its field a stored marker points, each text trimmed (empty
// counts as none), the field path falling back to the field.
[[nodiscard]] editor::IssueFieldLocator fieldLocatorFromMarker(const editor::models::ViolationMarker& marker);

// A marker's message: its label and sub-label, then the hit term or the
// asset's name; with `republishHint` a message without either ends asking
// to check and publish again.
[[nodiscard]] QString moderationHitMessage(const editor::models::ViolationMarker& marker, bool republishHint = false);

}  // namespace node_editor
