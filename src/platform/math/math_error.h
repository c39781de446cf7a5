#pragma once

#include <QString>

namespace platform::math {

// Why a formula could not be laid out. Callers show their own fallback; the
// kind tells a formula that does not read from one the renderer refused to
// take on (the limits), from a machine without the math font.
enum class MathErrorKind {
    syntax,              // unbalanced braces, a stray \right or &, a missing argument ...
    unknownCommand,      // includes \def, \newcommand, \href, \url, \includegraphics
    unknownEnvironment,
    badArgument,         // a colour, dimension, delimiter or column spec that does not read
    inputTooLong,
    nestingTooDeep,
    tooManyAtoms,
    tooManyCells,
    invalidText,         // invalid UTF-16 or control characters
    tooLarge,            // memory ran out while laying out
    fontMissing,         // Latin Modern Math is not installed
    noApplication,       // no QGuiApplication exists yet, so no text can be shaped
};

[[nodiscard]] QString mathErrorKindName(MathErrorKind kind);

struct MathError {
    MathErrorKind kind = MathErrorKind::syntax;
    qsizetype position = 0;  // in UTF-16 code units of the input, 0 when the input as a whole is refused
    QString message;

    [[nodiscard]] QString toString() const;
    friend bool operator==(const MathError&, const MathError&) = default;
};

}  // namespace platform::math
