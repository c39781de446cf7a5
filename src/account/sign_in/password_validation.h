#pragma once

#include "account/password_rule_evaluation.h"
#include "platform/state/notifier.h"

#include <QString>

namespace account::sign_in {

// The rule checks of the password last typed or filled in on the page.
class PasswordValidation final : public platform::state::Notifier<PasswordRuleChecks> {
public:
    PasswordRuleChecks build() override { return PasswordRuleChecks::initial(); }
    void check(const QString& password) { setState(PasswordRuleEvaluation::evaluate(password)); }
};

// Returns to the initial checks once no view watches it.
extern const platform::state::NotifierProvider<PasswordValidation> passwordValidationProvider;

}  // namespace account::sign_in
