#pragma once

#include "app/version/version_gate_provider.h"

#include <QString>

#include <utility>

namespace account_testing {

// A version gate that lets every location through, for tests whose subject
// is not the update check.
class AllowingVersionGate final : public app::version::VersionGate {
public:
    explicit AllowingVersionGate(QString currentVersion = {}) : currentVersion_(std::move(currentVersion)) {}

    QCoro::Task<app::version::VersionGateResult> build() override {
        co_return app::version::VersionGateResult{.mode = app::version::VersionGateMode::allow,
                                                  .currentVersion = currentVersion_};
    }

private:
    QString currentVersion_;
};

}  // namespace account_testing
