#pragma once

#include "platform/state/notifier.h"

#include <QString>

#include <qcoro/qcorotask.h>

#include <memory>

namespace app::dialogs {
class PageContext;
}

namespace account::sign_in {

struct PhonePasswordSetupState {
    bool busy = false;

    friend bool operator==(const PhonePasswordSetupState&, const PhonePasswordSetupState&) = default;
};

// The first password of a verified phone: finishing it signs in (and, for a
// new number, creates the account). Lives for the whole run.
class PhonePasswordSetupController final : public platform::state::Notifier<PhonePasswordSetupState> {
public:
    PhonePasswordSetupState build() override { return {}; }

    QCoro::Task<> finishPasswordSetup(std::shared_ptr<app::dialogs::PageContext> page, QString newPassword);

    [[nodiscard]] PhonePasswordSetupState current() const { return state(); }

private:
    void setBusy(bool busy);
};

extern const platform::state::NotifierProvider<PhonePasswordSetupController> phonePasswordSetupControllerProvider;

}  // namespace account::sign_in
