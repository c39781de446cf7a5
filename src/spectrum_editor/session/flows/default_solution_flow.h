#pragma once

#include "spectrum_editor/session/common/records.h"

#include <QString>

namespace editor {

// "stem-analysis:" followed by a new random UUID.
[[nodiscard]] QString newStemAnalysisStepKey();

// The flow of a scope without segments: a new flow id, no edges and no refs,
// and one main logical segment with a new id, no claims and no rich texts,
// keyed by a new stem-analysis step key in a problem scope and by a new UUID
// text in any other scope.
[[nodiscard]] FlowPtr defaultSolutionFlow(models::SolutionFlowScopeKind scopeKind, const QString& scopeRefId);

}  // namespace editor
