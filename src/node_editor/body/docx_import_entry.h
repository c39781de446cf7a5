#pragma once

#include "node_editor/actions/docx_import.h"
#include "node_editor/problem/problem_editor_state.h"

#include <functional>
#include <optional>

namespace platform::state {
class Container;
}

namespace node_editor::body {

class BodyRichField;

// The stem's import: its uploads go to the pending media, its references to
// the problem's media index, and the stem's old media are released from
// both. None while the problem's state is not loaded.
[[nodiscard]] std::optional<actions::DocxImportContext> stemImportContext(platform::state::Container& container,
                                                                          const ProblemEditorKey& key,
                                                                          protocol::Uuid nodeId,
                                                                          std::int64_t spectrumId,
                                                                          std::function<void()> onImported);

// Runs one import into the field. A press while one runs does nothing; the
// field's import button shows the spinner until the run ends.
void startFieldDocxImport(BodyRichField* field, actions::DocxImportContext context,
                          platform::state::Container& container);

}  // namespace node_editor::body
