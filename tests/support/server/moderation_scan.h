#pragma once

#include "platform/json/json.h"
#include "protocol/models/records_fwd.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <vector>

namespace testing_support {

// The stand-in's content moderation on words: every text of a spectrum (its
// name and description, each node's title, note, body and tags, each
// problem's name, stem and answer) that holds a word of the list gives one
// finding, with the place (node, problem content, field and field path), the
// words it holds and a snippet around the first of them.
struct ModerationScan {
    // A problem content's stored JSON by id, for problems whose content the
    // spectrum carries only by id; none when it is unknown.
    std::function<std::optional<platform::json::Json>(const QString& contentId)> contentById;

    [[nodiscard]] std::vector<protocol::models::Ptr<protocol::models::PublishModerationViolation>> findings(
        const platform::json::Json& spectrum, const QStringList& words, const QString& decision) const;
    // Whether any text of the spectrum holds a word of the list.
    [[nodiscard]] bool holdsAny(const platform::json::Json& spectrum, const QStringList& words) const;
};

// The plain text of a stored text: the inserted strings of a Delta (an ops
// list, or an object holding "ops"), else the text itself.
[[nodiscard]] QString moderatedPlainText(const QString& stored);

// The marker an edit spectrum keeps for a finding, open until reworked.
[[nodiscard]] protocol::models::Ptr<protocol::models::ViolationMarker> markerOf(
    const protocol::models::PublishModerationViolation& violation);

}  // namespace testing_support
