#pragma once

#include <QString>
#include <qcoro/qcorotask.h>

namespace app::crash {

// Which agreement version the user accepted; the account core provides the
// real store and registers it at start-up.
class AgreementConsentStore {
public:
    virtual ~AgreementConsentStore() = default;
    [[nodiscard]] virtual QCoro::Task<bool> isAccepted(QString agreementVersion) = 0;
};

// The store the upload asks; with none registered consent counts as not
// given. The store stays the caller's.
void setAgreementConsentStore(AgreementConsentStore* store);
[[nodiscard]] AgreementConsentStore* agreementConsentStore();

}  // namespace app::crash
