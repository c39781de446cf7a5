#pragma once

#include "node_editor/validation/node_validation.h"

#include "protocol/models/moderation.h"
#include "spectrum_editor/session/locate/issue_locate_records.h"

#include <QString>

#include <optional>

// The texts of moderation findings: field labels, the one-line summaries of
// a rejection's violations, a marker's message, and where in a field a
// finding points.
namespace library::publish {

namespace models = protocol::models;

// The trimmed text; none for none or a text that trims to empty.
using node_editor::trimmedOrNull;

// The Chinese label of a field key: the cover keys first, then the media
// type, then the table, then the empty key, then the "publish-media:"
// prefixes, else the trimmed key (key and media type trimmed first).
[[nodiscard]] QString moderationFieldLabel(const QString& key, const std::optional<QString>& mediaType);

// Publish and errata differ in one rule: the errata turns "title" without
// node or problem into the spectrum's title.
enum class ViolationSummaryKind { publish, errata };
// The label, then "（命中词：" with the first three hits and "）", then
// " 片段：" with the snippet.
[[nodiscard]] QString violationSummary(const models::PublishModerationViolation& violation, ViolationSummaryKind kind);

// Where in its field a violation points, each text trimmed (empty counts as
// none), the field path falling back to the field.
[[nodiscard]] editor::IssueFieldLocator fieldLocatorFromViolation(const models::PublishModerationViolation& violation);
// The same for a stored marker.
using node_editor::fieldLocatorFromMarker;

// A marker's message, the node validation's.
using node_editor::moderationHitMessage;

}  // namespace library::publish
