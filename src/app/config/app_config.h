#pragma once

#include "platform/json/json.h"

#include <QString>

#include <optional>

namespace app::config {

using platform::json::Json;

// The configuration of a run: the bundled file merged with the server's copy.
// Every field is absent when its key is missing or null.
struct AppConfig {
    std::optional<QString> apiUrl;
    std::optional<QString> supportUrl;
    std::optional<QString> alipayUniversalLink;
    std::optional<QString> wechatAppId;
    std::optional<QString> wechatUniversalLink;
    std::optional<QString> agreementVersion;
    std::optional<QString> agreementText;
    std::optional<QString> childrenPrivacySectionText;
    std::optional<QString> privacyPolicyUrl;
    // The policy object as served, kept only when it is a non-empty object;
    // the version gate parses it.
    std::optional<Json> versionPolicy;

    // Throws platform::json::JsonTypeError when a key that must be text holds
    // something else than text or null.
    [[nodiscard]] static AppConfig fromMap(const Json& map);

    // agreementVersion untouched when it has more than blanks, else the
    // version the program ships with.
    [[nodiscard]] QString agreementVersionOrDefault() const;

    bool operator==(const AppConfig&) const = default;
};

inline constexpr char kDefaultAgreementVersion[] = "2026-09-04";

}  // namespace app::config
