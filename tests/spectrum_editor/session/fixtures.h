#pragma once

#include "spectrum_editor/session/common/records.h"

#include <QString>

#include <initializer_list>
#include <optional>
#include <vector>

// Small hand-made records for the edit model's tests. Ids are written as
// small numbers: id(7) is 00000000-0000-4000-8000-000000000007.
namespace editor::testing {

[[nodiscard]] Uuid id(int n);
// The ids of nodes, in order.
[[nodiscard]] std::vector<Uuid> idsOf(const std::vector<NodePtr>& nodes);
[[nodiscard]] std::vector<Uuid> ids(std::initializer_list<int> numbers);

// A directory node with these children and a plain title.
[[nodiscard]] NodePtr node(int n, std::initializer_list<int> children = {}, const QString& title = {});
[[nodiscard]] NodePtr nodeWithChildren(int n, const std::vector<Uuid>& children, const QString& title = {});
// A problem node holding the given problems.
[[nodiscard]] NodePtr problemNode(int n, std::vector<ProblemPtr> problems, std::initializer_list<int> children = {});
// A problem with embedded content under content id `contentId` (none: not
// saved yet, known by `tempId`).
[[nodiscard]] ProblemPtr problem(std::optional<int> contentId,
                                 const QString& content = QStringLiteral("[{\"insert\":\"\\n\"}]"),
                                 const QString& answer = QStringLiteral("[{\"insert\":\"\\n\"}]"),
                                 std::optional<QString> tempId = std::nullopt);
// A problem known only by its content id, without content.
[[nodiscard]] ProblemPtr problemById(int contentId);

// The rich-text op that references node `n`.
[[nodiscard]] QString nodeRefDelta(std::initializer_list<int> referenced);

// A flow of `segments` segments (ids 1000 + flow number * 10 + i) in a chain.
[[nodiscard]] FlowPtr flow(models::SolutionFlowScopeKind kind, const QString& scopeRefId, int segments,
                           int flowNumber = 1);

[[nodiscard]] models::Ptr<models::Spectrum> spectrum(std::vector<NodePtr> nodes, std::vector<Uuid> rootOrder,
                                                     std::vector<FlowPtr> flows = {});
[[nodiscard]] EditSpectrumPtr editSpectrum(models::Ptr<models::Spectrum> spectrum, std::vector<Uuid> pasted = {},
                                           std::vector<Uuid> removed = {});

}  // namespace editor::testing
