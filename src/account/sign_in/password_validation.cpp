/*
 * Defines the provider whose checks drive both the rule lines and the enabled state of
 * AuthPrimaryButton.
 */
#include "account/sign_in/password_validation.h"

#include "app/state/provider_catalogue.h"

namespace account::sign_in {

const platform::state::NotifierProvider<PasswordValidation> passwordValidationProvider(
    QStringLiteral("passwordValidationProvider"), app::state::catalogueOptions("passwordValidationProvider"));

}  // namespace account::sign_in
