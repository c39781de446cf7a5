#pragma once

#include "spectrum_editor/session/locate/issue_locate_records.h"

namespace platform::richtext {
class RichTextEditor;
}

namespace node_editor::fields {

// The toast's description when a field is shown without the finding's text.
inline constexpr char16_t kEvidenceNotFound[] = u"未找到原始违规片段，请检查当前字段。";

// Shows a finding in its field: selects the evidence when found (kept in
// view) and focuses the field, also when nothing was found. True when text
// or media was found.
bool locateViolationInEditor(platform::richtext::RichTextEditor& editor, const editor::IssueFieldLocator& locator);

}  // namespace node_editor::fields
