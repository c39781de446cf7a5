#pragma once

#include "platform/json/json.h"

#include <QString>

#include <map>
#include <optional>

namespace app::version {

using platform::json::Json;

// The running build's update kind; policies served for this client are keyed
// by it.
inline constexpr char kCurrentPlatformKey[] = "macos";
[[nodiscard]] QString currentPlatformKey();

inline constexpr char kDefaultBlockedMessage[] = "当前版本已停止支持，请更新后继续使用。";

// One platform's entry under "platforms": its versions and the addresses the
// updater needs.
struct VersionPlatformRule {
    std::optional<QString> minSupportedVersion;
    std::optional<QString> recommendedVersion;
    std::optional<QString> storeUrl;
    std::optional<QString> downloadUrl;
    std::optional<QString> sha256;
    std::optional<QString> sparkleFeedUrl;
    std::optional<QString> downloadPageUrl;
    std::optional<QString> directDownloadUrl;
    std::optional<bool> reloadRequired;

    // `map` must be a JSON object.
    [[nodiscard]] static VersionPlatformRule fromMap(const Json& map);

    friend bool operator==(const VersionPlatformRule&, const VersionPlatformRule&) = default;
};

struct ResolvedVersionPolicy;

// The configuration's "versionPolicy". Malformed parts are never errors:
// values of another kind become text or are skipped.
struct VersionPolicy {
    std::optional<QString> message;
    std::optional<QString> minSupportedVersion;
    std::optional<QString> recommendedVersion;
    std::map<QString, VersionPlatformRule> platforms;

    // None for anything but an object, and for an object that carries nothing.
    [[nodiscard]] static std::optional<VersionPolicy> tryParse(const Json& value);
    // `map` must be a JSON object.
    [[nodiscard]] static VersionPolicy fromMap(const Json& map);
    [[nodiscard]] bool isEmpty() const;

    // The policy as it applies to the running platform; none without an
    // effective minimum, since a recommended version alone never prompts.
    [[nodiscard]] static std::optional<ResolvedVersionPolicy> resolveForPlatform(
        const std::optional<VersionPolicy>& policy);

    friend bool operator==(const VersionPolicy&, const VersionPolicy&) = default;
};

struct ResolvedVersionPolicy {
    QString platformKey;
    QString message;  // never empty
    QString minSupportedVersion;
    QString recommendedVersion;  // the minimum when none is named
    VersionPlatformRule rule;

    friend bool operator==(const ResolvedVersionPolicy&, const ResolvedVersionPolicy&) = default;
};


}  // namespace app::version
