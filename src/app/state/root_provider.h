#pragma once

#include "platform/core/failure.h"
#include "platform/state/provider.h"

#include <QString>

namespace app::state {

// A provider that only the root container can give a value, by an override.
// Read anywhere else it fails with an error that names it.
template <class T>
[[nodiscard]] platform::state::Provider<T> rootProvider(QString name) {
    return platform::state::Provider<T>(std::move(name), [](platform::state::Ref& ref) -> T {
        throw platform::UnimplementedError(
            QStringLiteral("%1 must be overridden in the root scope.").arg(ref.providerName()));
    });
}

}  // namespace app::state
