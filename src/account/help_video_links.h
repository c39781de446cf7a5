#pragma once

#include "protocol/models/help_guides.h"

#include <QString>
#include <QStringView>

#include <optional>

namespace account {

// Whether the program plays the address itself: http(s) with a host, a path
// ending in ".mp4" or ".m4v" (any case; query and fragment do not count),
// and none of the full-version markers, whose videos are left to the
// channel list.
[[nodiscard]] bool isPlayableHelpVideoUrl(QStringView text);

// The first browser link of the topic, in list order, that plays here.
[[nodiscard]] protocol::models::Ptr<protocol::models::HelpTopicPublicLink> firstPlayableBrowserLink(
    const protocol::models::HelpTopicPublicConfig& topic);

// That link's address trimmed; none without such a link or when empty.
[[nodiscard]] std::optional<QString> playableHelpVideoUrl(const protocol::models::HelpTopicPublicConfig& topic);

}  // namespace account
