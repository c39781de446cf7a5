#pragma once

#include "app/version/version_policy.h"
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
    // The operator's registered name: party A of the recharge contract.
    std::optional<QString> operatorRegisteredName;
    // The root address of the product's web site (the payment SDK's
    // universal link when alipayUniversalLink is empty).
    std::optional<QString> productSiteUrl;
    std::optional<QString> wechatAppId;
    std::optional<QString> wechatUniversalLink;
    std::optional<QString> agreementVersion;
    std::optional<QString> agreementText;
    std::optional<QString> childrenPrivacySectionText;
    std::optional<QString> privacyPolicyUrl;
    // Where content reports can also be sent by e-mail (the report centre).
    std::optional<QString> reportContactEmail;
    // The operators' console: the review account a review seed starts with,
    // and the phrases an operator types before the server writes (the
    // server checks them; they are confirmations, not secrets or rights).
    std::optional<QString> reviewDemoDefaultPhone;
    std::optional<QString> reviewDemoConfirmPhrase;
    std::optional<QString> balanceCreditConfirmPhrase;
    // Only an object that parses as a policy carrying something counts.
    std::optional<app::version::VersionPolicy> versionPolicy;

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
