#pragma once

#include "platform/state/async_notifier.h"
#include "platform/state/family.h"
#include "spectrum_editor/session/helpers/workflow_values.h"

#include <QString>

#include <qcoro/qcorotask.h>

#include <cstdint>
#include <optional>

namespace platform::state {
class Container;
}

namespace editor {

// The author's flags on nodes of one spectrum, kept only in the local
// preference store. Every read-modify-write of one key runs in one queue,
// so two toggles started together both count.
class WorkflowFlagStorage {
public:
    [[nodiscard]] static QCoro::Task<FlaggedNodeIds> getFlaggedNodeIds(std::int64_t spectrumId);
    // Never fails; a failure is logged.
    [[nodiscard]] static QCoro::Task<> toggleFlag(std::int64_t spectrumId, QString nodeId);
};

// The author's remark per node, likewise local and serialised per key.
class WorkflowRemarkStorage {
public:
    [[nodiscard]] static QCoro::Task<WorkflowRemarks> getRemarks(std::int64_t spectrumId);
    [[nodiscard]] static QCoro::Task<> setRemark(std::int64_t spectrumId, QString nodeId, std::optional<QString> text);
};

class WorkflowFlagsNotifier : public platform::state::FamilyAsyncNotifier<FlaggedNodeIds, std::int64_t> {
public:
    QCoro::Task<FlaggedNodeIds> build() override;
    QCoro::Task<> toggle(QString nodeId);
};

class WorkflowRemarksNotifier : public platform::state::FamilyAsyncNotifier<WorkflowRemarks, std::int64_t> {
public:
    QCoro::Task<WorkflowRemarks> build() override;
    QCoro::Task<> setRemark(QString nodeId, std::optional<QString> text);
};

extern const platform::state::Family<std::int64_t, platform::state::AsyncNotifierProvider<WorkflowFlagsNotifier>>
    workflowFlagsProvider;
extern const platform::state::Family<std::int64_t, platform::state::AsyncNotifierProvider<WorkflowRemarksNotifier>>
    workflowRemarksProvider;

// The node editor's flag button and memo field.
[[nodiscard]] QCoro::Task<> toggleWorkflowFlagFromMenu(platform::state::Container& container, std::int64_t spectrumId,
                                                       QString nodeId);
[[nodiscard]] QCoro::Task<> setWorkflowRemarkFromDialog(platform::state::Container& container,
                                                        std::int64_t spectrumId, QString nodeId, QString text);

}  // namespace editor
