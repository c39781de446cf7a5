#pragma once

#include "platform/state/notifier.h"

#include <QString>

#include <optional>

namespace account::sign_in {

// What a verified SMS code hands to the first password setup when the
// server asks for a password: no session exists yet.
struct PendingPasswordSetup {
    QString phone;             // trimmed
    QString verificationCode;  // trimmed
    QString loginToken;        // a secret: never logged

    friend bool operator==(const PendingPasswordSetup&, const PendingPasswordSetup&) = default;
};

class PendingPasswordSetupNotifier final : public platform::state::Notifier<std::optional<PendingPasswordSetup>> {
public:
    std::optional<PendingPasswordSetup> build() override { return std::nullopt; }

    void set(QString phone, QString verificationCode, QString loginToken);
    void clear();
    [[nodiscard]] std::optional<PendingPasswordSetup> current() const { return state(); }
};

// Lives for the whole run, so the hand-over survives the change of step.
extern const platform::state::NotifierProvider<PendingPasswordSetupNotifier> pendingPasswordSetupProvider;

}  // namespace account::sign_in
