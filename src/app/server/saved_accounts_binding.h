#pragma once

#include <QString>

#include <qcoro/qcorotask.h>

#include <memory>

namespace app::server {

// What the cache guard needs of the saved phone accounts, which belong to
// the sign-in subsystem: that subsystem implements it and registers it at
// start-up. Until one is registered, binding answers false and forgetting
// does nothing.
class SavedAccountsBinding {
public:
    virtual ~SavedAccountsBinding() = default;

    // When the most recent saved account is remembered with a non-empty
    // password: stores `authUserId` (trimmed; empty removes it) as its
    // bound auth user and answers true; else answers false.
    [[nodiscard]] virtual QCoro::Task<bool> bindMostRecentToAuthUser(QString authUserId) = 0;
    // Removes the most recent saved account's remembered password, clears
    // its remember flag and its bound auth user, when there is one.
    [[nodiscard]] virtual QCoro::Task<> forgetMostRecentPassword() = 0;
};

// The registered implementation; nullptr takes it away again.
void registerSavedAccountsBinding(std::shared_ptr<SavedAccountsBinding> binding);
[[nodiscard]] std::shared_ptr<SavedAccountsBinding> savedAccountsBinding();

}  // namespace app::server
