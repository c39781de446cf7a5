#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

// UTF-8 well-formedness, shared by the reader and the writer.
namespace platform::json::detail {

// Length of the UTF-8 sequence starting at `at`, or 0 when it is not a
// well-formed one (overlong forms, surrogates and values past U+10FFFF are
// not).
[[nodiscard]] inline std::size_t utf8SequenceAt(std::string_view text, std::size_t at) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(at);
    std::size_t length = 0;
    unsigned char low = 0x80, high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0) low = 0xA0;
        if (lead == 0xED) high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0) low = 0x90;
        if (lead == 0xF4) high = 0x8F;
    } else {
        return 0;
    }
    if (at + length > text.size()) return 0;
    if (byte(at + 1) < low || byte(at + 1) > high) return 0;
    for (std::size_t i = 2; i < length; ++i)
        if (byte(at + i) < 0x80 || byte(at + i) > 0xBF) return 0;
    return length;
}

// Whether any of the eight bytes of `word` needs a look of its own inside a
// string: a quote, a backslash, a control character or a non-ASCII byte.
[[nodiscard]] inline bool needsLook(std::uint64_t word) {
    constexpr std::uint64_t kOnes = 0x0101010101010101ULL;
    constexpr std::uint64_t kHighs = 0x8080808080808080ULL;
    const auto hasZeroByte = [](std::uint64_t x) { return (x - kOnes) & ~x & kHighs; };
    const std::uint64_t below0x20 = (word - kOnes * 0x20) & ~word & kHighs;
    return ((word & kHighs) | below0x20 | hasZeroByte(word ^ (kOnes * '"')) | hasZeroByte(word ^ (kOnes * '\\'))) != 0;
}

// The end of the run from `p` that a JSON string holds as it is: the first
// quote, backslash, control character or byte that does not start a
// well-formed UTF-8 sequence, or `end`. ASCII goes eight bytes at a time,
// so long texts cost a fraction of a byte-by-byte look.
[[nodiscard]] inline const char* plainStringRunEnd(const char* p, const char* end) {
    for (;;) {
        while (end - p >= 8) {
            std::uint64_t word;
            std::memcpy(&word, p, sizeof word);
            if (needsLook(word)) break;
            p += 8;
        }
        if (p == end) return p;
        const auto c = static_cast<unsigned char>(*p);
        if (c < 0x80) {
            if (c < 0x20 || c == '"' || c == '\\') return p;
            ++p;
            continue;
        }
        const std::size_t length = utf8SequenceAt(std::string_view(p, static_cast<std::size_t>(end - p)), 0);
        if (length == 0) return p;
        p += length;
    }
}

}  // namespace platform::json::detail
