#pragma once

#include <QString>
#include <QStringList>

// What a secret looks like in a log line, judged apart from the program's
// own redaction so that a gap in the one is not hidden by the other. Names
// the kinds of secret `line` holds; empty when it holds none.
namespace log_scan {

[[nodiscard]] QStringList secretsIn(const QString& line);

}  // namespace log_scan
