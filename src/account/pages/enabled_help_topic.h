#pragma once

#include "platform/state/make_family.h"
#include "protocol/models/help_guides.h"

#include <QString>

#include <optional>

namespace account::pages {

using HelpTopic = std::optional<protocol::models::Ptr<protocol::models::HelpTopicPublicConfig>>;

// The enabled help topic of a key (trimmed), or none; a blank key gives
// none without a call. Rebuilt with the server client.
extern const platform::state::Family<QString, platform::state::FutureProvider<HelpTopic>> enabledHelpTopicProvider;

}  // namespace account::pages
