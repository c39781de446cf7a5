#pragma once

#include "platform/state/value_semantics.h"
#include "protocol/models/errors_invites.h"
#include "protocol/models/learning.h"

#include <QString>

#include <optional>

// The texts a reader sees when the server refuses an action or has degraded
// the reader's learning.
namespace learning::page {

enum class RestrictionScene { banner, blockedDrillDown, blockedShowAnswer };

struct RestrictionNotice {
    QString title;
    QString message;
    QString primaryLabel;
    std::optional<QString> secondaryLabel;

    LORVAN_DATA_RECORD(RestrictionNotice, title, message, primaryLabel, secondaryLabel)
};

// The review button's label: a notice whose button of this label was
// pressed takes the reader into review mode.
inline constexpr char kGoToReviewLabel[] = "去复习";

// The first matching rule wins: the account's level first, then the
// banner, then review mode (which never asks the scene), then the refused
// call's error and the scene.
[[nodiscard]] RestrictionNotice restrictionNoticeFor(protocol::models::DegradeLevel level,
                                                     std::optional<protocol::models::ErrorType> errorType,
                                                     protocol::models::LearningMode mode, RestrictionScene scene);

}  // namespace learning::page
