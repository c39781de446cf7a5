/*
 * Refuses while a choice is missing, then lets consent matter only for a birth date under 14.
 */
#include "account/pages/user_type_rules.h"

#include "account/minor_declaration.h"

namespace account::pages {

bool canConfirmUserType(const std::optional<QDateTime>& birthDate, bool guardianConsented,
                        std::optional<bool> isAuthor, const QDateTime& now) {
    // Tests whether a type was chosen, not which: a reader's false goes on to the age test.
    if (!isAuthor || !birthDate) return false;
    return !isUnder14(*birthDate, now) || guardianConsented;
}

}  // namespace account::pages
