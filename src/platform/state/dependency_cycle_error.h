#pragma once

#include "platform/core/failure.h"

#include <QStringList>

namespace platform::state {

// A provider depends on itself, directly or through others. `providers` is
// the cycle in the order of dependency, beginning and ending with the same
// provider: {"aProvider", "bProvider", "aProvider"}.
class DependencyCycleError : public StateError {
public:
    explicit DependencyCycleError(QStringList providers);
    [[nodiscard]] const QStringList& providers() const { return providers_; }

private:
    QStringList providers_;
};

}  // namespace platform::state
