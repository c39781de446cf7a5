/*
 * Turns a parsed JSON object into an AppConfig, key by key. Only the kind of a value is judged for
 * the plain text fields, not its content: an address is not checked for being a usable URL here.
 */
#include "app/config/app_config.h"

#include "platform/json/json_access.h"
#include "platform/json/json_text.h"

namespace app::config {

namespace {

using platform::json::JsonKind;

// An empty string is a present value, not an absent one, so users of a field test for blanks
// themselves. A number such as 5 throws, with the key and the kind found in the message.
std::optional<QString> textOrNull(const Json& map, std::string_view key) {
    const Json* value = platform::json::find(map, key);
    if (value == nullptr || value->is_null()) return std::nullopt;
    if (!value->is_string()) {
        throw platform::json::JsonTypeError(QStringLiteral("AppConfig.%1 must be text or null, not %2")
                                                .arg(QString::fromUtf8(key.data(), qsizetype(key.size())),
                                                     platform::json::kindName(platform::json::kindOf(*value))));
    }
    return QString::fromStdString(value->get<std::string>());
}

std::optional<app::version::VersionPolicy> policyOf(const Json& map) {
    const Json* value = platform::json::find(map, "versionPolicy");
    if (value == nullptr) return std::nullopt;
    // An explicit null is not caught above as it is in textOrNull; it goes to the policy's own
    // parser like any other value.
    return app::version::VersionPolicy::tryParse(*value);
}

}  // namespace

AppConfig AppConfig::fromMap(const Json& map) {
    AppConfig config;
    config.apiUrl = textOrNull(map, "apiUrl");
    config.supportUrl = textOrNull(map, "supportUrl");
    config.alipayUniversalLink = textOrNull(map, "alipayUniversalLink");
    config.operatorRegisteredName = textOrNull(map, "operatorRegisteredName");
    config.productSiteUrl = textOrNull(map, "productSiteUrl");
    // The two WeChat fields use a different reader from their neighbours, so textOrNull's rule for
    // non-text values does not apply to them.
    config.wechatAppId = platform::json::anyAsTrimmedText(map, "wechatAppId");
    config.wechatUniversalLink = platform::json::anyAsTrimmedText(map, "wechatUniversalLink");
    config.agreementVersion = textOrNull(map, "agreementVersion");
    config.agreementText = textOrNull(map, "agreementText");
    config.childrenPrivacySectionText = textOrNull(map, "childrenPrivacySectionText");
    config.privacyPolicyUrl = textOrNull(map, "privacyPolicyUrl");
    config.reportContactEmail = textOrNull(map, "reportContactEmail");
    config.reviewDemoDefaultPhone = textOrNull(map, "reviewDemoDefaultPhone");
    config.reviewDemoConfirmPhrase = textOrNull(map, "reviewDemoConfirmPhrase");
    config.balanceCreditConfirmPhrase = textOrNull(map, "balanceCreditConfirmPhrase");
    config.versionPolicy = policyOf(map);
    return config;
}

QString AppConfig::agreementVersionOrDefault() const {
    // Trimming serves only the test: " 2 " is returned with its spaces, while "   " falls back to
    // the default.
    if (agreementVersion && !agreementVersion->trimmed().isEmpty()) return *agreementVersion;
    return QString::fromLatin1(kDefaultAgreementVersion);
}

}  // namespace app::config
