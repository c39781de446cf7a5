/*
 * Reads JSON text in one forward pass: at_ is the cursor between begin_ and end_, and each read
 * skips blanks, checks what stands there and moves past it. When the cursor meets end_, more() may
 * push end_ further for a text that is still arriving, so the same reading code serves both
 * sources. Strings come back as views into the text, or into the shared buffer_ when they hold an
 * escape, which the next such string overwrites. begin and next keep depth_ in step with the
 * brackets, and value, arrayValue, objectValue and skipValue recurse on top of them.
 */
#include "platform/json/json_scanner.h"

#include "platform/json/json_utf8.h"

#include <QDebug>

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <unordered_map>

namespace platform::json {

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Encodes one code point: U+00E9 gives C3 A9, U+1F600 gives F0 9F 98 80. A surrogate would come
// out as ill-formed UTF-8 from the three-byte branch, so appendEscape replaces lone ones first.
void appendUtf8(std::string& out, unsigned code) {
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (code >> 18));
        out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

constexpr unsigned kReplacementCharacter = 0xFFFD;

}  // namespace

// Holds pointers into `text`, which must outlive the scanner. begin_ stays in front of a byte
// order mark, so reported offsets count its three bytes.
JsonScanner::JsonScanner(std::string_view text)
    : begin_(text.data()), at_(text.data()), end_(text.data() + text.size()) {
    // A UTF-8 byte order mark before the value is allowed and skipped.
    if (text.starts_with("\xEF\xBB\xBF")) at_ += 3;
}

JsonScanner::JsonScanner(ArrivingText& text)
    : begin_(text.data()), at_(begin_), end_(begin_), arriving_(&text) {
    // Nothing is in yet (end_ equals begin_), so this waits for three bytes. A complete text
    // shorter than that, such as "1", makes available() false and is read as it is.
    if (available(3) && std::string_view(at_, 3) == "\xEF\xBB\xBF") at_ += 3;
}

bool JsonScanner::more() {
    if (!arriving_) return false;
    const auto have = static_cast<std::size_t>(end_ - begin_);
    // Takes the byte count already held and gives the new total. No growth means the text is
    // complete; arriving_ is then cleared so later calls answer at once. Only end_ moves.
    const std::size_t now = arriving_->awaitMore(have);
    if (now <= have) {
        arriving_ = nullptr;
        return false;
    }
    end_ = begin_ + now;
    return true;
}

bool JsonScanner::available(std::size_t count) {
    // A loop, because one arrival may bring fewer bytes than are needed.
    while (static_cast<std::size_t>(end_ - at_) < count)
        if (!more()) return false;
    return true;
}

void JsonScanner::fail(std::size_t offset, std::string_view reason) const {
    std::size_t line = 1;
    std::size_t lineStart = 0;
    // memchr: every failed parse counts the lines before its failure.
    for (const char* at = begin_; at < begin_ + offset;) {
        const void* const found = std::memchr(at, '\n', static_cast<std::size_t>(begin_ + offset - at));
        if (!found) break;
        at = static_cast<const char*>(found) + 1;
        ++line;
        lineStart = static_cast<std::size_t>(at - begin_);
    }
    throw ParseError(offset, QStringLiteral("%1 (line %2, column %3)")
                                 .arg(QString::fromUtf8(reason.data(), static_cast<qsizetype>(reason.size())))
                                 .arg(line)
                                 .arg(offset - lineStart + 1));
}

// Reads *at_, so the caller must have ruled out the end first.
void JsonScanner::failUnexpected() const {
    // Only the structural characters are named: anything else could be the
    // start of a secret.
    switch (*at_) {
    case '}': failHere("unexpected '}', expected a value");
    case ']': failHere("unexpected ']', expected a value");
    case ',': failHere("unexpected ',', expected a value");
    case ':': failHere("unexpected ':', expected a value");
    default: failHere("invalid literal");
    }
}

// Goes round again only when more text came in after the blanks ran out. Afterwards at_ == end_
// means the real end of the text, which is why callers compare the two directly instead of using
// atEnd.
void JsonScanner::skipBlanks() {
    do {
        while (at_ != end_ && (*at_ == ' ' || *at_ == '\n' || *at_ == '\r' || *at_ == '\t')) ++at_;
    } while (at_ == end_ && more());
}

