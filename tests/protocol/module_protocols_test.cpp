/*
 * Checks how the module protocols name and decode values, alone and as the fallback chain of the
 * app's Protocol. A module knows its own types by bare names and reaches those of certain other
 * modules behind their prefixes; what it cannot reach is reported as not found. The tests
 * therefore put the same few records and envelopes to several modules and compare the answers. The
 * last tests go through the app's Protocol, which passes a type along its modules. The module
 * objects are shared instances, and the tests only query them.
 */
#include "platform/json/json.h"
#include "protocol/modules/auth_core/auth_core_protocol.h"
#include "protocol/models/auth_core_module.h"
#include "protocol/modules/auth_idp/auth_idp_protocol.h"
#include "protocol/modules/module_names.h"
#include "protocol/modules/sms/sms_core_protocol.h"
#include "protocol/modules/sms/sms_crypto_protocol.h"
#include "protocol/models/sms_core_module.h"
#include "protocol/modules/sms/sms_hash_protocol.h"
#include "protocol/modules/wechat/wechat_core_protocol.h"
#include "protocol/models/wechat_core_module.h"
#include "protocol/protocol.h"

#include <gtest/gtest.h>

namespace {

using platform::json::Json;
using platform::json::parse;
using protocol::AnyValue;
using protocol::WireType;
using protocol::modules::ModuleProtocol;
using namespace protocol::sms;
using namespace protocol::models;

// These accessors return the shared instances as their common base, so that one table can mix
// modules and the chain can be compared by address.
const ModuleProtocol& authCore() { return protocol::auth_core::AuthCoreProtocol::instance(); }
const ModuleProtocol& authIdp() { return protocol::auth_idp::AuthIdpProtocol::instance(); }
const ModuleProtocol& smsCore() { return SmsCoreProtocol::instance(); }
const ModuleProtocol& smsHash() { return SmsHashProtocol::instance(); }
const ModuleProtocol& smsCrypto() { return SmsCryptoProtocol::instance(); }
const ModuleProtocol& wechatCore() { return protocol::wechat::WechatCoreProtocol::instance(); }

// Turns a missing name into a visible text, so that the tables can expect "no name" like any other
// string.
QString nameOf(const std::optional<QString>& name) { return name.value_or(QStringLiteral("<none>")); }

TEST(ProtocolModules, PrefixesAndTheFallbackOrder) {
    // The lengths include the closing dot: the SMS core prefix has 23 characters and the dot,
    // which makes 24.
    EXPECT_EQ(protocol::modules::kSmsCorePrefix.size(), 24U);
    EXPECT_EQ(protocol::modules::kSmsHashPrefix.size(), 24U);
    EXPECT_EQ(protocol::modules::kSmsCryptoPrefix.size(), 26U);
    EXPECT_EQ(protocol::modules::kWechatCorePrefix.size(), 27U);
    const auto& chain = protocol::Protocol::modules();
    // The order matters because the app's Protocol tries its modules one after another. Addresses
    // are compared, so the chain must hold these very instances.
    const std::vector<const ModuleProtocol*> expected = {&authCore(), &authIdp(),   &smsCore(),
                                                         &smsHash(),  &smsCrypto(), &wechatCore()};
    // With both end iterators given, std::equal also fails when the lengths differ, so an extra
    // module in the chain is noticed.
    EXPECT_TRUE(std::equal(chain.begin(), chain.end(), expected.begin(), expected.end()));
    for (const ModuleProtocol* module : chain) {
        EXPECT_TRUE(module->prefix().ends_with('.'));
        // The first dot is also the last character, so a prefix is one name with a single dot
        // after it.
        EXPECT_EQ(module->prefix().find('.'), module->prefix().size() - 1);
    }
}

TEST(ProtocolModules, OwnClassNamesLoseTheOwnPrefixOnlyAtTheStart) {
    struct Case {
        const ModuleProtocol& module;
        const char* json;
        const char* expected;
    };
    // Only a leading prefix of the asked module is cut off. Another module's prefix stays, and so
    // does its own prefix behind "x.". An object without the key, or JSON that is no object, has
    // no name.
    const std::vector<Case> cases = {
        {smsCore(), R"({"__className__":"zoruviruv_oroz_adu_zuru.SmsLoginException"})", "SmsLoginException"},
        {smsCore(), R"({"__className__":"SmsLoginException"})", "SmsLoginException"},
        {smsCore(), R"({"__className__":"vazidozez_idud_adoroz_odoz.WechatWebLoginEvent"})",
         "vazidozez_idud_adoroz_odoz.WechatWebLoginEvent"},
        {smsCore(), R"({"__className__":"x.zoruviruv_oroz_adu_zuru.Y"})", "x.zoruviruv_oroz_adu_zuru.Y"},
        {smsHash(), R"({"__className__":"zezevuzor_iviv_uru_vara.X"})", "X"},
        {smsCrypto(), R"({"__className__":"revuravaz_udav_era_vadove.X"})", "X"},
        {wechatCore(), R"({"__className__":"vazidozez_idud_adoroz_odoz.WechatWebLoginEvent"})", "WechatWebLoginEvent"},
        {wechatCore(), R"({"__className__":"zoruviruv_oroz_adu_zuru.SmsLoginException"})",
         "zoruviruv_oroz_adu_zuru.SmsLoginException"},
        {smsCore(), R"({"a":1})", "<none>"},
        {smsCore(), "[1]", "<none>"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(nameOf(c.module.getClassNameFromObjectJson(parse(c.json))), QLatin1String(c.expected)) << c.json;
    // A class name that is present but not a string is an error in each module of the chain,
    // whereas an absent one merely gives no name.
    for (const ModuleProtocol* module : protocol::Protocol::modules()) {
        EXPECT_THROW((void)module->getClassNameFromObjectJson(parse(R"({"__className__":null})")), protocol::TypeError);
        EXPECT_THROW((void)module->getClassNameFromObjectJson(parse(R"({"__className__":1})")), protocol::TypeError);
    }
}

TEST(ProtocolModules, NamingJsonRemovesTheOwnPrefixWhereverItStands) {
    const Json json = parse(R"({"__className__":"x.zoruviruv_oroz_adu_zuru.SmsLoginException"})");
    // The same string that getClassNameFromObjectJson leaves alone in the test above loses its
    // prefix here, although it stands after "x.". The two lookups must not be swapped for one
    // another.
    EXPECT_EQ(nameOf(smsCore().getClassNameForObject(json)), QStringLiteral("x.SmsLoginException"));
    // The app's Protocol does not cut out a module's prefix, so the name comes back whole.
    EXPECT_EQ(nameOf(protocol::Protocol::instance().getClassNameForObject(json)),
              QStringLiteral("x.zoruviruv_oroz_adu_zuru.SmsLoginException"));
    // JSON that is no object is named by the kind of its value.
    EXPECT_EQ(nameOf(smsCore().getClassNameForObject(parse("1.5"))), QStringLiteral("double"));
}

// Each module names values of its own types bare, and those of the modules it
// asks behind their prefixes, in its own order.
TEST(ProtocolModules, NamingOrders) {
    // Only the type of the value counts for its name, so the fields hold any valid content.
    const AnyValue grant = protocol::models::AuthGrant::create({.authStrategy = QStringLiteral("sms"), .token = QStringLiteral("t"), .authUserId = protocol::Uuid(), .scopeNames = std::vector<QString>{}});
    const AnyValue login = SmsLoginException::create({.reason = SmsLoginExceptionReason::invalid});
    const AnyValue reason = AnyValue(SmsBindFinishDecision::bindAndLogin);
    struct Case {
        const ModuleProtocol& module;
        AnyValue value;
        const char* expected;
    };
    // One login error shows the rule: SMS core names it bare, SMS hash puts the core's prefix
    // before it, and the two modules that do not ask SMS core give no name. The last row shows a
    // basic type, which needs no prefix.
    const std::vector<Case> cases = {
        {authCore(), grant, "AuthGrant"},
        {authIdp(), grant, "auth_core.AuthGrant"},
        {authIdp(), login, "<none>"},
        {smsCore(), login, "SmsLoginException"},
        {smsCore(), reason, "SmsBindFinishDecision"},
        {smsCore(), grant, "auth_core.AuthGrant"},
        {smsHash(), login, "zoruviruv_oroz_adu_zuru.SmsLoginException"},
        {smsCrypto(), grant, "auth_core.AuthGrant"},
        {wechatCore(), login, "<none>"},
        {wechatCore(), grant, "auth_core.AuthGrant"},
        {smsHash(), AnyValue(std::int64_t{1}), "int"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(nameOf(c.module.getClassNameForObject(c.value)), QLatin1String(c.expected))
            << c.module.prefix() << " " << c.expected;
}

TEST(ProtocolModules, EnvelopeOrders) {
    // Reduces a decode to yes or no. A FormatError counts as no; any other exception leaves the
    // lambda and fails the test. A value that is not a record also counts as no.
    const auto decodes = [](const ModuleProtocol& module, const char* envelope) {
        try {
            return module.deserializeByClassName(parse(envelope)).record() != nullptr;
        } catch (const protocol::FormatError&) {
            return false;
        }
    };
    // The reason "x" is no known enum name, but it reads as the default, so the answers below
    // depend on the class name alone.
    const char* smsLogin = R"({"className":"zoruviruv_oroz_adu_zuru.SmsLoginException","data":{"reason":"x"}})";
    const char* bareLogin = R"({"className":"SmsLoginException","data":{"reason":"x"}})";
    const char* grant = R"({"className":"auth_core.AuthGrant","data":{"authStrategy":"s","token":"t",
        "authUserId":"6f9619ff-8b86-4d11-b42d-00c04fc964ff","scopeNames":["a"]}})";
    EXPECT_TRUE(decodes(smsCore(), bareLogin));
    EXPECT_FALSE(decodes(smsCore(), smsLogin));  // its own prefix is no other module's
    EXPECT_TRUE(decodes(smsCore(), grant));
    // SMS hash and SMS crypto reach the record through SMS core and so need the prefix. The bare
    // name, which SMS core accepts, fails for SMS hash below.
    EXPECT_TRUE(decodes(smsHash(), smsLogin));
    EXPECT_TRUE(decodes(smsCrypto(), smsLogin));
    EXPECT_FALSE(decodes(smsHash(), bareLogin));
    // The WeChat module does not ask SMS core, so even the full name is unknown to it, while the
    // prefixed grant is found.
    EXPECT_FALSE(decodes(wechatCore(), smsLogin));
    EXPECT_TRUE(decodes(wechatCore(), grant));
    EXPECT_TRUE(decodes(authIdp(), grant));
    // Base decoding goes through the module itself.
    EXPECT_EQ(*smsHash().deserializeByClassName(parse(R"({"className":"bool","data":1})")).get<bool>(), true);
}

TEST(ProtocolModules, TypeOrders) {
    const Json login = parse(R"({"reason":"expired"})");
    // Here the expected C++ type does the choosing and the JSON carries no class name. SMS hash
    // does not own the type and gets it from SMS core.
    EXPECT_EQ(smsHash().deserialize<SmsLoginException>(login)->reason(), SmsLoginExceptionReason::expired);
    EXPECT_THROW((void)wechatCore().deserialize<SmsLoginException>(login), protocol::TypeNotFoundError);
    EXPECT_THROW((void)authIdp().deserialize<SmsLoginException>(login), protocol::TypeNotFoundError);
    const Json grant = parse(R"({"authStrategy":"s","token":"t","authUserId":"6f9619ff-8b86-4d11-b42d-00c04fc964ff","scopeNames":[]})");
    EXPECT_EQ(wechatCore().deserialize<protocol::models::AuthGrant>(grant)->token(), QStringLiteral("t"));
    EXPECT_EQ(smsCore().deserialize<QString>(Json("x")), QStringLiteral("x"));
    try {
        (void)smsCore().deserialize<protocol::models::WechatWebLoginEvent>(parse(R"({"status":"x"})"));
        // FAIL() returns from the test and throws nothing, so the handler below runs only for a
        // real exception.
        FAIL();
    } catch (const protocol::TypeNotFoundError& error) {
        // The message gives the bare type name, without the prefix of the module that owns it.
        EXPECT_EQ(error.message(), QStringLiteral("No deserialization found for type WechatWebLoginEvent"));
    }
}

TEST(ProtocolModules, ARelayedObjectDecodesThroughItsModule) {
    // The name carries the prefix of SMS core while the object is given to SMS hash, which has to
    // pass it on. The number 1 again reads as true.
    const Json json = parse(R"({"__className__":"zoruviruv_oroz_adu_zuru.SmsVerifyLoginResult","token":"t","needsPassword":1})");
    const auto result = smsHash().deserialize<SmsVerifyLoginResult>(json);
    EXPECT_TRUE(result->needsPassword());
}

TEST(ProtocolModules, AnOptionalExpectationHasNoNameAndIsDecodedByNameFirst) {
    const auto type = WireType<SmsVerifyLoginResult>::descriptor();
    EXPECT_EQ(nameOf(smsCore().getClassNameForType(type)), QStringLiteral("SmsVerifyLoginResult"));
    // The optional form of a type has no name, so the expected type cannot lead to a decoder by
    // name. The class name inside the JSON has to do it.
    EXPECT_EQ(smsCore().getClassNameForType(type.nullable()), std::nullopt);
    // For a type it does not own SMS hash gives no name, although it does name a value of an SMS
    // core type, with the prefix, in NamingOrders.
    EXPECT_EQ(smsHash().getClassNameForType(type), std::nullopt);
    const Json json = parse(R"({"__className__":"zoruviruv_oroz_adu_zuru.SmsVerifyLoginResult","token":"t","needsPassword":false})");
    EXPECT_EQ(smsCore().deserialize<std::optional<SmsVerifyLoginResult>>(json)->token(), QStringLiteral("t"));
    // JSON null for an optional expectation gives a null pointer instead of a failure.
    EXPECT_EQ(smsCore().deserialize<std::optional<SmsVerifyLoginResult>>(Json()), nullptr);
    // The app's Protocol reaches it the same way, through the class-name step.
    EXPECT_EQ(protocol::Protocol::instance().deserialize<std::optional<SmsVerifyLoginResult>>(json)->token(),
              QStringLiteral("t"));
}

TEST(ProtocolModules, OnlyTypeNotFoundMovesOnInTheAppsChain) {
    const auto& app = protocol::Protocol::instance();
    // Without a class name a module record is reached through the chain.
    EXPECT_EQ(app.deserialize<SmsVerifyLoginResult>(parse(R"({"token":"t","needsPassword":true})"))->token(),
              QStringLiteral("t"));
    // A type error in the SMS core module leaves at once, with its own message.
    try {
        (void)app.deserialize<SmsVerifyLoginResult>(parse(R"({"needsPassword":true})"));
        // Reached only if the read succeeds although the required token is absent.
        FAIL();
    } catch (const protocol::TypeError& error) {
        // The message names the field and the record, which shows that the error came from the
        // module's own decoder and was not replaced by a later module's "not found".
        EXPECT_TRUE(error.message().contains(QStringLiteral("\"token\" of SmsVerifyLoginResult"))) << error.message().toStdString();
    }
    // An enum name the module reads as its default is no failure at all.
    EXPECT_EQ(app.deserialize<SmsLoginException>(parse(R"({"reason":"brandNew"})"))->reason(),
              SmsLoginExceptionReason::unknown);
}

}  // namespace
