#pragma once

#include <QString>
#include <QStringView>

#include <optional>

namespace platform::router {

// The one encoder of query components in the program: every location that
// carries values (sign-in steps, return paths, report targets) is written
// through it, so two builders never disagree on the text of the same value.
//
// A space becomes "+"; ASCII letters, digits, "-", ".", "_" and "~" stay as
// they are; every other character is written as "%" and two upper-case
// hexadecimal digits per byte of its UTF-8 form.
[[nodiscard]] QString encodeQueryComponent(QStringView text);

// How percentDecode reads a "+".
enum class PlusSign { asSpace, asPlus };

// Reads "%XX" escapes as bytes and the result as UTF-8. None when the text has
// a "%" that is not followed by two hexadecimal digits, or when the bytes are
// not valid UTF-8: such a text has no decoded form, and callers must not guess
// one.
[[nodiscard]] std::optional<QString> percentDecode(QStringView text, PlusSign plus);

// The decoder that matches encodeQueryComponent: "+" is a space.
[[nodiscard]] inline std::optional<QString> decodeQueryComponent(QStringView text) {
    return percentDecode(text, PlusSign::asSpace);
}

}  // namespace platform::router
