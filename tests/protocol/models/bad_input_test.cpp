// Bad input raises its error, builds no partial record and leaves the input
// as it was.
#include "records_test.h"

#include <gmock/gmock.h>

namespace records_test {
namespace {

using namespace protocol::models;

// One row of the table below: kind is the error name expected in front of the colon, and name
// labels the row in test output.
struct BadText {
    const char* name;
    std::string text;
    const char* kind;
};
// The framework finds this by argument-dependent lookup, so it must stay in the namespace of
// BadText; otherwise a failing row prints as raw bytes.
void PrintTo(const BadText& row, std::ostream* out) { *out << row.name; }

// Rows are made by replacing a piece of this text, so the pieces they name must match it to the
// letter, spacing included.
const std::string kGood = R"({"id":"11111111-1111-4111-8111-111111111111","childrenIds":[],"title":"题","problems":[]})";

class RecordsBadInput : public RecordsTest, public ::testing::WithParamInterface<BadText> {};

TEST_P(RecordsBadInput, RaisesItsErrorAndBuildsNothing) {
    const BadText& row = GetParam();
    Ptr<ServerNode> node;
    // Parsing happens inside the callable as well, so errors of the parser and of the record
    // reader are caught alike. The assignment comes last, so node stays null if either throws.
    const std::string failure = failureOf([&] { node = ServerNode::fromJson(platform::json::parse(row.text)); });
    // The colon makes the whole kind match and not just the beginning of a longer one.
    EXPECT_THAT(failure, ::testing::StartsWith(std::string(row.kind) + ":"));
    EXPECT_EQ(node, nullptr);
}

// The broken UTF-8 is the first two of the three bytes of the title's character. The large integer
// is 2 to the power 64, one more than an unsigned 64-bit value can hold. The deep row nests 600
// arrays inside a problem.
INSTANTIATE_TEST_SUITE_P(
    Records, RecordsBadInput,
    ::testing::Values(BadText{"malformed", replaced(kGood, R"("title":"题")", R"("title":)"), "FormatException"},
                      BadText{"wrongKind", replaced(kGood, R"("childrenIds":[])", R"("childrenIds":{})"), "TypeError"},
                      BadText{"invalidUtf8", replaced(kGood, "题", "\xe9\xa2"), "FormatException"},
                      BadText{"integerBeyond64Bits",
                              replaced(kGood, R"("problems")", R"("todoCount":18446744073709551616,"problems")"),
                              "TypeError"},
                      BadText{"tooDeep",
                              replaced(kGood, R"("problems":[])",
                                       R"("problems":[{"name":"x","junk":)" + std::string(600, '[') +
                                           std::string(600, ']') + "}]"),
                              "DepthLimitError"},
                      BadText{"nestedBadUuid",
                              replaced(kGood, R"("problems":[])", R"("problems":[{"contentId":"1234"}])"),
                              "FormatException"}),
    RowName());

// Half of an emoji, as a JavaScript client that cut one leaves it, loses that
// one character and not the record.
TEST_F(RecordsTest, ALoneSurrogateInATextReadsAsTheReplacementCharacter) {
    // The first escape is a high surrogate with no partner and becomes U+FFFD. The last two form a
    // valid pair and must survive as one emoji.
    const auto node = ServerNode::fromJson(platform::json::parse(replaced(kGood, "题", "\\ud83d题\\ud83d\\ude00")));
    EXPECT_EQ(node->title(), QString::fromUtf8("\xef\xbf\xbd题\xf0\x9f\x98\x80"));
}

TEST_F(RecordsTest, DecodingLeavesItsInputUnchanged) {
    const Json input = json(q("{'__className__':'Legacy','nodes':[{'title':'t','childrenIds':['$1'],'kind':'odd',"
                              "'problems':[{'content':{'content':'c','answer':'a','cosIndexes':[]}}]}],"
                              "'spectrumName':'s','description':'d','rootNodeOrder':['$1'],'extra':null}"));
    const Json before = input;
    (void)protocol::Protocol::instance().deserialize<Spectrum>(input);
    // Comparing encoded texts covers the whole tree, nested records included.
    EXPECT_EQ(platform::json::encode(input), platform::json::encode(before));
    Json failing = before;
    // The wrong value sits inside the content of a node's problem, so the error has to come up
    // through several nested reads, and none of them may have altered the input on the way.
    failing["nodes"][0]["problems"][0]["content"]["cosIndexes"] = "none";
    const Json failingBefore = failing;
    EXPECT_THAT(failureOf([&] { (void)Spectrum::fromJson(failing); }), ::testing::StartsWith("TypeError:"));
    EXPECT_EQ(platform::json::encode(failing), platform::json::encode(failingBefore));
}

}  // namespace
}  // namespace records_test
