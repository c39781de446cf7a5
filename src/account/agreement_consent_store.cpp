/*
 * Reads and writes consent through two shared coroutines, readText and writeText, which open the
 * preferences and turn exceptions into log lines. applyConsent sits on top: it either clears the
 * stored keys or runs up to three writes side by side.
 */
#include "account/agreement_consent_store.h"

#include "account/minor_declaration.h"
#include "app/preferences/app_preferences.h"
#include "platform/core/failure.h"

#include <QDebug>

#include <array>

namespace account {

namespace {

// Call this only from inside a catch block, since std::current_exception is null elsewhere.
void logFailure(const QString& text) {
    qDebug().noquote() << text + platform::describeException(std::current_exception());
}

// The coroutine keeps the `key` pointer, not a copy of its characters, across the wait, so pass a
// string with static lifetime such as the key constants. An exception gives nullopt.
QCoro::Task<std::optional<QString>> readText(const char* key, QString failureText) {
    try {
        auto* preferences = co_await app::preferences::appPreferences();
        co_return preferences->getString(QString::fromLatin1(key));
    } catch (...) {
        logFailure(failureText);
    }
    co_return std::nullopt;
}

// The task also finishes normally after a failure, so awaiting it does not tell whether the value
// was stored.
QCoro::Task<> writeText(const char* key, QString value, QString failureText) {
    try {
        auto* preferences = co_await app::preferences::appPreferences();
        co_await preferences->setString(QString::fromLatin1(key), std::move(value));
    } catch (...) {
        logFailure(failureText);
    }
}

bool hasText(const std::optional<QString>& text) { return text && !text->isEmpty(); }

}  // namespace

AgreementConsentStore& AgreementConsentStore::instance() {
    static AgreementConsentStore store;
    return store;
}

QCoro::Task<std::optional<QString>> AgreementConsentStore::acceptedVersion() {
    return readText(kAcceptedAgreementVersionKey, QStringLiteral("获取协议同意版本失败: "));
}

QCoro::Task<bool> AgreementConsentStore::isAccepted(QString agreementVersion) {
    const auto stored = co_await acceptedVersion();
    // The versions must match exactly: with "1.0" stored, asking for "1.1" gives false, so a
    // changed version needs new consent. A missing or unreadable one gives false too.
    co_return stored && *stored == agreementVersion;
}

QCoro::Task<> AgreementConsentStore::saveAcceptedVersion(QString version) {
    return writeText(kAcceptedAgreementVersionKey, std::move(version), QStringLiteral("保存协议同意版本失败: "));
}

QCoro::Task<> AgreementConsentStore::cacheAgreementText(QString text) {
    return writeText(kCachedAgreementTextKey, std::move(text), QStringLiteral("缓存协议文本失败: "));
}

QCoro::Task<> AgreementConsentStore::cacheChildrenPrivacySectionText(QString text) {
    return writeText(kCachedChildrenPrivacySectionTextKey, std::move(text), QStringLiteral("缓存儿童专章正文失败: "));
}

QCoro::Task<std::optional<QString>> AgreementConsentStore::cachedAgreementText() {
    return readText(kCachedAgreementTextKey, QStringLiteral("获取协议文本缓存失败: "));
}

QCoro::Task<std::optional<QString>> AgreementConsentStore::cachedChildrenPrivacySectionText() {
    return readText(kCachedChildrenPrivacySectionTextKey, QStringLiteral("获取儿童专章正文缓存失败: "));
}

QCoro::Task<> AgreementConsentStore::clearAll() {
    // The accepted version comes first, so once it is removed isAccepted answers false even if a
    // later removal throws and ends the loop.
    static constexpr std::array kKeys{kAcceptedAgreementVersionKey, kCachedAgreementTextKey,
                                      kCachedChildrenPrivacySectionTextKey, kMinorBirthDateKey,
                                      kMinorGuardianConsentedKey, kMinorConsentTypeKey,
                                      kMinorAgreementVersionKey, kMinorDeclaredAtKey};
    try {
        auto* preferences = co_await app::preferences::appPreferences();
        for (const char* key : kKeys) co_await preferences->remove(QString::fromLatin1(key));
    } catch (...) {
        logFailure(QStringLiteral("清除协议同意版本失败: "));
    }
}

QCoro::Task<> AgreementConsentStore::applyConsent(bool accepted, app::config::AppConfig config) {
    if (!accepted) {
        co_await clearAll();
        co_return;
    }
    // Started one after another, none waiting for the one before.
    auto version = saveAcceptedVersion(config.agreementVersionOrDefault());
    // QCoro tasks start when they are created, so emplace already begins the write and the awaits
    // below only collect the ends. A missing or empty text leaves its optional empty, starts no
    // write and keeps any copy cached earlier.
    std::optional<QCoro::Task<>> agreement;
    std::optional<QCoro::Task<>> children;
    if (hasText(config.agreementText)) agreement.emplace(cacheAgreementText(*config.agreementText));
    if (hasText(config.childrenPrivacySectionText))
        children.emplace(cacheChildrenPrivacySectionText(*config.childrenPrivacySectionText));
    co_await std::move(version);
    if (agreement) co_await std::move(*agreement);
    if (children) co_await std::move(*children);
}

}  // namespace account
