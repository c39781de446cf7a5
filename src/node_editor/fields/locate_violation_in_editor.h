#pragma once

#include "spectrum_editor/session/locate/issue_locate_records.h"

namespace platform::richtext {
class RichTextEditor;
}

namespace node_editor::fields {

// Shows a finding in its field: selects the evidence when found (kept in
// view) and focuses the field, also when nothing was found. True when text
// or media was found.
bool locateViolationInEditor(platform::richtext::RichTextEditor& editor, const editor::IssueFieldLocator& locator);

}  // namespace node_editor::fields
