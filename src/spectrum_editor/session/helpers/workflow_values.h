#pragma once

#include <QString>

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

// The two local values of a spectrum's workflow marks, read from and written
// to their stored text. Reading never fails: a bad value is logged under the
// storage method's name and reads as empty.
namespace editor {

[[nodiscard]] QString workflowFlagsKey(std::int64_t spectrumId);    // "workflow_flags_" + id
[[nodiscard]] QString workflowRemarksKey(std::int64_t spectrumId);  // "workflow_remarks_" + id

// Flagged node ids in the order they were flagged, each once.
using FlaggedNodeIds = std::vector<QString>;
// Node id to a non-empty remark, in stored order.
using WorkflowRemarks = std::vector<std::pair<QString, QString>>;

// A JSON array of texts (null: empty); absent: empty. Anything else is
// logged as "WorkflowFlagStorage.getFlaggedNodeIds: " and the error.
[[nodiscard]] FlaggedNodeIds parseFlaggedNodeIds(const std::optional<QString>& stored);
// The id removed when flagged, else added at the end.
[[nodiscard]] FlaggedNodeIds toggledFlag(FlaggedNodeIds flags, const QString& nodeId);
[[nodiscard]] QString encodeFlaggedNodeIds(const FlaggedNodeIds& flags);

// A JSON object of texts (null values as empty text, then empty remarks
// dropped); anything but an object: empty. Invalid JSON is logged as
// "WorkflowRemarkStorage.getRemarks: " and the error.
[[nodiscard]] WorkflowRemarks parseWorkflowRemarks(const std::optional<QString>& stored);
// A non-empty text set (in place when the node has one), none or empty
// removes the node's remark. A remark of blanks is kept as it is.
[[nodiscard]] WorkflowRemarks withRemark(WorkflowRemarks remarks, const QString& nodeId,
                                         const std::optional<QString>& text);
[[nodiscard]] QString encodeWorkflowRemarks(const WorkflowRemarks& remarks);

}  // namespace editor
