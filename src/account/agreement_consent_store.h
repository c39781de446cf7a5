#pragma once

#include "app/config/app_config.h"
#include "app/crash/agreement_consent.h"

#include <QString>

#include <qcoro/qcorotask.h>

#include <optional>

namespace account {

inline constexpr char kAcceptedAgreementVersionKey[] = "accepted_agreement_version";
inline constexpr char kCachedAgreementTextKey[] = "cached_agreement_text";
inline constexpr char kCachedChildrenPrivacySectionTextKey[] = "cached_children_privacy_section_text";

// Which agreement version this device accepted, with copies of the texts
// accepted. Every operation opens the preference store itself, logs its own
// failure and never throws: a failed read counts as no consent, a failed
// write leaves the previous value.
class AgreementConsentStore final : public app::crash::AgreementConsentStore {
public:
    // The one store of the process.
    [[nodiscard]] static AgreementConsentStore& instance();

    [[nodiscard]] QCoro::Task<std::optional<QString>> acceptedVersion();
    [[nodiscard]] QCoro::Task<bool> isAccepted(QString agreementVersion) override;
    QCoro::Task<> saveAcceptedVersion(QString version);
    QCoro::Task<> cacheAgreementText(QString text);
    QCoro::Task<> cacheChildrenPrivacySectionText(QString text);
    [[nodiscard]] QCoro::Task<std::optional<QString>> cachedAgreementText();
    [[nodiscard]] QCoro::Task<std::optional<QString>> cachedChildrenPrivacySectionText();
    // Removes the three consent keys and then the five keys of the minors'
    // declaration, in that order; a failure leaves the keys after it.
    QCoro::Task<> clearAll();

    // Ticking the box records the configured version and caches the
    // configured texts that are not empty; unticking withdraws consent.
    QCoro::Task<> applyConsent(bool accepted, app::config::AppConfig config);
};

}  // namespace account
