#pragma once

#include "spectrum_editor/session/common/records.h"

#include <QHash>
#include <QString>

#include <map>
#include <vector>

namespace editor {

class ProblemIdMapping;

// A flow list by scope, for callers that look up many keys in one list:
// every answer is the one findFlowByScope gives (the first flow of the kind
// whose scope reference equals the key, both without surrounding blanks).
class FlowScopeIndex {
public:
    explicit FlowScopeIndex(const std::vector<FlowPtr>& flows);

    [[nodiscard]] FlowPtr find(models::SolutionFlowScopeKind kind, const QString& key) const;

private:
    std::map<models::SolutionFlowScopeKind, QHash<QString, FlowPtr>> byScope_;
};

// The problem flow of a content id: without a mapping the flow of that
// scope key; with one, of every candidate id the flow with the most
// segments (the earlier candidate on a tie).
[[nodiscard]] FlowPtr findSolutionFlowForProblemContent(const FlowScopeIndex& flows, const ProblemIdMapping& mapping,
                                                        const QString& contentId);

}  // namespace editor