// Consumes blanks but not the value. One character decides, so "txt" counts as Boolean here and
// fails later in literal().
JsonScanner::Kind JsonScanner::peek() {
    skipBlanks();
    if (at_ == end_) failHere("unexpected end of input");
    switch (*at_) {
    case '{': return Kind::Object;
    case '[': return Kind::Array;
    case '"': return Kind::String;
    case 't':
    case 'f': return Kind::Boolean;
    case 'n': return Kind::Null;
    case '-': return Kind::Number;
    default:
        if (isDigit(*at_)) return Kind::Number;
        failUnexpected();
    }
}

void JsonScanner::expect(char c, std::string_view reason) {
    skipBlanks();
    if (at_ == end_) failHere("unexpected end of input");
    if (*at_ != c) failHere(reason);
    ++at_;
}

void JsonScanner::open() {
    // Depth kMaxDepth itself is allowed and the next level throws, the same limit checkDepth
    // applies. Empty containers count too.
    if (++depth_ > kMaxDepth) throw DepthLimitError(kMaxDepth);
}

bool JsonScanner::begin(char opening, char closing, std::string_view reason) {
    expect(opening, reason);
    open();
    skipBlanks();
    // An empty container is closed here, depth included, so the caller must not call next for it.
    // If the text ends after the opening bracket the result is true, and the read that follows
    // reports the end.
    if (at_ != end_ && *at_ == closing) {
        ++at_;
        close();
        return false;
    }
    return true;
}

bool JsonScanner::beginObject() { return begin('{', '}', "expected an object"); }
bool JsonScanner::beginArray() { return begin('[', ']', "expected an array"); }

std::string_view JsonScanner::key() {
    skipBlanks();
    if (at_ == end_) failHere("unexpected end of input");
    if (*at_ != '"') failHere("expected a key in double quotes");
    // The view survives expect(), which moves the cursor but leaves buffer_ alone.
    const std::string_view name = readString();
    expect(':', "expected ':' after a key");
    return name;
}

bool JsonScanner::next(char closing, std::string_view reason) {
    skipBlanks();
    if (at_ == end_) failHere("unexpected end of input");
    // What follows the comma is not looked at: for "[1,]" this returns true and the next value
    // read fails on the ']'.
    if (*at_ == ',') {
        ++at_;
        return true;
    }
    if (*at_ != closing) failHere(reason);
    ++at_;
    close();
    return false;
}

bool JsonScanner::nextMember() { return next('}', "expected ',' or '}' after a member"); }
bool JsonScanner::nextElement() { return next(']', "expected ',' or ']' after an element"); }

std::string_view JsonScanner::stringView() {
    skipBlanks();
    if (at_ == end_) failHere("unexpected end of input");
    if (*at_ != '"') failHere("expected a string");
    return readString();
}

// Expects at_ on the opening quote. A string without escapes is returned as a view of the text,
// with no copy; the first backslash hands over to unescapeInto, which builds the string in
// buffer_.
std::string_view JsonScanner::readString() {
    const char* const run = at_ + 1;
    const char* p = run;
    for (;;) {
        p = detail::plainStringRunEnd(p, end_);
        if (p != end_ && *p == '"') {
            at_ = p + 1;
            return {run, static_cast<std::size_t>(p - run)};
        }
        if (p != end_ && *p == '\\') {
            at_ = p;
            unescapeInto(run);
            return buffer_;
        }
        // The end of what is in, or a sequence it may cut: go on once more
        // has come.
        if (end_ - p < 4 && more()) continue;
        // With four or more bytes left no UTF-8 sequence can be cut short, so waiting would not
        // help and the byte at p is at fault.
        failInString(p);
    }
}

// Fails at `p`, where a string's plain run stopped on neither a quote nor a
// backslash: the end of the input, a control character or a byte that is not
// UTF-8.
void JsonScanner::failInString(const char* p) {
    // Callers get here with p at end_ only after more() said no. Moving at_ makes the failure
    // point at the end of the text, not at the start of the string.
    if (p == end_) {
        at_ = p;
        failHere("unexpected end of input in a string");
    }
    // Without the cast, bytes from 0x80 up would be negative where char is signed and pass for
    // control characters.
    if (static_cast<unsigned char>(*p) < 0x20) fail(static_cast<std::size_t>(p - begin_), "control character in a string");
    fail(static_cast<std::size_t>(p - begin_), "ill-formed UTF-8 in a string");
}

