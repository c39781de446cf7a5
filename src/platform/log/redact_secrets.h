#pragma once

#include <QString>

namespace platform::log {

// The text with every form of secret this program meets replaced by
// "[redacted]": bearer and basic credentials, JWTs (also bare or cut off),
// token-, password-, key- and code-like fields (quoted, JSON-escaped or as
// key=value), the user info and the query of every URL, and signed query
// parameters wherever they stand. A second net behind log lines that are
// built from safe parts only, and the redaction of crash files.
[[nodiscard]] QString redactSecrets(const QString& text);

}  // namespace platform::log
