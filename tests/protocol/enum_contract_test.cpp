/*
 * Checks how enums travel between C++ values, wire names and printed text. The first tests call
 * the enum functions directly and contrast an enum without a default, which refuses an unknown
 * name, with one that reads it as its default. A later test goes through Protocol and so has to
 * install the fixture group first. The last one runs the SMS module's enums through a table, so
 * that names they lack keep reading as the listed fallback.
 */
#include "fixture_records.h"
#include "platform/core/failure.h"
#include "platform/json/json.h"
#include "platform/state/key_text.h"
#include "protocol/models/sms_core_module.h"
#include "protocol/protocol.h"

#include <gtest/gtest.h>

namespace {

using platform::json::Json;
using protocol_fixtures::FixtureColor;
using protocol_fixtures::FixtureKind;
using protocol_fixtures::FixtureMethod;

// Catches ArgumentError only, so a failure of another kind escapes and fails the test instead of
// passing as a message.
QString argumentMessage(const std::function<void()>& read) {
    try {
        read();
    } catch (const platform::ArgumentError& error) {
        return error.message();
    }
    return QStringLiteral("no failure");
}

TEST(ProtocolEnum, NamesAreComparedWholeAndCaseSensitive) {
    EXPECT_EQ(protocol::enumFromName<FixtureColor>(std::string_view("blue")), FixtureColor::blue);
    for (const char* name : {"Blue", " blue", "blue ", "", "bluey"}) {
        // The message quotes the input unchanged, with its blanks, and for the empty name shows a
        // bare pair of quotes.
        EXPECT_EQ(argumentMessage([&] { (void)protocol::enumFromName<FixtureColor>(std::string_view(name)); }),
                  QStringLiteral("Value \"%1\" cannot be converted to \"FixtureColor\"").arg(QLatin1String(name)));
    }
}

TEST(ProtocolEnum, ADefaultReadsEveryNameTheEnumLacks) {
    EXPECT_EQ(protocol::enumFromName<FixtureKind>(std::string_view("directory")), FixtureKind::directory);
    // The first name differs from a real one only in its capital letter, so having a default does
    // not loosen the comparison.
    for (const char* name : {"Directory", "", "folder"})
        EXPECT_EQ(protocol::enumFromName<FixtureKind>(std::string_view(name)), FixtureKind::problem) << name;
}

TEST(ProtocolEnum, TextFormIsTypeDotValueAndWireFormIsTheName) {
    EXPECT_EQ(toString(FixtureKind::section), QStringLiteral("FixtureKind.section"));
    EXPECT_EQ(protocol::enumName(FixtureKind::section), QStringLiteral("section"));
    // The state container's keys print an enum through the same text form.
    EXPECT_EQ(platform::state::keyText(FixtureColor::green), QStringLiteral("FixtureColor.green"));
    EXPECT_EQ(toString(protocol::models::SmsLoginExceptionReason::invalid),
              QStringLiteral("SmsLoginExceptionReason.invalid"));
}

TEST(ProtocolEnum, WireNamesNeedNotBeIdentifiers) {
    // Names pair with enumerators by position: put comes first in the enum and PUT first in the
    // spec, so the two orders must be changed together.
    EXPECT_EQ(protocol::enumName(FixtureMethod::get), QStringLiteral("GET"));
    EXPECT_EQ(protocol::enumFromName<FixtureMethod>(std::string_view("PUT")), FixtureMethod::put);
    EXPECT_EQ(toString(FixtureMethod::put), QStringLiteral("FixtureMethod.PUT"));
    // The C++ spelling is no second way in; only the wire name is accepted.
    EXPECT_EQ(argumentMessage([] { (void)protocol::enumFromName<FixtureMethod>(std::string_view("put")); }),
              QStringLiteral("Value \"put\" cannot be converted to \"FixtureMethod\""));
}

TEST(ProtocolEnum, TypedDecodingReadsRegisteredEnumsByName) {
    protocol_fixtures::installFixtures();
    const auto& protocol = protocol::Protocol::instance();
    EXPECT_EQ(protocol.deserialize<FixtureColor>(Json("green")), FixtureColor::green);
    EXPECT_EQ(protocol.deserialize<std::optional<FixtureColor>>(Json()), std::nullopt);
    // Null and a number are type errors, while a text that is no known name is an argument error,
    // as the check after them shows.
    EXPECT_THROW((void)protocol.deserialize<FixtureColor>(Json()), protocol::TypeError);
    EXPECT_THROW((void)protocol.deserialize<FixtureColor>(Json(1)), protocol::TypeError);
    EXPECT_EQ(argumentMessage([&] { (void)protocol.deserialize<FixtureColor>(Json("Green")); }),
              QStringLiteral("Value \"Green\" cannot be converted to \"FixtureColor\""));
    // Works because the group registers FixtureColor with its list form.
    EXPECT_EQ(protocol.deserialize<std::vector<FixtureColor>>(platform::json::parse(R"(["red","blue"])")),
              (std::vector{FixtureColor::red, FixtureColor::blue}));
}

// The SMS core module's enums, with what a name each lacks reads as.
struct SmsDefault {
    const char* enumName;
    // Hides the enum type behind a function on text, so that different enums fit in one vector.
    std::function<QString(std::string_view)> read;
    const char* fallback;
    int count;
};

template <protocol::DeclaredEnum E>
SmsDefault smsCase(const char* fallback) {
    // The stored function goes from name to value and back to name. A known name returns as
    // itself, a missing one as the fallback's name.
    return {protocol::enumInfo<E>().typeName().c_str(),
            [](std::string_view name) { return protocol::enumName(protocol::enumFromName<E>(name)); }, fallback,
            protocol::enumInfo<E>().count()};
}

TEST(ProtocolEnum, SmsEnumsNeverFailOnANameTheyLack) {
    using namespace protocol::models;
    const std::vector<SmsDefault> cases = {
        smsCase<SmsAccountRequestExceptionReason>("unknown"),
        smsCase<SmsLoginExceptionReason>("unknown"),
        smsCase<SmsPasswordResetExceptionReason>("unknown"),
        smsCase<SmsPhoneBindExceptionReason>("unknown"),
        smsCase<SmsBindAndLoginDisabledReason>("unknown"),
        smsCase<SmsBindFinishDecision>("registerNew"),
        smsCase<SmsPasswordResetBlockedReason>("unknown"),
    };
    for (const auto& c : cases) {
        // Covers no text, a fallback spelled in the wrong case, and a name that is simply new.
        for (const char* name : {"", "UNKNOWN", "somethingNew"})
            EXPECT_EQ(c.read(name), QLatin1String(c.fallback)) << c.enumName << " " << name;
    }
    // The default here is registerNew, so getting bindAndLogin back shows that a known name is not
    // replaced by it.
    EXPECT_EQ(protocol::enumName(protocol::enumFromName<SmsBindFinishDecision>(std::string_view("bindAndLogin"))),
              QStringLiteral("bindAndLogin"));
    // Holds the size of one enum and a position in another, so a name added to the first or
    // inserted ahead of passwordRequired shows up here.
    EXPECT_EQ(protocol::enumInfo<SmsPhoneBindExceptionReason>().count(), 7);
    EXPECT_EQ(protocol::enumInfo<SmsLoginExceptionReason>().name(3), "passwordRequired");
}

}  // namespace
