/*
 * Pins the JSON, text and log forms of the records that belong to the auth, SMS and WeChat
 * modules. Complete samples go through the class-name decoder and back to text, while the other
 * tests call the records' fromJson and create directly to look at left-out fields, failures, times
 * and copies. Two text forms are kept apart: toString() shows the full content and toLogString()
 * hides secrets. The expected strings are exact, so a change to field order, number or time format
 * shows up here.
 */
#include "platform/json/json.h"
#include "protocol/error_record_failure.h"
#include "protocol/models/auth_core_module.h"
#include "protocol/models/sms_core_module.h"
#include "protocol/models/wechat_core_module.h"
#include "protocol/protocol.h"

#include <QDebug>

#include <gtest/gtest.h>

namespace {

using platform::json::encode;
using platform::json::Json;
using platform::json::parse;
using protocol::Protocol;
using namespace protocol::models;

// Each module record read from its full JSON and written back: the same
// text, "__className__" first with the prefixed name, fields in the
// record's order.
struct RecordCase {
    // The name becomes part of the test's name, so it must be unique in the list and use only
    // letters, digits and underscores.
    const char* name;
    // Both the input and the expected output, so it has to be in the form the record writes: true
    // or false instead of 1 or 0, UTC times with a fraction, and no null fields.
    const char* json;
};

class ProtocolModuleRecordsRoundTrip : public ::testing::TestWithParam<RecordCase> {};

TEST_P(ProtocolModuleRecordsRoundTrip, ReadsAndWritesInTheTablesOrder) {
    const Json json = parse(GetParam().json);
    // The envelope is built from the sample itself: its own prefixed name chooses the decoder and
    // the whole object, name included, is the data.
    const auto value = Protocol::instance().deserializeByClassName(
        Json{{"className", json["__className__"]}, {"data", json}});
    // record() is null when the value is no record, so the test has to stop here before the next
    // line follows the pointer.
    ASSERT_NE(value.record(), nullptr);
    EXPECT_EQ(encode((*value.record())->toJson()), encode(json)) << GetParam().name;
}

// Samples fill the optional fields where a round trip could lose them. Times show both precisions:
// a fraction of .000 comes back with three digits and .123456 with all six, so microseconds must
// survive reading and writing.
INSTANTIATE_TEST_SUITE_P(
    Records, ProtocolModuleRecordsRoundTrip,
    ::testing::Values(
        RecordCase{"SmsVerifyLoginResult",
                   R"({"__className__":"zoruviruv_oroz_adu_zuru.SmsVerifyLoginResult","token":"tk","needsPassword":true})"},
        RecordCase{"SmsVerifyPasswordResetResult",
                   R"({"__className__":"zoruviruv_oroz_adu_zuru.SmsVerifyPasswordResetResult","resetToken":"r","blockedReason":"passwordNotSetYet"})"},
        RecordCase{"SmsVerifyBindResultV2",
                   R"({"__className__":"zoruviruv_oroz_adu_zuru.SmsVerifyBindResultV2","bindToken":"b","hasConflict":true,"expectedConflictOwnerAuthUserId":"6f9619ff-8b86-4d11-b42d-00c04fc964ff","bindAndLoginEnabled":false,"bindAndLoginDisabledReason":"policyRejected"})"},
        RecordCase{"SmsSamePasswordBanner",
                   R"({"__className__":"zoruviruv_oroz_adu_zuru.SmsSamePasswordBanner","enabled":true,"title":"标题","body":"正文"})"},
        RecordCase{"SmsLoginException",
                   R"({"__className__":"zoruviruv_oroz_adu_zuru.SmsLoginException","reason":"passwordRequired"})"},
        RecordCase{"SmsPasswordResetException",
                   R"({"__className__":"zoruviruv_oroz_adu_zuru.SmsPasswordResetException","reason":"samePassword"})"},
        RecordCase{"SmsPhoneBindException",
                   R"({"__className__":"zoruviruv_oroz_adu_zuru.SmsPhoneBindException","reason":"conflictStateChanged"})"},
        RecordCase{"SmsAccountRequestException",
                   R"({"__className__":"zoruviruv_oroz_adu_zuru.SmsAccountRequestException","reason":"policyViolation"})"},
        RecordCase{"WechatWebLoginSessionInit",
                   R"({"__className__":"vazidozez_idud_adoroz_odoz.WechatWebLoginSessionInit","state":"s","sessionSecret":"x","qrConnectUrl":"https://open.weixin.qq.com/connect/qrconnect?a=1","expiresAt":"2026-05-01T08:30:00.000Z"})"},
        RecordCase{"WechatWebLoginEvent",
                   R"({"__className__":"vazidozez_idud_adoroz_odoz.WechatWebLoginEvent","status":"success","ticketId":"t","message":"m","expiresAt":"2026-05-01T08:30:00.123456Z"})"},
        RecordCase{"AuthGrant",
                   R"({"__className__":"auth_core.AuthGrant","authStrategy":"sms","token":"a","tokenExpiresAt":"2026-05-01T08:30:00.000Z","refreshToken":"r","authUserId":"6f9619ff-8b86-4d11-b42d-00c04fc964ff","scopeNames":["author"]})"},
        RecordCase{"AuthUserModel",
                   R"({"__className__":"auth_core.AuthUserModel","id":"6f9619ff-8b86-4d11-b42d-00c04fc964ff","createdAt":"2026-05-01T08:30:00.000Z","scopeNames":[],"blocked":false})"},
        RecordCase{"UserProfileModel",
                   R"({"__className__":"auth_core.UserProfileModel","userName":"u","fullName":"f","email":"e@x","imageUrl":"https://i"})"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ProtocolModuleRecords, OptionalFieldsAreLeftOutAndReadAsEmpty) {
    // The numbers 1 and 0 are accepted as booleans on reading but are written back as true and
    // false. The two absent fields read as nullopt, and their keys are left out again.
    const auto bind = SmsVerifyBindResultV2::fromJson(parse(R"({"bindToken":"b","hasConflict":1,"bindAndLoginEnabled":0})"));
    EXPECT_TRUE(bind->hasConflict());
    EXPECT_FALSE(bind->bindAndLoginEnabled());
    EXPECT_EQ(bind->expectedConflictOwnerAuthUserId(), std::nullopt);
    EXPECT_EQ(bind->bindAndLoginDisabledReason(), std::nullopt);
    EXPECT_EQ(encode(bind->toJson()),
              R"({"__className__":"zoruviruv_oroz_adu_zuru.SmsVerifyBindResultV2","bindToken":"b","hasConflict":true,"bindAndLoginEnabled":false})");

    // An explicit null reads like an absent key and is not written back as null.
    const auto reset = SmsVerifyPasswordResetResult::fromJson(parse(R"({"resetToken":null})"));
    EXPECT_EQ(reset->resetToken(), std::nullopt);
    EXPECT_EQ(encode(reset->toJson()), R"({"__className__":"zoruviruv_oroz_adu_zuru.SmsVerifyPasswordResetResult"})");

    const auto event = WechatWebLoginEvent::fromJson(parse(R"({"status":"scanned"})"));
    // The status is kept as plain text, so the reader does not map it to an enum.
    EXPECT_EQ(event->status(), QStringLiteral("scanned"));
    EXPECT_EQ(encode(event->toJson()), R"({"__className__":"vazidozez_idud_adoroz_odoz.WechatWebLoginEvent","status":"scanned"})");

    // This record has no required field: an empty object is enough, and only the class name is
    // written.
    const auto profile = UserProfileModel::fromJson(parse("{}"));
    EXPECT_EQ(encode(profile->toJson()), R"({"__className__":"auth_core.UserProfileModel"})");
}

TEST(ProtocolModuleRecords, RequiredFieldsMustBePresentAndOfTheirKind) {
    // Runs one read and gives the failure as "kind: message", so that a test can compare either
    // the whole text or only its start. Only a platform::Failure is turned into text; another
    // exception would leave the lambda and fail the test.
    const auto fails = [](const std::function<void()>& read) {
        try {
            read();
        } catch (const platform::Failure& failure) {
            return failure.kind() + QStringLiteral(": ") + failure.message();
        }
        return QStringLiteral("no failure");
    };
    // hasConflict is absent. For a required boolean this is reported as a missing decoder for
    // Null, not as the TypeError that an absent text field gives further down.
    EXPECT_EQ(fails([] { (void)SmsVerifyBindResultV2::fromJson(parse(R"({"bindToken":"b","bindAndLoginEnabled":true})")); }),
              QStringLiteral("DeserializationTypeNotFoundException: No deserialization found for type Null"));
    // Of the integers only 0 and 1 stand for a boolean, so 2 is refused with its value in the
    // message.
    EXPECT_EQ(fails([] { (void)SmsVerifyBindResultV2::fromJson(parse(R"({"bindToken":"b","hasConflict":2,"bindAndLoginEnabled":true})")); }),
              QStringLiteral("DeserializationTypeNotFoundException: Expected int to be 0 or 1, but got 2"));
    // An absent reason and a reason that is a number are both type errors. An unknown reason in
    // text form is a different case, because it reads as the enum's default.
    EXPECT_TRUE(fails([] { (void)SmsLoginException::fromJson(parse("{}")); }).startsWith(QStringLiteral("TypeError")));
    EXPECT_TRUE(fails([] { (void)SmsLoginException::fromJson(parse(R"({"reason":3})")); }).startsWith(QStringLiteral("TypeError")));
    EXPECT_TRUE(fails([] { (void)WechatWebLoginSessionInit::fromJson(parse(R"({"state":"s","sessionSecret":"x","qrConnectUrl":"u"})")); })
                    .startsWith(QStringLiteral("TypeError")));
    // A time may be text or a number, and true is neither, so this is a type error.
    EXPECT_TRUE(fails([] { (void)WechatWebLoginSessionInit::fromJson(parse(R"({"state":"s","sessionSecret":"x","qrConnectUrl":"u","expiresAt":true})")); })
                    .startsWith(QStringLiteral("TypeError")));
    // The kind is right but the content is no time, so the failure changes from TypeError to
    // FormatException.
    EXPECT_TRUE(fails([] { (void)WechatWebLoginSessionInit::fromJson(parse(R"({"state":"s","sessionSecret":"x","qrConnectUrl":"u","expiresAt":"soon"})")); })
                    .startsWith(QStringLiteral("FormatException")));
    // A field that may be absent is still checked when it is there: a bad UUID fails the read
    // instead of becoming nullopt.
    EXPECT_TRUE(fails([] { (void)SmsVerifyBindResultV2::fromJson(parse(R"({"bindToken":"b","hasConflict":true,"bindAndLoginEnabled":true,"expectedConflictOwnerAuthUserId":"nope"})")); })
                    .startsWith(QStringLiteral("FormatException: The provided UUID is invalid.")));
    // An array in place of the object fails as a type error before any field is looked at.
    EXPECT_TRUE(fails([] { (void)SmsVerifyLoginResult::fromJson(parse("[]")); }).startsWith(QStringLiteral("TypeError")));
}

TEST(ProtocolModuleRecords, TimesReadFromEpochMillisecondsInUtc) {
    const auto init = WechatWebLoginSessionInit::fromJson(
        parse(R"({"state":"s","sessionSecret":"x","qrConnectUrl":"u","expiresAt":1777624200000})"));
    // The number counts milliseconds since 1970 in UTC: 1777624200 seconds are 20574 whole days,
    // which is 2026-05-01, plus 30600 seconds, which is 08:30. The machine's time zone must not
    // shift the result.
    EXPECT_EQ(init->expiresAt().toIsoUtf8(), "2026-05-01T08:30:00.000Z");
}

TEST(ProtocolModuleRecords, ErrorTextFormsHaveNoBlanksAdded) {
    // An error record prints its bare class name and its enum as type and value, in place of JSON
    // and without the module prefix.
    EXPECT_EQ(SmsLoginException::create({.reason = SmsLoginExceptionReason::tooManyAttempts})->toString(),
              QStringLiteral("SmsLoginException(reason: SmsLoginExceptionReason.tooManyAttempts)"));
    EXPECT_EQ(SmsPasswordResetException::create({.reason = SmsPasswordResetExceptionReason::unknown})->toString(),
              QStringLiteral("SmsPasswordResetException(reason: SmsPasswordResetExceptionReason.unknown)"));
    EXPECT_EQ(SmsPhoneBindException::create({.reason = SmsPhoneBindExceptionReason::phoneAlreadyBound})->toString(),
              QStringLiteral("SmsPhoneBindException(reason: SmsPhoneBindExceptionReason.phoneAlreadyBound)"));
    EXPECT_EQ(SmsAccountRequestException::create({.reason = SmsAccountRequestExceptionReason::expired})->toString(),
              QStringLiteral("SmsAccountRequestException(reason: SmsAccountRequestExceptionReason.expired)"));
    // A record that is no error prints its JSON, so here the class name does carry the prefix.
    EXPECT_EQ(SmsVerifyLoginResult::create({.token = QStringLiteral("t"), .needsPassword = false})->toString(),
              QStringLiteral(R"({"__className__":"zoruviruv_oroz_adu_zuru.SmsVerifyLoginResult","token":"t","needsPassword":false})"));
    // Raised as a failure, the record keeps its text form and its class name.
    const protocol::ErrorRecordFailure failure(SmsLoginException::create({.reason = SmsLoginExceptionReason::expired}));
    EXPECT_EQ(failure.toString(), QStringLiteral("SmsLoginException(reason: SmsLoginExceptionReason.expired)"));
    // The kind is the prefixed wire name, while the text form above starts with the bare one. Code
    // that compares kinds has to use the full name.
    EXPECT_EQ(failure.kind(), QStringLiteral("zoruviruv_oroz_adu_zuru.SmsLoginException"));
    // The wrapper keeps the record, so a handler can get the typed reason back without parsing any
    // text.
    EXPECT_EQ(failure.recordAs<SmsLoginException>()->reason(), SmsLoginExceptionReason::expired);
}

TEST(ProtocolModuleRecords, LogFormsNeverShowSecrets) {
    const auto uuid = protocol::Uuid::parse(std::string_view("6f9619ff-8b86-4d11-b42d-00c04fc964ff"));
    // Pairs a record with the strings that must stay out of the logs. A new record that carries a
    // secret belongs in this list. AuthGrant has two, and both are checked.
    const std::vector<std::pair<std::shared_ptr<const protocol::ProtocolModel>, QStringList>> cases = {
        {SmsVerifyLoginResult::create({.token = QStringLiteral("secret-login"), .needsPassword = true}), {"secret-login"}},
        {SmsVerifyBindResultV2::create({.bindToken = QStringLiteral("secret-bind"), .hasConflict = false, .bindAndLoginEnabled = true}),
         {"secret-bind"}},
        {SmsVerifyPasswordResetResult::create({.resetToken = QStringLiteral("secret-reset")}), {"secret-reset"}},
        {WechatWebLoginSessionInit::create({.state = QStringLiteral("s"), .sessionSecret = QStringLiteral("secret-session"),
                                           .qrConnectUrl = QStringLiteral("u"), .expiresAt = protocol::Timestamp()}),
         {"secret-session"}},
        {WechatWebLoginEvent::create({.status = QStringLiteral("success"), .ticketId = QStringLiteral("secret-ticket")}),
         {"secret-ticket"}},
        {AuthGrant::create({.authStrategy = QStringLiteral("sms"), .token = QStringLiteral("secret-access"), .refreshToken = QStringLiteral("secret-refresh"), .authUserId = uuid, .scopeNames = std::vector<QString>{}}),
         {"secret-access", "secret-refresh"}},
    };
    for (const auto& [record, secrets] : cases) {
        QString streamed;
        // The QDebug object is a temporary that ends with this statement, so the text is complete
        // before it is read below. Streaming the pointer is tested beside toLogString() because a
        // log line may be written either way.
        QDebug(&streamed) << record;
        for (const QString& secret : secrets) {
            // First shows that the secret really is in the record. Without this, the two checks
            // below would also pass for a record that had lost the value. It also means that
            // toString() is not fit for logs.
            EXPECT_TRUE(record->toString().contains(secret));
            EXPECT_FALSE(record->toLogString().contains(secret)) << record->toLogString().toStdString();
            EXPECT_FALSE(streamed.contains(secret)) << streamed.toStdString();
        }
        // The value is replaced by a quoted mask, so a reader of the log still sees that the field
        // was set.
        EXPECT_TRUE(record->toLogString().contains(QStringLiteral("\"***\"")));
    }
}

TEST(ProtocolModuleRecords, AccountAndProfileCopyDeeply) {
    // The input has no id and uses the number forms for the time and the flag, so the copy's JSON
    // below also shows how they are normalised.
    const auto account = AuthUserModel::fromJson(
        parse(R"({"createdAt":0,"scopeNames":["a","b"],"blocked":1})"));
    const auto copy = account->deepCopy();
    EXPECT_NE(copy.get(), account.get());
    // Compares the addresses of the two buffers: the copy must own its list and not merely refer
    // to that of the source.
    EXPECT_NE(copy->scopeNames().data(), account->scopeNames().data());
    EXPECT_EQ(copy->toString(), account->toString());
    // Time 0 becomes the start of 1970 with three fraction digits, blocked 1 becomes true, and no
    // id key is added for the absent id.
    EXPECT_EQ(encode(copy->toJson()),
              R"({"__className__":"auth_core.AuthUserModel","createdAt":"1970-01-01T00:00:00.000Z","scopeNames":["a","b"],"blocked":true})");
    const auto profile = UserProfileModel::fromJson(parse(R"({"userName":"u"})"));
    EXPECT_EQ(profile->deepCopy()->toString(), profile->toString());
    // The copy has to be a new object even though its content, compared just above, is the same.
    EXPECT_NE(profile->deepCopy().get(), profile.get());
}

}  // namespace
