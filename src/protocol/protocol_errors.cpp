#include "protocol/protocol_errors.h"

namespace protocol {

QString FormatError::toString() const { return QStringLiteral("FormatException: ") + message(); }

QString RangeError::toString() const { return QStringLiteral("RangeError: ") + message(); }

}  // namespace protocol
