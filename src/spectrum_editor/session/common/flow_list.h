#pragma once

#include "spectrum_editor/session/common/indexed_list.h"
#include "spectrum_editor/session/common/records.h"

#include <QString>

namespace editor {

// The key under which flows are matched: the scope kind's name, "::" and
// the trimmed scope reference id.
[[nodiscard]] QString flowKey(const models::SolutionFlow& flow);
[[nodiscard]] QString flowKey(models::SolutionFlowScopeKind kind, const QString& scopeRefId);

struct FlowKeyOf {
    using Key = QString;
    static QString keyOf(const FlowPtr& flow) { return flowKey(*flow); }
};

// A snapshot's solution flows with the position of the first flow of each
// key.
using FlowList = IndexedList<FlowPtr, FlowKeyOf>;

}  // namespace editor
