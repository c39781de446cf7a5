/*
 * Maps a character to its styled form in Unicode's math alphanumerics by arithmetic on the start
 * of each block. styledCharacter sorts the character into Latin, digit or Greek and picks the
 * block for the alphabet, while latin and greekIndex supply the offset inside it. letterHole is
 * asked first for Latin letters, because some slots in the regular runs are unassigned. A
 * character with no styled form comes back as it went in, so there is no error to handle and no
 * state to keep.
 */
#include "platform/math/math_alphabet.h"

namespace platform::math {
namespace {

// Letters that were in Unicode before the math alphanumerics and left holes there.
char32_t letterHole(char32_t start, char32_t letter) {
    // The start has to equal one of these block constants exactly. A result of 0 means the letter
    // sits in its regular slot, as it does throughout the bold blocks.
    switch (start) {
    case 0x1D434:  // italic
        return letter == U'h' ? 0x210E : 0;
    case 0x1D49C:  // script
        switch (letter) {
        case U'B': return 0x212C;
        case U'E': return 0x2130;
        case U'F': return 0x2131;
        case U'H': return 0x210B;
        case U'I': return 0x2110;
        case U'L': return 0x2112;
        case U'M': return 0x2133;
        case U'R': return 0x211B;
        case U'e': return 0x212F;
        case U'g': return 0x210A;
        case U'o': return 0x2134;
        default: return 0;
        }
    case 0x1D504:  // fraktur
        switch (letter) {
        case U'C': return 0x212D;
        case U'H': return 0x210C;
        case U'I': return 0x2111;
        case U'R': return 0x211C;
        case U'Z': return 0x2128;
        default: return 0;
        }
    case 0x1D538:  // double-struck
        switch (letter) {
        case U'C': return 0x2102;
        case U'H': return 0x210D;
        case U'N': return 0x2115;
        case U'P': return 0x2119;
        case U'Q': return 0x211A;
        case U'R': return 0x211D;
        case U'Z': return 0x2124;
        default: return 0;
        }
    default: return 0;
    }
}

// Expects an ASCII letter, since any other code would give an offset outside the block. The 26
// capitals come first, then the 26 small letters: bold b is 0x1D400 + 26 + 1 = 0x1D41B.
char32_t latin(char32_t code, char32_t start) {
    if (const auto hole = letterHole(start, code)) return hole;
    if (code >= U'A' && code <= U'Z') return start + (code - U'A');
    return start + 26 + (code - U'a');
}

// Position of a Greek letter inside a math-alphanumeric Greek block: the
// capitals (with capital theta symbol in the gap at 0x3A2), nabla, the small
// letters (final sigma included), then partial and the six variant forms.
int greekIndex(char32_t code) {
    // Unassigned 0x3A2 gets -1, and 0x3F4 below takes over its index 17. Small omega ends the next
    // run at 26 + 24 = 50.
    if (code >= 0x391 && code <= 0x3A9) return code == 0x3A2 ? -1 : static_cast<int>(code - 0x391);
    if (code == 0x3F4) return 17;
    if (code == 0x2207) return 25;
    if (code >= 0x3B1 && code <= 0x3C9) return 26 + static_cast<int>(code - 0x3B1);
    switch (code) {
    case 0x2202: return 51;
    case 0x3F5: return 52;
    case 0x3D1: return 53;
    case 0x3F0: return 54;
    case 0x3D5: return 55;
    case 0x3F1: return 56;
    case 0x3D6: return 57;
    default: return -1;
    }
}

// Index 51 is the partial sign, which follows the small letters but is not counted as one, so
// Alphabet::normal leaves it upright.
bool isLowerGreek(int index) { return index >= 26 && index != 51; }

}  // namespace

char32_t styledCharacter(char32_t code, Alphabet alphabet) {
    const bool isLatin = (code >= U'A' && code <= U'Z') || (code >= U'a' && code <= U'z');
    const bool isDigit = code >= U'0' && code <= U'9';
    const int greek = greekIndex(code);
    switch (alphabet) {
    case Alphabet::normal:
        if (isLatin) return latin(code, 0x1D434);
        // Small alpha has index 26, which gives 0x1D6E2 + 26 = 0x1D6FC.
        if (greek >= 0 && isLowerGreek(greek)) return 0x1D6E2 + greek;
        // Dotless i and j have italic slots of their own, outside the runs that latin computes.
        if (code == 0x131) return 0x1D6A4;
        if (code == 0x237) return 0x1D6A5;
        return code;
    case Alphabet::roman: return code;
    case Alphabet::italic:
        if (isLatin) return latin(code, 0x1D434);
        // Capitals and nabla slant here, unlike under normal; only the partial sign is passed
        // over.
        if (greek >= 0 && greek != 51) return 0x1D6E2 + greek;
        return code;
    case Alphabet::bold:
        if (isLatin) return latin(code, 0x1D400);
        if (isDigit) return 0x1D7CE + (code - U'0');
        if (greek >= 0) return 0x1D6A8 + greek;
        return code;
    case Alphabet::boldItalic:
        if (isLatin) return latin(code, 0x1D468);
        // Unicode has no bold italic digits, so the upright bold ones are used.
        if (isDigit) return 0x1D7CE + (code - U'0');
        if (greek >= 0) return 0x1D71C + greek;
        return code;
    case Alphabet::script: return isLatin ? latin(code, 0x1D49C) : code;
    case Alphabet::boldScript: return isLatin ? latin(code, 0x1D4D0) : code;
    case Alphabet::fraktur: return isLatin ? latin(code, 0x1D504) : code;
    case Alphabet::boldFraktur: return isLatin ? latin(code, 0x1D56C) : code;
    case Alphabet::doubleStruck:
        if (isLatin) return latin(code, 0x1D538);
        if (isDigit) return 0x1D7D8 + (code - U'0');
        return code;
    case Alphabet::sansSerif:
        if (isLatin) return latin(code, 0x1D5A0);
        if (isDigit) return 0x1D7E2 + (code - U'0');
        return code;
    case Alphabet::sansBold:
        if (isLatin) return latin(code, 0x1D5D4);
        if (isDigit) return 0x1D7EC + (code - U'0');
        if (greek >= 0) return 0x1D756 + greek;
        return code;
    case Alphabet::sansItalic: return isLatin ? latin(code, 0x1D608) : code;
    case Alphabet::monospace:
        if (isLatin) return latin(code, 0x1D670);
        if (isDigit) return 0x1D7F6 + (code - U'0');
        return code;
    }
    // Reached only when the value is none of the enumerators.
    return code;
}

}  // namespace platform::math
