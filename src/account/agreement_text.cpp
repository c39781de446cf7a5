#include "account/agreement_text.h"

#include "account/agreement_consent_store.h"

#include <QFile>

namespace account {

namespace {

QString bundledText(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    return QString::fromUtf8(file.readAll());
}

}  // namespace

QString builtInAgreementText() {
    static const QString text = bundledText(QStringLiteral(":/account/agreement.txt"));
    return text;
}

QString builtInChildrenPrivacySectionText() {
    static const QString text = bundledText(QStringLiteral(":/account/children_privacy_section.txt"));
    return text;
}

QCoro::Task<QString> loadAgreementText(app::config::AppConfig config) {
    if (config.agreementText && !config.agreementText->isEmpty()) co_return *config.agreementText;
    const auto cached = co_await AgreementConsentStore::instance().cachedAgreementText();
    if (cached && !cached->isEmpty()) co_return *cached;
    co_return builtInAgreementText();
}

QCoro::Task<QString> loadChildrenPrivacySectionText(app::config::AppConfig config) {
    if (config.childrenPrivacySectionText && !config.childrenPrivacySectionText->trimmed().isEmpty())
        co_return *config.childrenPrivacySectionText;
    const auto cached = co_await AgreementConsentStore::instance().cachedChildrenPrivacySectionText();
    if (cached && !cached->trimmed().isEmpty()) co_return *cached;
    co_return builtInChildrenPrivacySectionText();
}

}  // namespace account
