#include "account/minor_declaration.h"

#include "app/preferences/app_preferences.h"
#include "platform/core/failure.h"

#include <QDebug>
#include <QTimeZone>

namespace account {

namespace {

// The day of `month` in `year`, rolled over into the next month when the
// month is shorter.
QDate rolledDate(int year, int month, int day) { return QDate(year, month, 1).addDays(day - 1); }

QString localIsoText(const QDateTime& time) {
    return time.toLocalTime().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz"));
}

QString utcIsoText(const QDateTime& time) {
    return time.toUTC().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz")) + u'Z';
}

}  // namespace

bool isUnderAge(const QDateTime& birthDate, int years, const QDateTime& now) {
    const QDate picked = birthDate.toLocalTime().date();
    const QDate thresholdDay = rolledDate(picked.year() + years, picked.month(), picked.day());
    const QDateTime threshold(thresholdDay, QTime(0, 0), Qt::LocalTime);
    return now < threshold;
}

bool isUnder14(const QDateTime& birthDate, const QDateTime& now) { return isUnderAge(birthDate, 14, now); }

QCoro::Task<> saveMinorDeclaration(QString agreementVersion, QDateTime birthDate,
                                   protocol::models::MinorConsentType consentType, QDateTime declaredAt,
                                   bool guardianConsented) {
    try {
        auto* preferences = co_await app::preferences::appPreferences();
        co_await preferences->setString(QString::fromLatin1(kMinorBirthDateKey), localIsoText(birthDate));
        co_await preferences->setBool(QString::fromLatin1(kMinorGuardianConsentedKey), guardianConsented);
        co_await preferences->setString(QString::fromLatin1(kMinorConsentTypeKey), protocol::enumName(consentType));
        co_await preferences->setString(QString::fromLatin1(kMinorAgreementVersionKey), agreementVersion);
        co_await preferences->setString(QString::fromLatin1(kMinorDeclaredAtKey), utcIsoText(declaredAt));
    } catch (...) {
        qDebug().noquote() << QStringLiteral("保存未成年人自述留痕失败: ") + platform::describeException(std::current_exception());
    }
}

}  // namespace account
