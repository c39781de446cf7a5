/*
 * UUID parsing is held to one strict text form, while output is always expected in lower case.
 * Refused texts are checked by their exact message, because a wrong variant digit adds detail to
 * the common one. Generated identifiers are checked through their raw bytes and by parsing their
 * own text back.
 */
#include "protocol/protocol_errors.h"
#include "protocol/uuid.h"

#include <gtest/gtest.h>

#include <set>

namespace {

using protocol::FormatError;
using protocol::Uuid;

TEST(ProtocolUuid, ReadsTheStrictFormAndWritesLowerCase) {
    EXPECT_EQ(Uuid::parse(std::string_view("6F9619FF-8B86-4D11-B42D-00C04FC964FF")).toUtf8(),
              "6f9619ff-8b86-4d11-b42d-00c04fc964ff");
    EXPECT_TRUE(Uuid::parse(std::string_view("00000000-0000-0000-0000-000000000000")).isNil());
    // This text is accepted although its version digit f lies outside the usual 0 to 8.
    EXPECT_EQ(Uuid::parse(std::string_view("FFFFFFFF-FFFF-FFFF-FFFF-FFFFFFFFFFFF")).toUtf8(),
              "ffffffff-ffff-ffff-ffff-ffffffffffff");
    // Version 0 and 8 are the bounds of the accepted versions.
    EXPECT_NO_THROW((void)Uuid::parse(std::string_view("6f9619ff-8b86-0d11-b42d-00c04fc964ff")));
    EXPECT_NO_THROW((void)Uuid::parse(std::string_view("6f9619ff-8b86-8d11-b42d-00c04fc964ff")));
}

class ProtocolUuidInvalid : public ::testing::TestWithParam<const char*> {};

TEST_P(ProtocolUuidInvalid, FailsWithTheFormatMessage) {
    try {
        (void)Uuid::parse(std::string_view(GetParam()));
        // Reached only if the text was accepted. An exception of another type is not caught here
        // and fails the test as well.
        FAIL() << "accepted " << GetParam();
    } catch (const FormatError& error) {
        // The whole message is compared, so a text that failed with the added variant detail would
        // not pass here.
        EXPECT_EQ(error.message(), QStringLiteral("The provided UUID is invalid."));
    }
}

// The last text starts with a space and lacks its final digit, so it still has 36 characters and a
// length check alone would not refuse it.
INSTANTIATE_TEST_SUITE_P(Texts, ProtocolUuidInvalid,
                         ::testing::Values("6f9619ff8b864d11b42d00c04fc964ff",          // no hyphens
                                           "{6f9619ff-8b86-4d11-b42d-00c04fc964ff}",    // braces
                                           "6f9619ff-8b86-4d11-b42d-00c04fc964f",       // 35 characters
                                           "6f9619ff-8b86-9d11-b42d-00c04fc964ff",      // version 9
                                           "6f9619ff-8b86-4d11-b42d-00c04fc964fg",      // not hexadecimal
                                           "6f9619ff_8b86-4d11-b42d-00c04fc964ff",      // wrong separator
                                           "", " 6f9619ff-8b86-4d11-b42d-00c04fc964f"));

// The fourth group starts with c, binary 1100, whose top two bits are 11 instead of the required
// 10. The trailing space in the expected prefix shows that more text follows.
TEST(ProtocolUuid, AWrongVariantDigitSaysSoAfterTheSameMessage) {
    try {
        (void)Uuid::parse(std::string_view("6f9619ff-8b86-4d11-c42d-00c04fc964ff"));
        FAIL();
    } catch (const FormatError& error) {
        EXPECT_TRUE(error.message().startsWith(QStringLiteral("The provided UUID is invalid. ")));
    }
}

TEST(ProtocolUuid, NewOnesAreRandomVersionFour) {
    std::set<std::string> seen;
    for (int i = 0; i < 64; ++i) {
        const Uuid id = Uuid::v4();
        // The high half of byte 6 holds the version, so 0x4d gives 4. The top two bits of byte 8
        // hold the variant, so 0xb4 gives 2.
        EXPECT_EQ(id.bytes()[6] >> 4, 4);
        EXPECT_EQ(id.bytes()[8] >> 6, 2);
        EXPECT_EQ(Uuid::parse(id.toUtf8()), id);
        seen.insert(id.toUtf8());
    }
    // A set drops duplicates, so a size of 64 means that no two identifiers were equal.
    EXPECT_EQ(seen.size(), 64U);
}

}  // namespace