// The rest of a string that holds an escape, from `at_` (a backslash); the
// plain part before it starts at `runStart`.
void JsonScanner::unescapeInto(const char* runStart) {
    // Replaces what an earlier string left, which ends the life of any view into buffer_.
    buffer_.assign(runStart, at_);
    // Each round takes one escape and the plain text after it. For a\nb the buffer starts as "a",
    // gains a line feed, then "b", and the closing quote ends the loop.
    for (;;) {
        appendEscape();
        for (;;) {
            const char* const p = detail::plainStringRunEnd(at_, end_);
            // The good part is appended and at_ moved past it before any wait, so the next turn
            // neither loses nor repeats bytes.
            buffer_.append(at_, p);
            at_ = p;
            if (p != end_ && (*p == '"' || *p == '\\')) break;
            if (end_ - p < 4 && more()) continue;
            failInString(p);
        }
        if (*at_ == '"') {
            ++at_;
            return;
        }
    }
}

// Expects at_ on the first digit after the 'u'. "00e9" adds up as 0, 0, 14, then 14 * 16 + 9 =
// 233, which is U+00E9.
unsigned JsonScanner::hexQuad() {
    if (!available(4)) {
        // So that the failure names the end of the text rather than the first digit.
        at_ = end_;
        failHere("unexpected end of input in a \\u escape");
    }
    unsigned value = 0;
    for (int i = 0; i < 4; ++i) {
        const int digit = hexDigit(at_[i]);
        if (digit < 0) fail(offset() + static_cast<std::size_t>(i), "invalid \\u escape: four hexadecimal digits expected");
        value = value * 16 + static_cast<unsigned>(digit);
    }
    at_ += 4;
    return value;
}

void JsonScanner::appendEscape() {
    // Kept because at_ moves on: a bad escape and a lone surrogate are both reported at their
    // backslash.
    const std::size_t escapeAt = offset();
    ++at_;  // the backslash
    if (atEnd(at_)) failHere("unexpected end of input in a string");
    const char kind = *at_++;
    switch (kind) {
    case '"': buffer_ += '"'; return;
    case '\\': buffer_ += '\\'; return;
    case '/': buffer_ += '/'; return;
    case 'b': buffer_ += '\b'; return;
    case 'f': buffer_ += '\f'; return;
    case 'n': buffer_ += '\n'; return;
    case 'r': buffer_ += '\r'; return;
    case 't': buffer_ += '\t'; return;
    case 'u': break;
    default: fail(escapeAt, "invalid escape in a string");
    }
    unsigned code = hexQuad();
    // A low surrogate met first has no high one before it, since a proper pair is consumed whole
    // below.
    bool lone = code >= 0xDC00 && code <= 0xDFFF;
    if (code >= 0xD800 && code <= 0xDBFF) {
        // A high surrogate counts only with the low one right after it.
        lone = true;
        if (available(6) && at_[0] == '\\' && at_[1] == 'u') {
            const char* const mark = at_;
            at_ += 2;
            const unsigned low = hexQuad();
            if (low >= 0xDC00 && low <= 0xDFFF) {
                code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
                lone = false;
            } else {
                at_ = mark;  // read again as an escape of its own
            }
        }
    }
    if (lone) {
        // Half of a pair, as a client that cut an emoji in two leaves it:
        // the character is lost, the rest of the text is kept.
        if (lost_++ == 0) firstLost_ = escapeAt;
        code = kReplacementCharacter;
    }
    appendUtf8(buffer_, code);
}

