#pragma once

#include <QString>

namespace app::crash {

// The text with bearer credentials, token-like JSON fields and the query of
// every URL replaced, so that a crash file never carries a secret.
[[nodiscard]] QString redactSecrets(const QString& text);

}  // namespace app::crash
