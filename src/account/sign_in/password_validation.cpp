#include "account/sign_in/password_validation.h"

namespace account::sign_in {

const platform::state::NotifierProvider<PasswordValidation> passwordValidationProvider(
    QStringLiteral("passwordValidationProvider"), platform::state::kAutoDispose);

}  // namespace account::sign_in
