/*
 * Checks a password in one pass, with each rule gathered into its own flag.
 */
#include "account/password_rule_evaluation.h"

namespace account {

namespace {

constexpr int kMinimumLength = 8;

// ASCII punctuation without the space: 0x21-0x2F, 0x3A-0x40, 0x5B-0x60, 0x7B-0x7E.
bool isHalfWidthSymbol(char16_t unit) {
    return (unit >= 0x21 && unit <= 0x2F) || (unit >= 0x3A && unit <= 0x40) || (unit >= 0x5B && unit <= 0x60) ||
           (unit >= 0x7B && unit <= 0x7E);
}

}  // namespace

PasswordRuleChecks PasswordRuleEvaluation::evaluate(QStringView password) {
    PasswordRuleChecks checks;
    // Without this return an empty text would meet the half-width rule, which starts out true
    // below.
    if (password.isEmpty()) return checks;
    checks.minimumLength = password.size() >= kMinimumLength;
    // This flag starts true and one unsuitable unit clears it; the character flags start false and
    // one match sets them. "Abc 123!" meets all six: its eight units include a space, which is
    // allowed but is not a symbol.
    checks.halfWidthOnly = true;
    for (const QChar character : password) {
        const char16_t unit = character.unicode();
        checks.upperCase |= unit >= u'A' && unit <= u'Z';
        checks.lowerCase |= unit >= u'a' && unit <= u'z';
        checks.digit |= unit >= u'0' && unit <= u'9';
        checks.symbol |= isHalfWidthSymbol(unit);
        checks.halfWidthOnly &= unit >= 0x20 && unit <= 0x7E;
    }
    return checks;
}

}  // namespace account
