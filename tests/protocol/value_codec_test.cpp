/*
 * The wire form of each base value kind is pinned down here, both for values that must survive a
 * read and write unchanged and for input that must be refused. The round-trip suite runs every
 * kind through one shared test body, and the tests after it cover the edges of single readers. The
 * error type matters throughout: TypeError mostly marks the wrong kind of JSON value, FormatError
 * malformed content, and RangeError a number out of bounds, while readBool reports bad input as
 * TypeNotFoundError.
 */
#include "platform/json/json.h"
#include "protocol/protocol_errors.h"
#include "protocol/value_codec.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace {

namespace codec = protocol::codec;
using platform::json::encode;
using platform::json::Json;
using platform::json::parse;

// One value of each base kind in its exact wire form: read, then written
// back to the same text.
struct RoundTrip {
    // Serves both as the message on failure and as the source of the test's name, so each entry
    // needs a different one.
    const char* kind;
    const char* wire;
    std::function<Json(const Json&)> readThenWrite;
};

class ProtocolValueCodecRoundTrip : public ::testing::TestWithParam<RoundTrip> {};

TEST_P(ProtocolValueCodecRoundTrip, WritesWhatItRead) {
    const Json wire = parse(GetParam().wire);
    // Both sides go through encode, so spacing in the literal does not matter, but 2 and 2.0 still
    // count as different.
    EXPECT_EQ(encode(GetParam().readThenWrite(wire)), encode(wire)) << GetParam().kind;
}

// The reader is a template argument, so the lambda captures nothing, and the write call is
// resolved from the type that the reader returns.
template <auto Read>
std::function<Json(const Json&)> through() {
    return [](const Json& json) { return codec::write(Read(json)); };
}

