/*
 * Gives each error kind a fixed name and formats a whole error as one line, such as "syntax at 12:
 * " and then the message.
 */
#include "platform/math/math_error.h"

namespace platform::math {

QString mathErrorKindName(MathErrorKind kind) {
    // There is no default case, so a compiler can warn about a new kind that has no name yet.
    switch (kind) {
    case MathErrorKind::syntax: return QStringLiteral("syntax");
    case MathErrorKind::unknownCommand: return QStringLiteral("unknownCommand");
    case MathErrorKind::unknownEnvironment: return QStringLiteral("unknownEnvironment");
    case MathErrorKind::badArgument: return QStringLiteral("badArgument");
    case MathErrorKind::inputTooLong: return QStringLiteral("inputTooLong");
    case MathErrorKind::nestingTooDeep: return QStringLiteral("nestingTooDeep");
    case MathErrorKind::tooManyAtoms: return QStringLiteral("tooManyAtoms");
    case MathErrorKind::tooManyCells: return QStringLiteral("tooManyCells");
    case MathErrorKind::invalidText: return QStringLiteral("invalidText");
    case MathErrorKind::tooLarge: return QStringLiteral("tooLarge");
    case MathErrorKind::fontMissing: return QStringLiteral("fontMissing");
    case MathErrorKind::noApplication: return QStringLiteral("noApplication");
    }
    // Reached only for a value that is no enumerator.
    return QStringLiteral("unknown");
}

QString MathError::toString() const {
    // The message is filled in last, so a %1 inside it stays as text.
    return QStringLiteral("%1 at %2: %3").arg(mathErrorKindName(kind)).arg(position).arg(message);
}

}  // namespace platform::math
