#pragma once

#include "content/format/stored_json.h"

#include <QString>

#include <optional>

// Deprecated scope-reference embeds ("solution_flow", "problem_path", also
// inside a custom payload) referred to a solution flow from inside content.
// Content is saved without them.
namespace content::format {

// Both "scopeKind" and "scopeRefId" are present with a non-blank text form;
// the value may be a map or the JSON text of one.
[[nodiscard]] bool hasScopeReference(const Json& value);

// The ops without complete scope references; an embed left without entries
// drops its op. nullopt when nothing changed.
[[nodiscard]] std::optional<Json> stripScopeReferenceEmbeds(const Json& ops);

// stripScopeReferenceEmbeds on a stored text, written back in the form it
// had; null gives the empty text, and an unchanged or undecodable text comes
// back as it is.
[[nodiscard]] QString normalizeDeltaJsonText(const std::optional<QString>& text);

}  // namespace content::format
