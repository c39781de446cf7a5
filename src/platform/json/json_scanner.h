#pragma once

#include "platform/json/arriving_text.h"
#include "platform/json/json.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace platform::json {

// A pull reader over one JSON text: the caller walks the values in the order
// they are written and takes each as what it expects. `parse` builds a Json
// from it; decoders that know their shape read straight into their own
// types, without a Json in between.
//
// Failures are thrown as they are met: ParseError (byte offset and reason,
// never a piece of the text, which may hold a token or a password) and
// platform::DepthLimitError once arrays and objects nest past kMaxDepth.
// A `\uD800`-style escape without its other half reads as U+FFFD and is
// counted in lostCharacters(); raw bytes that are not UTF-8 fail.
//
//   if (in.beginObject()) do {
//       const std::string_view key = in.key();
//       ...read or skip the value...
//   } while (in.nextMember());
//
// Over an ArrivingText the scanner reads while the text comes in: where it
// reaches the end of what is in, it waits for more (on a worker thread, never
// the UI thread), and the end of the text counts only once it is complete.
// Everything else (values, failures and their offsets) is as over the whole
// text; a text that stops arriving throws TextNotArrived.
class JsonScanner {
public:
    enum class Kind { Null, Boolean, Number, String, Array, Object };

    // A number as written: a non-negative integer, a negative one, or a
    // real (a fraction or an exponent, or an integer past 64 bits).
    struct Number {
        enum class Form { Unsigned, Negative, Real } form;
        std::uint64_t unsignedValue = 0;
        std::int64_t negativeValue = 0;
        double realValue = 0;
    };

    explicit JsonScanner(std::string_view text);
    explicit JsonScanner(ArrivingText& text);

    // The kind of the next value, by its first character; fails where no
    // value can start.
    [[nodiscard]] Kind peek();

    // Consume '{' or '['; false when the object or array is empty (its
    // closing bracket consumed too).
    [[nodiscard]] bool beginObject();
    [[nodiscard]] bool beginArray();
    // A member's key and its ':'. The view lives until the next string read.
    [[nodiscard]] std::string_view key();
    // Consume ',' (true: another member or element follows) or the closing
    // bracket (false).
    [[nodiscard]] bool nextMember();
    [[nodiscard]] bool nextElement();

    // The next value, which must be of that kind.
    [[nodiscard]] std::string_view stringView();  // lives until the next string read
    [[nodiscard]] Number number();
    [[nodiscard]] bool boolean();
    void null();
    // True (and consumed) when the next value is null.
    [[nodiscard]] bool takeNull();

    // The next value whole, with the rules of `parse` (key order kept; a key
    // given twice keeps its first place and its last value).
    [[nodiscard]] Json value();
    void skipValue();

    // Only blanks may follow the last value.
    void finish();

    [[nodiscard]] std::size_t offset() const { return static_cast<std::size_t>(at_ - begin_); }
    [[nodiscard]] std::size_t lostCharacters() const { return lost_; }
    [[nodiscard]] std::size_t firstLostOffset() const { return firstLost_; }
    // One warning for the whole text when it lost characters; nothing else.
    void logLostCharacters() const;

    // Throws ParseError at `offset` with the reason and its line and column.
    [[noreturn]] void fail(std::size_t offset, std::string_view reason) const;

private:
    void skipBlanks();
    void open();
    bool begin(char opening, char closing, std::string_view reason);
    bool next(char closing, std::string_view reason);
    void close() { --depth_; }
    void expect(char c, std::string_view reason);
    void literal(std::string_view word);
    [[noreturn]] void failHere(std::string_view reason) const { fail(offset(), reason); }
    [[noreturn]] void failUnexpected() const;
    std::string_view readString();
    [[noreturn]] void failInString(const char* p);
    // More of an arriving text; false once it is complete (always for a
    // whole text). Pointers into the text stay valid.
    bool more();
    bool atEnd(const char* p) { return p == end_ && !more(); }
    // Whether `count` bytes from `at_` are in, waiting for them if need be.
    bool available(std::size_t count);
    void unescapeInto(const char* runStart);
    void appendEscape();
    unsigned hexQuad();
    Json objectValue();
    Json arrayValue();

    const char* begin_;
    const char* at_;
    const char* end_;
    ArrivingText* arriving_ = nullptr;
    int depth_ = 0;
    std::string buffer_;
    std::size_t lost_ = 0;
    std::size_t firstLost_ = 0;
};

}  // namespace platform::json
