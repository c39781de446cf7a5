#pragma once

#include "platform/core/failure.h"
#include "app/state/provider_catalogue.h"
#include "platform/state/provider.h"

#include <QString>

namespace app::state {

// A provider that only the root container can give a value, by an override.
// Read anywhere else it fails with an error that names it.
template <class T>
[[nodiscard]] platform::state::Provider<T> rootProvider(const char* name) {
    return platform::state::Provider<T>(
        QString::fromLatin1(name),
        [](platform::state::Ref& ref) -> T {
            throw platform::UnimplementedError(
                QStringLiteral("%1 must be overridden in the root scope.").arg(ref.providerName()));
        },
        catalogueOptions(name));
}

}  // namespace app::state
