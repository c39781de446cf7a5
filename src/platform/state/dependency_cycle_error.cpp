/*
 * Joins the provider list into the message first, since bases initialise before members, then
 * moves it.
 */
#include "platform/state/dependency_cycle_error.h"

namespace platform::state {

DependencyCycleError::DependencyCycleError(QStringList providers)
    : StateError(QStringLiteral("Dependency cycle between providers: %1").arg(providers.join(QStringLiteral(" -> ")))),
      providers_(std::move(providers)) {}

}  // namespace platform::state
