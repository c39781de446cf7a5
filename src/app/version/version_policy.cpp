/*
 * Reads the version policy from configuration JSON and narrows it to the running platform.
 * tryParse checks the outer value and hands it to fromMap, which builds one rule for each usable
 * platform entry. resolveForPlatform later lays that platform's rule over the policy's general
 * versions, and gives nothing when no minimum results.
 */
#include "app/version/version_policy.h"

#include "platform/json/json_access.h"
#include "platform/json/json_text.h"

namespace app::version {

QString currentPlatformKey() { return QString::fromLatin1(kCurrentPlatformKey); }

VersionPlatformRule VersionPlatformRule::fromMap(const Json& map) {
    VersionPlatformRule rule;
    rule.minSupportedVersion = platform::json::anyAsTrimmedText(map, "minSupportedVersion");
    rule.recommendedVersion = platform::json::anyAsTrimmedText(map, "recommendedVersion");
    rule.storeUrl = platform::json::anyAsTrimmedText(map, "storeUrl");
    rule.downloadUrl = platform::json::anyAsTrimmedText(map, "downloadUrl");
    rule.sha256 = platform::json::anyAsTrimmedText(map, "sha256");
    rule.sparkleFeedUrl = platform::json::anyAsTrimmedText(map, "sparkleFeedUrl");
    rule.downloadPageUrl = platform::json::anyAsTrimmedText(map, "downloadPageUrl");
    rule.directDownloadUrl = platform::json::anyAsTrimmedText(map, "directDownloadUrl");
    // Only a real JSON boolean is taken; the text "true" leaves the field absent.
    if (const auto found = map.find("reloadRequired"); found != map.end() && found->is_boolean())
        rule.reloadRequired = found->get<bool>();
    return rule;
}

VersionPolicy VersionPolicy::fromMap(const Json& map) {
    VersionPolicy policy;
    if (const auto platforms = map.find("platforms"); platforms != map.end() && platforms->is_object()) {
        for (const auto& [key, value] : platforms->items()) {
            const QString trimmed = platform::json::toQString(key).trimmed();
            // A blank key or a value that is not an object drops this entry alone; the other
            // platforms are still read.
            if (trimmed.isEmpty() || !value.is_object()) continue;
            // Keys that differ only in outer spaces meet in one entry, and the one visited last
            // wins.
            policy.platforms.insert_or_assign(trimmed, VersionPlatformRule::fromMap(value));
        }
    }
    policy.message = platform::json::anyAsTrimmedText(map, "message");
    policy.minSupportedVersion = platform::json::anyAsTrimmedText(map, "minSupportedVersion");
    policy.recommendedVersion = platform::json::anyAsTrimmedText(map, "recommendedVersion");
    return policy;
}

std::optional<VersionPolicy> VersionPolicy::tryParse(const Json& value) {
    if (!value.is_object()) return std::nullopt;
    auto policy = fromMap(value);
    if (policy.isEmpty()) return std::nullopt;
    return policy;
}

// A platform entry counts even if its rule has no values, so {"platforms": {"ios": {}}} is not
// empty.
bool VersionPolicy::isEmpty() const {
    return !message && !minSupportedVersion && !recommendedVersion && platforms.empty();
}

std::optional<ResolvedVersionPolicy> VersionPolicy::resolveForPlatform(const std::optional<VersionPolicy>& policy) {
    if (!policy || policy->isEmpty()) return std::nullopt;
    const QString key = currentPlatformKey();
    const auto found = policy->platforms.find(key);
    // A platform without an entry gets a blank rule, so the general versions still apply to it but
    // it has no addresses.
    const VersionPlatformRule rule = found == policy->platforms.end() ? VersionPlatformRule{} : found->second;
    // Each version falls back on its own: a platform minimum of 2.0.0 can pair with a general
    // recommended 2.3.0.
    const auto minimum = rule.minSupportedVersion ? rule.minSupportedVersion : policy->minSupportedVersion;
    const auto recommended = rule.recommendedVersion ? rule.recommendedVersion : policy->recommendedVersion;
    if (!minimum) return std::nullopt;
    // With no recommended version the minimum fills in, so a version that passes the minimum is
    // not prompted either.
    return ResolvedVersionPolicy{
        key,
        policy->message.value_or(QString::fromUtf8(kDefaultBlockedMessage)),
        *minimum,
        recommended.value_or(*minimum),
        rule,
    };
}

}  // namespace app::version