// Several values would expose a lossy path. -9007199254740993 is one beyond what a double can
// represent exactly, so passing through one would end in 992. The BigInt is far too large for 64
// bits and travels as text. The ByteData literal needs the x delimiter because its content
// contains a closing parenthesis followed by a quote, which would end a plain raw string early.
INSTANTIATE_TEST_SUITE_P(
    BaseKinds, ProtocolValueCodecRoundTrip,
    ::testing::Values(
        RoundTrip{"int", "-9007199254740993", through<&codec::readInt>()},
        RoundTrip{"double", "0.1", through<&codec::readDouble>()},
        RoundTrip{"double whole", "2.0", through<&codec::readDouble>()},
        RoundTrip{"String", R"("题谱 \"x\"")", through<&codec::readString>()},
        RoundTrip{"bool", "false", through<&codec::readBool>()},
        RoundTrip{"DateTime", R"("2026-05-01T08:30:00.000001Z")", through<&codec::readTimestamp>()},
        RoundTrip{"ByteData", R"x("decode('AAEC/w==', 'base64')")x", through<&codec::readByteData>()},
        RoundTrip{"Duration", "90061001", through<&codec::readDuration>()},
        RoundTrip{"UuidValue", R"("6f9619ff-8b86-4d11-b42d-00c04fc964ff")", through<&codec::readUuid>()},
        RoundTrip{"Uri", R"("https://example.com/a%20b?q=1#top")", through<&codec::readUri>()},
        RoundTrip{"BigInt", R"("-123456789012345678901234567890")", through<&codec::readBigInt>()},
        RoundTrip{"Vector", "[1.5,-2.0,0.1]", through<&codec::readVector>()},
        RoundTrip{"SparseVector", R"({"dimensions":8,"indices":[1,5],"values":[0.5,2.0]})",
                  through<&codec::readSparseVector>()},
        RoundTrip{"HalfVector", "[0.25,3.0]", through<&codec::readHalfVector>()},
        RoundTrip{"Bit", R"("10110")", through<&codec::readBit>()}),
    [](const auto& info) {
        // GoogleTest allows only letters, digits and underscores in parameter names, so "double
        // whole" becomes double_whole.
        std::string name = info.param.kind;
        std::replace(name.begin(), name.end(), ' ', '_');
        return name;
    });

TEST(ProtocolValueCodec, NumbersKeepIntegersApartFromReals) {
    EXPECT_THROW((void)codec::readInt(parse("2.0")), protocol::TypeError);
    EXPECT_THROW((void)codec::readInt(parse("\"2\"")), protocol::TypeError);
    // This is the largest unsigned 64-bit number, too large for a signed one, and it must be
    // refused instead of wrapping to -1.
    EXPECT_THROW((void)codec::readInt(parse("18446744073709551615")), protocol::TypeError);
    EXPECT_EQ(codec::readDouble(parse("3")), 3.0);
    // An integer is accepted where a real is wanted, but it is written back as 3.0, so the value
    // stays a real on the wire.
    EXPECT_EQ(encode(codec::write(codec::readDouble(parse("3")))), "3.0");
    EXPECT_THROW((void)codec::readString(parse("null")), protocol::TypeError);
}

TEST(ProtocolValueCodec, TruthValuesTakeOnlyZeroAndOneBesideTrueAndFalse) {
    EXPECT_TRUE(codec::readBool(parse("1")));
    EXPECT_FALSE(codec::readBool(parse("0")));
    EXPECT_TRUE(codec::readBool(parse("true")));
    // Returns the error text, or a fixed phrase when nothing was thrown, so that a wrongly
    // accepted value shows up as a mismatch. Other exception types escape and fail the test.
    const auto messageOf = [](const char* json) {
        try {
            (void)codec::readBool(parse(json));
        } catch (const protocol::TypeNotFoundError& error) {
            return error.message();
        }
        return QStringLiteral("no failure");
    };
    EXPECT_EQ(messageOf("2"), QStringLiteral("Expected int to be 0 or 1, but got 2"));
    EXPECT_EQ(messageOf("-1"), QStringLiteral("Expected int to be 0 or 1, but got -1"));
    // Integers other than 0 and 1 are reported by value, everything else by the name of its type.
    // That makes 1.0 fail as a double even though it equals 1.
    EXPECT_EQ(messageOf("\"true\""), QStringLiteral("No deserialization found for type String"));
    EXPECT_EQ(messageOf("1.0"), QStringLiteral("No deserialization found for type double"));
    EXPECT_EQ(messageOf("null"), QStringLiteral("No deserialization found for type Null"));
}

TEST(ProtocolValueCodec, TimestampsFromEpochMillisecondsOrText) {
    EXPECT_EQ(codec::readTimestamp(parse("0")).toIsoUtf8(), "1970-01-01T00:00:00.000Z");
    // Negative numbers count back from the epoch, so -1 is the last millisecond of 1969.
    EXPECT_EQ(codec::readTimestamp(parse("-1")).toIsoUtf8(), "1969-12-31T23:59:59.999Z");
    // One millisecond past the upper limit of Timestamp. A number out of range, an unreadable text
    // and a JSON value of the wrong kind each raise a different error.
    EXPECT_THROW((void)codec::readTimestamp(parse("8640000000000001")), protocol::RangeError);
    EXPECT_THROW((void)codec::readTimestamp(parse("\"not a time\"")), protocol::FormatError);
    EXPECT_THROW((void)codec::readTimestamp(parse("1.5")), protocol::TypeError);
    EXPECT_THROW((void)codec::readTimestamp(parse("true")), protocol::TypeError);
}

// The payload of a byte-buffer text is taken only from between the exact
// prefix and suffix; a text that does not have both, or holds bad Base64,
// is refused instead of being read at fixed positions.
class ProtocolValueCodecByteText : public ::testing::TestWithParam<const char*> {};

TEST_P(ProtocolValueCodecByteText, IsAFormatError) {
    // The text becomes a JSON string directly, without parsing, so the cases need no JSON quotes
    // or escapes.
    EXPECT_THROW((void)codec::readByteData(Json(GetParam())), protocol::FormatError);
}

// The near misses matter most: one extra character before the prefix or after the suffix, another
// encoding name, padding in the middle of the payload, and a character outside the Base64
// alphabet.
INSTANTIATE_TEST_SUITE_P(Texts, ProtocolValueCodecByteText,
                         ::testing::Values("", "decode(", "AAEC", "decode('AAEC', 'hex')", "decode('AAEC')",
                                           "xdecode('AAEC', 'base64')", "decode('AA=C', 'base64')",
                                           "decode('A!EC', 'base64')", "decode('AAEC', 'base64') "));

TEST(ProtocolValueCodec, ByteBuffersFromTextOrAListOfBytes) {
    // The length is passed explicitly because the data begins with a zero byte, where a plain C
    // string would end.
    EXPECT_EQ(codec::readByteData(Json("decode('AAEC/w==', 'base64')")), QByteArray("\x00\x01\x02\xff", 4));
    // An empty payload between the prefix and suffix is a valid empty buffer, unlike the empty
    // text refused above.
    EXPECT_EQ(codec::readByteData(Json("decode('', 'base64')")), QByteArray());
    EXPECT_EQ(codec::readByteData(parse("[0, 1, 255]")), QByteArray("\x00\x01\xff", 3));
    // List elements must be integers that fit in one byte, so 255 passes, 256 does not, and 1.0 is
    // refused for being a real.
    EXPECT_THROW((void)codec::readByteData(parse("[256]")), protocol::TypeError);
    EXPECT_THROW((void)codec::readByteData(parse("[1.0]")), protocol::TypeError);
}

TEST(ProtocolValueCodec, RareKindsRefuseMalformedValues) {
    EXPECT_THROW((void)codec::readUri(Json("http://exa mple.com")), protocol::FormatError);
    // Big integers are normalized on reading: the plus sign and leading zeros go, and negative
    // zero becomes 0. A sign with no digits is refused.
    EXPECT_EQ(codec::readBigInt(Json("+007")).toUtf8(), "7");
    EXPECT_EQ(codec::readBigInt(Json("-0")).toUtf8(), "0");
    EXPECT_THROW((void)codec::readBigInt(Json("12a")), protocol::FormatError);
    EXPECT_THROW((void)codec::readBigInt(Json("-")), protocol::FormatError);
    EXPECT_THROW((void)codec::readBit(Json("102")), protocol::FormatError);
    // The indices run downwards here, which is refused although both are below the two dimensions.
    EXPECT_THROW((void)codec::readSparseVector(parse(R"({"dimensions":2,"indices":[1,0],"values":[1,2]})")),
                 protocol::FormatError);
    // An index must be smaller than dimensions, so with 2 dimensions the index 2 is already
    // outside.
    EXPECT_THROW((void)codec::readSparseVector(parse(R"({"dimensions":2,"indices":[2],"values":[1]})")),
                 protocol::FormatError);
    // A number in quotes is not converted; the element has the wrong JSON type, hence TypeError
    // and not FormatError.
    EXPECT_THROW((void)codec::readVector(parse(R"(["1"])")), protocol::TypeError);
    EXPECT_THROW((void)codec::readDuration(parse("1.5")), protocol::TypeError);
}

}  // namespace
