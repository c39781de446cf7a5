#pragma once

#include "app/config/app_config.h"

#include <QString>

#include <optional>

namespace account {

// The address of the stand-alone privacy policy page: the configured
// `privacyPolicyUrl` as it is when it names http(s), else resolved against
// `supportUrl`. Part of the configuration comes from the server, so only a
// final http or https address with a host is given; "javascript:", "file:"
// and the like, or a base that is no web address, give none.
[[nodiscard]] std::optional<QString> resolvePrivacyPolicyUrl(const app::config::AppConfig& config);

}  // namespace account