// Checks the whole spelling first with p, then converts. atEnd(p) waits at the end of what is in,
// since "12" may go on as "123"; a number that ends the text is thus settled only when the text is
// complete.
JsonScanner::Number JsonScanner::number() {
    skipBlanks();
    const char* const start = at_;
    const char* p = at_;
    const bool negative = !atEnd(p) && *p == '-';
    if (negative) ++p;
    if (atEnd(p)) {
        at_ = p;
        failHere("unexpected end of input in a number");
    }
    if (!isDigit(*p)) fail(static_cast<std::size_t>(p - begin_), "invalid number");
    const char* const digits = p;
    if (*p == '0') {
        ++p;
        // "0", "-0" and "0.5" pass, "01" fails at its second digit.
        if (!atEnd(p) && isDigit(*p)) fail(static_cast<std::size_t>(p - begin_), "number with a leading zero");
    } else {
        while (!atEnd(p) && isDigit(*p)) ++p;
    }
    const char* const digitsEnd = p;
    bool real = false;
    if (!atEnd(p) && *p == '.') {
        ++p;
        if (atEnd(p) || !isDigit(*p)) fail(static_cast<std::size_t>(p - begin_), "invalid number: a digit must follow the point");
        while (!atEnd(p) && isDigit(*p)) ++p;
        real = true;
    }
    if (!atEnd(p) && (*p == 'e' || *p == 'E')) {
        ++p;
        if (!atEnd(p) && (*p == '+' || *p == '-')) ++p;
        if (atEnd(p) || !isDigit(*p)) fail(static_cast<std::size_t>(p - begin_), "invalid number: the exponent has no digit");
        while (!atEnd(p) && isDigit(*p)) ++p;
        real = true;
    }
    at_ = p;

    if (!real) {
        // Digits are gathered without the sign; the first overflow clears fits and leaves the
        // number to the real path. 18446744073709551615 still fits, one more does not.
        std::uint64_t value = 0;
        bool fits = true;
        for (const char* d = digits; d != digitsEnd && fits; ++d)
            fits = !__builtin_mul_overflow(value, 10U, &value) &&
                   !__builtin_add_overflow(value, static_cast<std::uint64_t>(*d - '0'), &value);
        if (fits && !negative) return {Number::Form::Unsigned, value, 0, 0};
        // The bound lets in -9223372036854775808. Negating as unsigned avoids signed overflow for
        // that very value: for 5, 0 - 5 wraps to 2^64 - 5, which converts to -5.
        if (fits && value <= (std::uint64_t{1} << 63))
            return {Number::Form::Negative, 0, static_cast<std::int64_t>(0 - value), 0};
        // Integers past 64 bits are read as reals.
    }
    double value = 0;
    // Starts at the sign, not at `digits`, so the real keeps it.
    const auto [end, error] = std::from_chars(start, p, value);
    if (error == std::errc::result_out_of_range || end != p) {
        // Past the range of a double: underflow reads as the nearest value,
        // overflow fails.
        value = std::strtod(std::string(start, p).c_str(), nullptr);
    }
    // 1e400 became infinity and fails at the number's first byte; 1e-400 became 0 and passes.
    if (!std::isfinite(value)) fail(static_cast<std::size_t>(start - begin_), "number overflow");
    return {Number::Form::Real, 0, 0, value};
}

// Compares byte by byte so that a word cut by the arrival is waited for, and a failure points at
// the first byte that differs. What follows the word is left to the next read: "nullx" fails
// there, at the x.
void JsonScanner::literal(std::string_view word) {
    for (std::size_t i = 0; i < word.size(); ++i) {
        if (atEnd(at_) || *at_ != word[i]) failHere("invalid literal");
        ++at_;
    }
}

bool JsonScanner::boolean() {
    skipBlanks();
    if (at_ != end_ && *at_ == 't') {
        literal("true");
        return true;
    }
    if (at_ != end_ && *at_ == 'f') {
        literal("false");
        return false;
    }
    failHere(at_ == end_ ? "unexpected end of input" : "expected true or false");
}

void JsonScanner::null() {
    skipBlanks();
    literal("null");
}

// Blanks are consumed even when the answer is false. An 'n' commits: "nope" throws instead of
// returning false. At the end of the text it returns false and leaves the failure to the next
// read.
bool JsonScanner::takeNull() {
    skipBlanks();
    if (at_ == end_ || *at_ != 'n') return false;
    literal("null");
    return true;
}

