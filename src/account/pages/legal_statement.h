#pragma once

#include <QString>

namespace account::pages {

// The maker's registration and filing values, from the bundled asset the
// maker fills in ("legal_statement.json").
struct LegalStatementValues {
    QString registeredName;
    QString registrationCode;
    QString websiteFiling;
    QString mobileAppFiling;
    QString productName;
    QString publicSecurityFiling;
    QString lookupSites;
};

[[nodiscard]] LegalStatementValues bundledLegalStatement();

// The text of "特别声明"; a line whose value is empty is left out.
[[nodiscard]] QString legalStatementText(const LegalStatementValues& values, int year);

}  // namespace account::pages
