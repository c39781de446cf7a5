#pragma once

#include <cstdint>

namespace platform::math {

// The math alphabets of \mathbf, \mathbb, \mathcal ..., set through the
// Unicode math alphanumerics. `normal` is TeX's default: Latin letters and
// lower-case Greek italic, upper-case Greek and digits upright.
enum class Alphabet : std::uint8_t {
    normal,
    roman,
    italic,
    bold,
    boldItalic,
    script,
    boldScript,
    fraktur,
    boldFraktur,
    doubleStruck,
    sansSerif,
    sansBold,
    sansItalic,
    monospace,
};

// The character `code` becomes in `alphabet`; characters the alphabet does
// not cover come back unchanged.
[[nodiscard]] char32_t styledCharacter(char32_t code, Alphabet alphabet);

}  // namespace platform::math
