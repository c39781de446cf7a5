/*
 * Each set is a function-local static, built on first use and kept until the process ends, so a
 * claim outlives the view or poll that made it.
 */
#include "commerce/balance/success_toast_claims.h"

#include <QSet>

namespace commerce::balance {

namespace {

QSet<QString>& handled() {
    static QSet<QString> set;
    return set;
}

QSet<QString>& toasted() {
    static QSet<QString> set;
    return set;
}

}  // namespace

void markTradeHandled(const QString& outTradeNo) {
    const QString key = outTradeNo.trimmed();
    if (!key.isEmpty()) handled().insert(key);
}

bool claimSuccessToast(const QString& outTradeNo) {
    const QString key = outTradeNo.trimmed();
    if (key.isEmpty() || toasted().contains(key)) return false;
    toasted().insert(key);
    return true;
}

// A refusal for a handled order leaves toasted() untouched, so claimSuccessToast() can still
// succeed once for that order. The view that handled it therefore keeps its own toast.
bool claimSuccessToastUnlessHandled(const QString& outTradeNo) {
    const QString key = outTradeNo.trimmed();
    if (key.isEmpty() || handled().contains(key)) return false;
    return claimSuccessToast(key);
}

void resetSuccessToastClaimsForTesting() {
    handled().clear();
    toasted().clear();
}

}  // namespace commerce::balance