// Nested containers come back here through arrayValue and objectValue; open() bounds that
// recursion.
Json JsonScanner::value() {
    switch (peek()) {
    case Kind::Null: null(); return Json(nullptr);
    case Kind::Boolean: return Json(boolean());
    case Kind::Number: {
        const Number n = number();
        switch (n.form) {
        case Number::Form::Unsigned: return Json(n.unsignedValue);
        case Number::Form::Negative: return Json(n.negativeValue);
        case Number::Form::Real: return Json(n.realValue);
        }
        return Json();
    }
    // peek() has already found the quote, so readString can start at once. The copy is needed
    // because the view may lie in buffer_.
    case Kind::String: return Json(std::string(readString()));
    case Kind::Array: return arrayValue();
    case Kind::Object: return objectValue();
    }
    return Json();
}

Json JsonScanner::arrayValue() {
    Json result(Json::value_t::array);
    if (!beginArray()) return result;
    // The array stored inside `result`, so elements are added in place.
    auto& elements = *result.get_ptr<Json::array_t*>();
    do {
        elements.push_back(value());
    } while (nextElement());
    return result;
}

// nlohmann's ordered map would search the whole object for every key given
// twice (quadratic on hostile input), so large objects get an index of their
// keys while they are read.
Json JsonScanner::objectValue() {
    using Members = Json::object_t::Container;
    using KeyIndex = std::unordered_map<std::string, std::size_t>;
    constexpr std::size_t kIndexFrom = 32;

    Json result(Json::value_t::object);
    if (!beginObject()) return result;
    // The ordered map seen as the vector beneath it: emplace_back there skips the key search of
    // the map's own insertion, so finding repeated keys is up to the loop below.
    auto& members = static_cast<Members&>(*result.get_ptr<Json::object_t*>());
    std::unique_ptr<KeyIndex> index;
    do {
        // Copied before value() runs, which may overwrite the buffer the view points into.
        std::string name(key());
        // A slot equal to members.size() means a new key; a smaller one is the place of the
        // earlier member.
        std::size_t slot = members.size();
        if (index) {
            // Records the position the member will take below; it still holds then, because
            // reading the value adds nothing to this object.
            const auto [it, added] = index->try_emplace(name, members.size());
            if (!added) slot = it->second;
        } else {
            for (std::size_t i = 0; i < members.size(); ++i)
                if (members[i].first == name) {
                    slot = i;
                    break;
                }
        }
        Json member = value();
        if (slot < members.size()) {
            // {"a":1,"b":2,"a":3} finds slot 0 for the second "a" and ends as a = 3, b = 2.
            members[slot].second = std::move(member);
            // In a do-while this goes on to the nextMember() test, so the comma or bracket is
            // still consumed.
            continue;
        }
        members.emplace_back(std::move(name), std::move(member));
        // Built once, when the 32nd member is in, from all members so far; from then on
        // try_emplace above keeps it up to date.
        if (!index && members.size() >= kIndexFrom) {
            index = std::make_unique<KeyIndex>();
            for (std::size_t i = 0; i < members.size(); ++i) index->emplace(members[i].first, i);
        }
    } while (nextMember());
    return result;
}

// Applies the same syntax and depth checks as value() but builds no Json. Strings are still
// decoded, so lone surrogates inside count as lost, and a key view taken before the call may no
// longer hold.
void JsonScanner::skipValue() {
    switch (peek()) {
    case Kind::Null: null(); return;
    case Kind::Boolean: (void)boolean(); return;
    case Kind::Number: (void)number(); return;
    case Kind::String: (void)readString(); return;
    case Kind::Array:
        if (beginArray()) do {
                skipValue();
            } while (nextElement());
        return;
    case Kind::Object:
        if (beginObject()) do {
                (void)key();
                skipValue();
            } while (nextMember());
        return;
    }
}

void JsonScanner::logLostCharacters() const {
    if (lost_ == 0) return;
    qWarning().noquote() << QStringLiteral(
                                "JSON text: %1 lone surrogate escape(s) read as U+FFFD, the first at byte %2")
                                .arg(lost_)
                                .arg(firstLost_);
}

void JsonScanner::finish() {
    // Over an arriving text this waits until it is complete, so a normal return means that the
    // whole text came in.
    skipBlanks();
    if (at_ != end_) failHere("expected end of input");
}

}  // namespace platform::json
