// Records read straight from JSON text give what parse-then-decode gives:
// the same record on the regular shape, and on any other shape the general
// road's record or its exact failure.
#include "protocol/models/runtime/record_text_reader.h"
#include "records_test.h"
#include "support/records/edit_spectrum_builder.h"

namespace records_test {
namespace {

using namespace protocol::models;

// Parses the text into a JSON tree, decodes that as R and writes the record back as text. Success
// and failure both come out as one string, so that a single comparison with directRoad covers
// either outcome.
template <class R>
std::string generalRoad(const std::string& text) {
    std::string result;
    const std::string failure =
        failureOf([&] { result = protocol::Protocol::instance().deserialize<R>(platform::json::parse(text))->toJsonText(); });
    // failureOf answers "no failure" when nothing was thrown. Any other answer describes the
    // failure and is returned in place of the record's text.
    return failure == "no failure" ? result : failure;
}

// The counterpart of generalRoad, with the same kind of result, but the record is decoded from the
// text without a tree being built here first.
template <class R>
std::string directRoad(const std::string& text) {
    std::string result;
    const std::string failure = failureOf([&] { result = decodeRecordText<R>(text)->toJsonText(); });
    return failure == "no failure" ? result : failure;
}

TEST_F(RecordsTest, ALargeStoredSpectrumReadsStraightIntoTheSameRecords) {
    const auto spectrum = testing_support::buildEditSpectrum({.nodes = 300});
    // The expected text comes from the records' own writer, so reading and writing must agree on
    // every byte for the next check to hold.
    const std::string text = spectrum->toJsonText();
    const auto read = decodeRecordText<EditSpectrum>(text);
    EXPECT_EQ(read->toJsonText(), text);
    EXPECT_TRUE(sameContent(read, spectrum));

    // The program's own text keeps to the direct road all the way.
    platform::json::JsonScanner scanner(text);
    // decodeRecordText may take the general road unnoticed, so the reader is driven by hand here.
    // Text that it cannot follow then shows up as an exception.
    TextRecordReader in(scanner);
    EXPECT_NO_THROW({
        (void)EditSpectrum::readText(in);
        scanner.finish();
    });
}

// A row is a name for the test and the complete JSON text to read. The text is a std::string
// because rows are put together from pieces.
struct Shape {
    const char* name;
    std::string text;
};
void PrintTo(const Shape& row, std::ostream* out) { *out << row.name; }

// The regular node from which many rows below are made by replacing one part. Those replacements
// search for exact pieces of this text, so a change here must be carried over to them.
const std::string kNode = q(
    "{'__className__':'ServerNode','id':'$1','childrenIds':['$2'],'title':'题','kind':'section',"
    "'todoCount':3,'problems':[{'__className__':'Problem','name':'p'}]}");

class RecordsTextShapes : public RecordsTest, public ::testing::WithParamInterface<Shape> {};

// Rows state no expected result. What the general road gives, be it a record's text or a failure,
// is what the direct road has to give as well.
TEST_P(RecordsTextShapes, ReadAsTheGeneralRoadReadsThem) {
    const Shape& row = GetParam();
    EXPECT_EQ(directRoad<ServerNode>(row.text), generalRoad<ServerNode>(row.text)) << row.text;
}

TEST_F(RecordsTest, ARegularNodeTakesTheDirectRoad) {
    // The comparison above would also hold after a fallback, so this test calls readText itself to
    // show that the regular node needs none.
    platform::json::JsonScanner scanner(kNode);
    TextRecordReader in(scanner);
    const auto node = ServerNode::readText(in);
    EXPECT_EQ(node->title(), QStringLiteral("题"));
    EXPECT_EQ(node->todoCount(), 3);
    ASSERT_EQ(node->problems().size(), 1U);
}

// Rows leave the regular shape by key order, repeated or unknown keys, wrong values or broken
// JSON. integerPast64Bits uses 2 to the power 64, one more than an unsigned 64-bit integer holds.
// tooDeep puts 600 nested arrays under an unknown key, so the depth lies in a value the record has
// no field for. loneSurrogate writes the escape of a high surrogate with no low one after it.
INSTANTIATE_TEST_SUITE_P(
    Records, RecordsTextShapes,
    ::testing::Values(
        Shape{"regular", kNode},
        Shape{"keysInAnotherOrder", q("{'__className__':'ServerNode','problems':[],'title':'t','childrenIds':[],'id':'$1'}")},
        Shape{"unknownKeys", replaced(kNode, q("'todoCount'"), q("'extra':{'a':[1,{'b':null}]},'todoCount'"))},
        Shape{"duplicateKeyLastWins", replaced(kNode, q("'todoCount':3"), q("'todoCount':3,'todoCount':4"))},
        Shape{"duplicateKeyLastIsBad", replaced(kNode, q("'todoCount':3"), q("'todoCount':3,'todoCount':'x'"))},
        Shape{"classNameNotFirst", q("{'id':'$1','__className__':'ServerNode','childrenIds':[],'title':'t','problems':[]}")},
        Shape{"nestedWithoutClassName", replaced(kNode, q("{'__className__':'Problem','name':'p'}"), q("{'name':'p'}"))},
        Shape{"defaultsFromNull", replaced(kNode, q("'kind':'section'"), q("'kind':null"))},
        Shape{"requiredMissing", replaced(kNode, q("'title':'题',"), "")},
        Shape{"requiredNull", replaced(kNode, q("'title':'题'"), q("'title':null"))},
        Shape{"wrongKind", replaced(kNode, q("'childrenIds':['$2']"), q("'childrenIds':{}"))},
        Shape{"realForInteger", replaced(kNode, q("'todoCount':3"), q("'todoCount':3.0"))},
        Shape{"integerPast64Bits", replaced(kNode, q("'todoCount':3"), q("'todoCount':18446744073709551616"))},
        Shape{"badUuid", replaced(kNode, "22222222-2222-4222-8222-222222222222", "2222")},
        Shape{"unknownEnumName", replaced(kNode, q("'section'"), q("'nosuch'"))},
        Shape{"loneSurrogate", replaced(kNode, "题", "\\ud800题")},
        Shape{"malformed", replaced(kNode, q("'todoCount':3"), q("'todoCount':"))},
        Shape{"trailingText", kNode + " x"},
        Shape{"tooDeep", replaced(kNode, q("'todoCount'"), q("'junk':") + std::string(600, '[') + std::string(600, ']') +
                                                             q(",'todoCount'"))},
        Shape{"notAnObject", "[]"}),
    RowName());

// A list of records, as a large answer comes: read straight, or the general
// way when an element leaves the regular shape, always as the general road
// reads it.
std::string listText(const std::vector<Ptr<ServerNode>>& nodes) {
    std::string text = "[";
    // A size above 1 means that something already follows the opening bracket, so a comma is due:
    // two nodes give [a,b] and no nodes give []. A null pointer is written as null, so null
    // elements can be compared too.
    for (const auto& node : nodes) text += (text.size() > 1 ? "," : "") + (node ? node->toJsonText() : "null");
    return text + "]";
}

class RecordListTextShapes : public RecordsTest, public ::testing::WithParamInterface<Shape> {};

TEST_P(RecordListTextShapes, ReadAsTheGeneralRoadReadsThem) {
    const std::string& text = GetParam().text;
    // After a failure the text stays empty, so two equal failures also compare equal as texts. If
    // only one road fails, the failure strings differ.
    std::string general, direct;
    const std::string generalFailure = failureOf([&] {
        general = listText(protocol::Protocol::instance().deserialize<std::vector<ServerNode>>(platform::json::parse(text)));
    });
    const std::string directFailure = failureOf([&] { direct = listText(decodeValueText<std::vector<ServerNode>>(text)); });
    EXPECT_EQ(directFailure, generalFailure) << text;
    EXPECT_EQ(direct, general) << text;
}

TEST_F(RecordsTest, ARegularListTakesTheDirectRoad) {
    // tryReadValueText gives an empty result where the direct road cannot go on, so a value here
    // proves that the road was taken to the end.
    const auto nodes = tryReadValueText<std::vector<ServerNode>>("[" + kNode + "," + kNode + "]");
    ASSERT_TRUE(nodes);
    ASSERT_EQ(nodes->size(), 2U);
    EXPECT_EQ(nodes->back()->title(), QStringLiteral("题"));
    // A null element leaves the direct road. The nullElement row below checks what the fallback
    // then makes of it.
    EXPECT_FALSE(tryReadValueText<std::vector<ServerNode>>("[" + kNode + ",null]"));
}

// An answer that may be empty (a spectrum in edit, "EditSpectrum?") reads
// straight too, so that the largest answers never take the parsed tree.
TEST_F(RecordsTest, ANullableRecordTakesTheDirectRoadAndNullReadsAsNone) {
    // The result has two levels: the outer one tells whether the direct road succeeded, the inner
    // one is the record or null. For the text "null" the outer is set and the inner is empty.
    const auto node = tryReadValueText<std::optional<ServerNode>>(kNode);
    ASSERT_TRUE(node);
    ASSERT_TRUE(*node);
    EXPECT_EQ((*node)->title(), QStringLiteral("题"));
    const auto none = tryReadValueText<std::optional<ServerNode>>("null");
    ASSERT_TRUE(none);
    EXPECT_FALSE(*none);
    // Off the regular shape the general road decides, as for a bare record.
    EXPECT_FALSE(tryReadValueText<std::optional<ServerNode>>(q("{'title':'题','__className__':'ServerNode'}")));
    // An array is no record, so the outer level is empty, unlike the answer for null.
    EXPECT_FALSE(tryReadValueText<std::optional<ServerNode>>("[]"));
}

// The rows vary the list itself (empty, null, not a list, unclosed, trailing comma) and its
// elements (null, another class, no class name).
INSTANTIATE_TEST_SUITE_P(
    Records, RecordListTextShapes,
    ::testing::Values(Shape{"regular", "[" + kNode + "," + kNode + "]"}, Shape{"empty", "[]"},
                      Shape{"nullElement", "[" + kNode + ",null]"},
                      Shape{"elementOfAnotherClass", "[" + q("{'__className__':'Problem','name':'p'}") + "]"},
                      Shape{"elementWithoutClassName", "[" + q("{'id':'$1','childrenIds':[],'title':'t'}") + "]"},
                      Shape{"notAList", kNode}, Shape{"null", "null"}, Shape{"unclosed", "[" + kNode},
                      Shape{"trailingComma", "[" + kNode + ",]"}),
    RowName());

}  // namespace
}  // namespace records_test
