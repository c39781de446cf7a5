/*
 * Gives a refresh outcome as the text of its enumerator; a value outside the enum, which only a
 * cast can produce, falls past the switch and reads as failedOther.
 */
#include "platform/rpc/auth_key_provider.h"

namespace platform::rpc {

QString keyRefreshOutcomeName(KeyRefreshOutcome outcome) {
    switch (outcome) {
    case KeyRefreshOutcome::success: return QStringLiteral("success");
    case KeyRefreshOutcome::failedUnauthorized: return QStringLiteral("failedUnauthorized");
    case KeyRefreshOutcome::failedOther: return QStringLiteral("failedOther");
    case KeyRefreshOutcome::skipped: return QStringLiteral("skipped");
    }
    return QStringLiteral("failedOther");
}

}  // namespace platform::rpc
