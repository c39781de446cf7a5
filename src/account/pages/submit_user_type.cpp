/*
 * Runs one registration from the filled form to the stored declaration. The form's values are
 * settled before the first wait, then the user is added, and the declaration follows only if that
 * succeeded. The busy flag is both the gate against a second run and what the page is told about.
 */
#include "account/pages/submit_user_type.h"

#include "account/busy_guard.h"
#include "account/minor_declaration.h"
#include "app/dialogs/page_context.h"
#include "account/pages/caller_message.h"
#include "account/user_state.h"
#include "app/state/app_config_provider.h"
#include "platform/state/container.h"

namespace account::pages {

void UserTypeSubmission::setBusy(bool busy) {
    if (busy_ == busy) return;
    busy_ = busy;
    if (onBusyChanged) onBusyChanged();
}

QCoro::Task<> UserTypeSubmission::submit(platform::state::Container& container, std::shared_ptr<app::dialogs::PageContext> page,
                                         bool isAuthor, UserTypeForm form, QDateTime now) {
    if (busy_ || !form.birthDate) co_return;
    // Keeps the object alive across the waits, even if the page lets go of it. It stands before
    // the guard, so it is released after the guard, whose callback uses `this`. The object must
    // already be owned by a shared_ptr.
    const auto self = shared_from_this();
    const BusyGuard busy([this](bool value) { setBusy(value); });

    const QString trimmed = form.inviteCode.trimmed();
    const std::optional<QString> inviteCode = trimmed.isEmpty() ? std::nullopt : std::optional(trimmed);
    const QDateTime birthDate = *form.birthDate;
    const bool underAge = isUnder14(birthDate, now);
    const QString agreementVersion = container.read(app::config::appConfigProvider).agreementVersionOrDefault();
    // A consent left ticked from an earlier, younger date is dropped here: with a date that is not
    // under 14, true in the form is sent as false.
    const bool guardianConsented = underAge && form.guardianConsented;
    const auto userState = container.read(userStateProvider.notifier());

    std::exception_ptr failure;
    try {
        co_await userState->addUser({.isAuthor = isAuthor,
                                     .inviteCode = inviteCode,
                                     .isGuardianConsented = guardianConsented,
                                     .agreementVersion = agreementVersion,
                                     .selfReportedBirthDate = birthDate});
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        const auto message = serverOrClientMessage(failure);
        // An error without a message for the user goes on to the caller. One with a message ends
        // here, even when the page is gone and no toast can be shown.
        if (!message) std::rethrow_exception(failure);
        if (page->isShown()) page->toast(QString::fromUtf8(kRegistrationFailedTitle), *message);
        co_return;
    }
    // Outside the try block, so an error while saving goes to the caller without the registration
    // toast; the user has been added by then.
    co_await saveMinorDeclaration(agreementVersion, birthDate,
                                  underAge ? protocol::models::MinorConsentType::guardianConfirmed
                                           : protocol::models::MinorConsentType::selfDeclared,
                                  now.toUTC(), guardianConsented);
}

}  // namespace account::pages
