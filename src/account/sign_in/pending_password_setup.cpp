/*
 * Publishes and withdraws the pending setup record, which set() always replaces as a whole.
 */
#include "account/sign_in/pending_password_setup.h"

namespace account::sign_in {

const platform::state::NotifierProvider<PendingPasswordSetupNotifier> pendingPasswordSetupProvider(
    QStringLiteral("pendingPasswordSetupProvider"));

void PendingPasswordSetupNotifier::set(QString phone, QString verificationCode, QString loginToken) {
    setState(PendingPasswordSetup{std::move(phone), std::move(verificationCode), std::move(loginToken)});
}

void PendingPasswordSetupNotifier::clear() {
    // Without a record nothing is published, so clear() can be called repeatedly.
    if (state()) setState(std::nullopt);
}

}  // namespace account::sign_in
