// The protocol's error: a failed call's body becomes a ServerException that is
// thrown and caught as the program's failure, prints its own text form, and
// keeps the contract's JSON.
#include "records_test.h"

#include "platform/json/json_text.h"
#include "support/records/server_exception_response.h"

#include <gmock/gmock.h>

namespace records_test {
namespace {

using namespace protocol::models;

class RecordsServerException : public RecordsTest {};

// The body of a failed call, as the server sends it.
Json failedCallBody(std::string_view data) {
    // A failed call arrives as an envelope: className picks the record type and data holds the
    // record's own JSON. In the test below data names the class a second time, as __className__.
    Json body = Json::object();
    body["className"] = "ServerException";
    body["data"] = json(q(data));
    return body;
}

TEST_F(RecordsServerException, AFailedCallsBodyDecodesByClassNameAndCountsAsAnError) {
    Json body = failedCallBody("{'__className__':'ServerException','message':'余额不足','errorType':'InvalidOperationError',"
                               "'grantAccessErrorCode':'insufficientBalance'}");
    // No type is given at the call; className alone selects the decoder, so the result comes back
    // as an AnyValue that has to be narrowed.
    const protocol::AnyValue value = protocol::Protocol::instance().deserializeByClassName(body);
    EXPECT_TRUE(protocol::Protocol::instance().isErrorRecord(value));
    // The cast gives null for a record of another class, so the ASSERT_TRUE has to come before the
    // fields are read.
    const auto error = std::dynamic_pointer_cast<const ServerException>(*value.record());
    ASSERT_TRUE(error);
    EXPECT_EQ(error->message(), QStringLiteral("余额不足"));
    EXPECT_EQ(error->errorType(), ErrorType::InvalidOperationError);
    EXPECT_EQ(error->grantAccessErrorCode(), GrantAccessErrorCode::insufficientBalance);
}

TEST_F(RecordsServerException, IsThrownAndCaughtAsTheProgramsFailure) {
    // fromJson already knows its type, so this input carries neither an envelope nor a
    // __className__.
    const auto error = ServerException::fromJson(json(q("{'message':'未找到','errorType':'NotFoundError'}")));
    // The text form prints the enum with its type name and shows an absent code as null, although
    // the JSON leaves that key out.
    const std::string text = "ServerException(message: 未找到, errorType: ErrorType.NotFoundError, "
                             "grantAccessErrorCode: null)";
    try {
        // Throwing the dereferenced record throws a copy of the record itself rather than a shared
        // pointer, which is what lets the handler below match it by its base class.
        throw *error;
    } catch (const platform::Failure& failure) {
        // Three views of one failure: kind() is the class name, message() the bare text, and
        // toString() the full form with the fields.
        EXPECT_EQ(failure.kind(), QStringLiteral("ServerException"));
        EXPECT_EQ(failure.message(), QStringLiteral("未找到"));
        EXPECT_EQ(failure.toString().toStdString(), text);
        EXPECT_EQ(std::string(failure.what()), text);
        // std::current_exception() is set only while a handler is active, so this check has to
        // stay inside the catch block.
        EXPECT_EQ(platform::describeException(std::current_exception()).toStdString(), text);
        // Catching by reference keeps the whole record, so the cast can recover errorType(), which
        // is read here from ServerException and not from the Failure.
        const auto* caught = dynamic_cast<const ServerException*>(&failure);
        ASSERT_NE(caught, nullptr);
        EXPECT_EQ(caught->errorType(), ErrorType::NotFoundError);
        // Leaving here keeps a passing run from falling through to the ADD_FAILURE below.
        return;
    }
    ADD_FAILURE() << "not caught as a platform::Failure";
}

// One row: input and json are written with single quotes and go through q(), while text is
// compared exactly as it stands.
struct TextForm {
    const char* name;
    const char* input;
    const char* text;
    const char* json;
};
// GoogleTest finds this overload by argument-dependent lookup and prints the row's name in its
// messages, so it must stay in the namespace of TextForm.
void PrintTo(const TextForm& row, std::ostream* out) { *out << row.name; }

// WithParamInterface adds only the parameter. TestWithParam would bring a second ::testing::Test
// base beside the one that RecordsTest has.
class RecordsServerExceptionForms : public RecordsTest, public ::testing::WithParamInterface<TextForm> {};

TEST_P(RecordsServerExceptionForms, PrintsItsOwnTextAndWritesTheContractsJson) {
    const TextForm& row = GetParam();
    const auto error = ServerException::fromJson(json(q(row.input)));
    EXPECT_EQ(error->toString().toStdString(), row.text);
    // Keys are expected in the record's order, whatever the input's: withCode gives
    // grantAccessErrorCode first and expects it last.
    EXPECT_EQ(textOf(error), q(row.json));
    // Comparisons of content go by the JSON, not by the text form.
    EXPECT_TRUE(sameContent(error.get(), ServerException::fromJson(error->toJson()).get()));
}

// The rows cover the optional code being absent, present and explicitly null. Null reads like
// absent: printed as null, left out of the JSON. An empty message is still a value, so it stays in
// the JSON as an empty string.
INSTANTIATE_TEST_SUITE_P(
    Errors, RecordsServerExceptionForms,
    ::testing::Values(
        TextForm{"withoutCode", "{'message':'请先登录','errorType':'AuthenticationError'}",
                 "ServerException(message: 请先登录, errorType: ErrorType.AuthenticationError, "
                 "grantAccessErrorCode: null)",
                 "{'__className__':'ServerException','message':'请先登录','errorType':'AuthenticationError'}"},
        TextForm{"withCode",
                 "{'grantAccessErrorCode':'readerAccessSlotRequired','errorType':'ForbiddenError','message':'x'}",
                 "ServerException(message: x, errorType: ErrorType.ForbiddenError, "
                 "grantAccessErrorCode: GrantAccessErrorCode.readerAccessSlotRequired)",
                 "{'__className__':'ServerException','message':'x','errorType':'ForbiddenError',"
                 "'grantAccessErrorCode':'readerAccessSlotRequired'}"},
        TextForm{"emptyMessage", "{'message':'','errorType':'UnknownError','grantAccessErrorCode':null}",
                 "ServerException(message: , errorType: ErrorType.UnknownError, grantAccessErrorCode: null)",
                 "{'__className__':'ServerException','message':'','errorType':'UnknownError'}"}),
    RowName());

TEST_F(RecordsServerException, AnUnknownKindMakesTheBodyUnreadable) {
    // An error type outside the enum fails the whole read instead of falling back to a default
    // such as UnknownError.
    EXPECT_EQ(failureOf([] { (void)decodeNamed("ServerException", q("{'message':'m','errorType':'TeapotError'}")); }),
              "ArgumentError: Value \"TeapotError\" cannot be converted to \"ErrorType\"");
    // Without the required message the read ends in a TypeError. Only the start is compared, so
    // the rest of the wording may change.
    EXPECT_THAT(failureOf([] { (void)decodeNamed("ServerException", q("{'errorType':'UnknownError'}")); }),
                ::testing::StartsWith("TypeError:"));
}

TEST_F(RecordsServerException, TheClientBuildsOneOfItsOwn) {
    const auto error = ServerException::create(
        {.message = QStringLiteral("用户名不能为空"), .errorType = ErrorType::InvalidOperationError});
    EXPECT_EQ(textOf(error),
              q("{'__className__':'ServerException','message':'用户名不能为空','errorType':'InvalidOperationError'}"));
    // failureOf gives the failure as kind, colon and message, which is shorter than the toString()
    // form with its fields.
    EXPECT_EQ(failureOf([&] { throw *error; }), "ServerException: 用户名不能为空");
}

TEST_F(RecordsServerException, TheTestServerAnswersAFailedCallWithTheRealRecord) {
    const testing_support::Response response = testing_support::serverExceptionResponse(
        403, QStringLiteral("无权操作"), ErrorType::ForbiddenError, GrantAccessErrorCode::notFoundOrNoPermission);
    EXPECT_EQ(response.status, 403);
    // The response body is text, so it is parsed first and then decoded like any failed call, by
    // the class name in its envelope.
    Json body = platform::json::parse(response.body);
    const auto error = std::dynamic_pointer_cast<const ServerException>(
        *protocol::Protocol::instance().deserializeByClassName(body).record());
    ASSERT_TRUE(error);
    EXPECT_EQ(error->toString().toStdString(),
              "ServerException(message: 无权操作, errorType: ErrorType.ForbiddenError, "
              "grantAccessErrorCode: GrantAccessErrorCode.notFoundOrNoPermission)");
}

}  // namespace
}  // namespace records_test
