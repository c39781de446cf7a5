#include "node_editor/fields/locate_violation_in_editor.h"

#include "node_editor/fields/issue_evidence_locate.h"
#include "platform/richtext/rich_text_editor.h"

namespace node_editor::fields {

bool locateViolationInEditor(platform::richtext::RichTextEditor& editor, const editor::IssueFieldLocator& locator) {
    const auto result = findViolationInDocument(editor.controller()->document(), locator);
    // The editor shows a selection set by code and keeps it in view.
    if (result.selection) editor.controller()->updateSelection(*result.selection);
    editor.setFocus(Qt::OtherFocusReason);
    return result.match != IssueEvidenceLocateMatch::fieldOnly;
}

}  // namespace node_editor::fields
