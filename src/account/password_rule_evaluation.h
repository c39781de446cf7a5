#pragma once

#include <QStringView>

namespace account {

// The six rules of an SMS password, in the order the rule list shows them.
struct PasswordRuleChecks {
    bool minimumLength = false;
    bool upperCase = false;
    bool lowerCase = false;
    bool digit = false;
    bool symbol = false;
    bool halfWidthOnly = false;

    // What a form shows before any password was evaluated: only the
    // half-width rule counts as met, since nothing unsuitable was typed yet.
    [[nodiscard]] static PasswordRuleChecks initial() { return {.halfWidthOnly = true}; }

    [[nodiscard]] bool allMet() const {
        return minimumLength && upperCase && lowerCase && digit && symbol && halfWidthOnly;
    }

    friend bool operator==(const PasswordRuleChecks&, const PasswordRuleChecks&) = default;
};

class PasswordRuleEvaluation {
public:
    // The length counts UTF-16 code units; an empty text meets no rule.
    [[nodiscard]] static PasswordRuleChecks evaluate(QStringView password);
};

}  // namespace account
