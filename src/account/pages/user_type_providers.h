#pragma once

#include "platform/state/notifier.h"

#include <optional>

namespace account::pages {

// The type chosen on the user-type page: none until a card is pressed, true
// for author, false for reader. Kept while the root container lives, so a
// page opened again shows the earlier choice.
class AuthorSelection final : public platform::state::Notifier<std::optional<bool>> {
public:
    std::optional<bool> build() override { return std::nullopt; }
    void select(bool isAuthor) { setState(isAuthor); }
};

// Whether role-dependent pages show the author's view (true) or the reader's
// (false, the start). Other pages switch it with their role switch; adding
// the teacher identity switches it to the author's.
class RoleView final : public platform::state::Notifier<bool> {
public:
    bool build() override { return false; }
    void set(bool isAuthor) { setState(isAuthor); }
};

extern const platform::state::NotifierProvider<AuthorSelection> registerAuthorSelectionProvider;
extern const platform::state::NotifierProvider<RoleView> isAuthorProvider;

}  // namespace account::pages
