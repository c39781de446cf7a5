#pragma once

#include "platform/richtext/delta.h"
#include "platform/richtext/selection.h"
#include "spectrum_editor/session/locate/issue_locate_records.h"

#include <optional>

// Finding a moderation or validation finding's evidence in a rich-text
// field: which field a finding's path means, the locator a navigation
// request carries, and the search of a document for its text or media.
namespace node_editor::fields {

// "title" → "node.title", "content" and "problem" → "problem.content" …;
// any other non-empty path as it is (trimmed); none for none or empty.
[[nodiscard]] std::optional<QString> violationFieldDisplayKey(const editor::IssueFieldLocator& locator);

// The request's locator; else one with the request's field path alone.
[[nodiscard]] std::optional<editor::IssueFieldLocator> effectiveLocatorOf(const editor::IssueNavigationRequest& request);

// The request opens the 途衡 editor: its flow focus names a step, a field
// or a part of the flow.
[[nodiscard]] bool targetsSolutionFlow(const editor::IssueNavigationRequest& request);

enum class IssueEvidenceLocateMatch { text, media, fieldOnly };

struct EvidenceLocateResult {
    IssueEvidenceLocateMatch match = IssueEvidenceLocateMatch::fieldOnly;
    std::optional<platform::richtext::Selection> selection;  // none for fieldOnly
    friend bool operator==(const EvidenceLocateResult&, const EvidenceLocateResult&) = default;
};

// The first of the quote, the keywords and the snippet found in the
// document's text (embeds take one offset and add no text), else the first
// embed that refers to the asset key, else the field alone.
[[nodiscard]] EvidenceLocateResult findViolationInDocument(const platform::richtext::Delta& document,
                                                           const editor::IssueFieldLocator& locator);

}  // namespace node_editor::fields
