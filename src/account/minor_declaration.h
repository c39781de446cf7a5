#pragma once

#include "protocol/models/errors_invites.h"

#include <QDateTime>
#include <QString>

#include <qcoro/qcorotask.h>

namespace account {

// Whether someone born on `birthDate` is younger than `years` at `now`. The
// birth date counts as the calendar day the user picked, in local time: the
// picker answers local midnight, and reading that instant in UTC would put a
// user east of UTC one day early past the threshold. The threshold is local
// midnight of the birthday `years` later; a 29 February birthday falls on
// 1 March in a year without one.
[[nodiscard]] bool isUnderAge(const QDateTime& birthDate, int years, const QDateTime& now);
[[nodiscard]] bool isUnder14(const QDateTime& birthDate, const QDateTime& now);

// The device's record of a registration's declaration: five preference keys
// written in order, each awaited. A failure stops the writing (the keys
// before it stay), is logged and goes no further.
QCoro::Task<> saveMinorDeclaration(QString agreementVersion, QDateTime birthDate,
                                   protocol::models::MinorConsentType consentType, QDateTime declaredAt,
                                   bool guardianConsented);

inline constexpr char kMinorBirthDateKey[] = "minor_declaration_birth_date";
inline constexpr char kMinorGuardianConsentedKey[] = "minor_declaration_is_guardian_consented";
inline constexpr char kMinorConsentTypeKey[] = "minor_declaration_consent_type";
inline constexpr char kMinorAgreementVersionKey[] = "minor_declaration_agreement_version";
inline constexpr char kMinorDeclaredAtKey[] = "minor_declaration_declared_at";

}  // namespace account
