/*
 * Checks the text layer under the router: percent-encoding of query values, ordered query values
 * and the splitting of a location into path and query. Encoding and decoding are tested as
 * inverses, first on fixed rows and then on random text. Input that does not decode must give no
 * value from the strict decoder, while the parsers keep it as written, so a location typed by hand
 * can always be turned back into text.
 */
#include "support/qt_printers.h"
#include "platform/router/location.h"
#include "platform/router/query_component.h"
#include "platform/router/query_values.h"

#include <gtest/gtest.h>
#include <rapidcheck.h>
#include <rapidcheck/gtest.h>

namespace router_testing {
namespace {

using namespace platform::router;

struct EncodeCase {
    QString text;
    QString encoded;
};

TEST(RouterQueryComponent, EncodesAsTheLocationsOfTheProgramExpect) {
    const std::vector<EncodeCase> cases = {
        {"", ""},
        {"abcXYZ019-._~", "abcXYZ019-._~"},
        {"/mindmap/12?x=1", "%2Fmindmap%2F12%3Fx%3D1"},
        {"a b", "a+b"},
        {"a+b", "a%2Bb"},
        {"100%", "100%25"},
        {"!*'()", "%21%2A%27%28%29"},
        {"题谱", "%E9%A2%98%E8%B0%B1"},
        {"é", "%C3%A9"},
        {QString::fromUtf8("\xF0\x9F\x98\x80"), "%F0%9F%98%80"},  // outside the BMP: one character, four bytes
        {"\n\t", "%0A%09"},
    };
    // Each row is read in both directions, so the encoded column has to be exactly what the
    // encoder writes, with upper-case hex digits and "+" for a space.
    for (const auto& c : cases) {
        EXPECT_EQ(encodeQueryComponent(c.text), c.encoded) << c.text.toStdString();
        EXPECT_EQ(decodeQueryComponent(c.encoded), c.text) << c.encoded.toStdString();
    }
}

TEST(RouterQueryComponent, DecodingRefusesMalformedEscapesAndBytesThatAreNotUtf8) {
    // The rows cover escapes cut short, digits that are not hex, and well-formed escapes whose
    // bytes are not UTF-8: %C0%AF is an overlong form, %ED%A0%80 a surrogate and %E9%A2 a
    // character missing its last byte.
    const std::vector<QString> malformed = {"%", "%2", "abc%", "%zz", "%G1", "a%2", "%E9%A2", "%FF", "%C0%AF",
                                            "%ED%A0%80", "%E9%A2%98%", "%%41"};
    for (const auto& text : malformed) {
        EXPECT_FALSE(percentDecode(text, PlusSign::asSpace).has_value()) << text.toStdString();
        EXPECT_FALSE(percentDecode(text, PlusSign::asPlus).has_value()) << text.toStdString();
    }
    EXPECT_EQ(percentDecode(u"%2f%2F", PlusSign::asPlus), "//");  // either case of hex digits
    EXPECT_EQ(percentDecode(u"a+b%2B", PlusSign::asPlus), "a+b+");
    EXPECT_EQ(percentDecode(u"a+b%2B", PlusSign::asSpace), "a b+");
    EXPECT_EQ(percentDecode(u"题 谱", PlusSign::asSpace), "题 谱");  // raw characters pass through
}

RC_GTEST_PROP(RouterQueryComponent, AnyTextSurvivesEncodingAndDecoding, ()) {
    // The ranges leave out the surrogates from 0xD800 to 0xDFFF, which are not characters on their
    // own and could not survive a trip through UTF-8.
    const auto points = *rc::gen::container<std::vector<char32_t>>(rc::gen::oneOf(
        rc::gen::inRange<char32_t>(0x20, 0x7F), rc::gen::inRange<char32_t>(0xA0, 0xD7FF),
        rc::gen::inRange<char32_t>(0xE000, 0x10FFFF)));
    const QString text = QString::fromUcs4(points.data(), static_cast<qsizetype>(points.size()));
    const QString encoded = encodeQueryComponent(text);
    // The encoded form must be plain ASCII without spaces, whatever the text was.
    for (const QChar c : encoded) RC_ASSERT(c.unicode() < 0x80 && c != u' ');
    RC_ASSERT(decodeQueryComponent(encoded) == std::optional<QString>(text));
}

RC_GTEST_PROP(RouterQueryComponent, ArbitraryTextNeverBreaksParsing, ()) {
    // Half of the choices come from the characters that steer the parsers, so broken escapes and
    // stray separators turn up often; the other half are arbitrary bytes, which fromUtf8 replaces
    // where they are invalid.
    const auto bytes = *rc::gen::container<std::string>(rc::gen::oneOf(
        rc::gen::element('%', '+', '&', '=', '?', '#', '/', 'a', 'F', '2'), rc::gen::arbitrary<char>()));
    const QString text = QString::fromUtf8(bytes);
    // The two calls after this one have their results discarded: the property asks that they
    // return without throwing.
    const Location location = Location::parse(text);
    (void)percentDecode(text, PlusSign::asSpace);
    (void)buildLocation(location.path, location.values);
    // Parsing loses nothing but the fragment: "a?b#c" has to come back as "a?b", and text without
    // a "#" comes back whole.
    RC_ASSERT(location.toString() == text.left(text.indexOf(u'#') < 0 ? text.size() : text.indexOf(u'#')));
}

TEST(RouterQueryValues, BuildsLocationsFromAPathAndOrderedValues) {
    // The value is itself a location. Its "/", "?" and "=" are escaped, so it stays one value and
    // does not split the outer query.
    EXPECT_EQ(buildLocation(u"/phone-auth", {{"step", "sms"}, {"returnTo", "/mindmap/12?x=1"}}),
              "/phone-auth?step=sms&returnTo=%2Fmindmap%2F12%3Fx%3D1");
    EXPECT_EQ(buildLocation(u"/bind-phone", {}), "/bind-phone");
    EXPECT_EQ(buildLocation(u"/x", {{"empty", ""}, {"名", "值 1"}}), "/x?empty=&%E5%90%8D=%E5%80%BC+1");

    QueryValues values{{"returnTo", "/x"}};
    values.set("step", "sms");
    EXPECT_EQ(values.toQueryString(), "returnTo=%2Fx&step=sms");  // appended after the existing value
    values.set("returnTo", "/y");
    EXPECT_EQ(values.toQueryString(), "returnTo=%2Fy&step=sms");  // replaced in its place
    values.remove(u"returnTo");
    EXPECT_EQ(values.toQueryString(), "step=sms");
}

TEST(RouterQueryValues, ParsingDecodesOnceAndKeepsWhatDoesNotDecode) {
    // The second "a" replaces the value of the first but keeps its place, the empty piece in "&&"
    // is skipped, and %252F decodes once to %2F, not twice to "/".
    const QueryValues values = QueryValues::parse(u"a=1&&b=x+y&a=2&flag&c=%zz&returnTo=%252Fsearch&%E5%90%8D=%E5%80%BC");
    const std::vector<QueryValues::Entry> expected = {
        {"a", "2"}, {"b", "x y"}, {"flag", ""}, {"c", "%zz"}, {"returnTo", "%2Fsearch"}, {"名", "值"}};
    EXPECT_EQ(values.entries(), expected);
    // A missing key gives no value, whereas "flag" is present with an empty one.
    EXPECT_FALSE(values.value(u"missing").has_value());
    EXPECT_EQ(values.value(u"flag"), "");
}

TEST(RouterLocation, TellsAnEmptyQueryFromNoneAndDropsTheFragment) {
    const Location none = Location::parse(u"/search");
    EXPECT_EQ(none.path, "/search");
    EXPECT_FALSE(none.hasQuery());

    const Location empty = Location::parse(u"/search?");
    // The flag is what lets toString write the bare "?" again, since the raw query is empty in
    // both cases.
    EXPECT_TRUE(empty.hasQuery());
    EXPECT_EQ(empty.rawQuery, "");
    EXPECT_EQ(empty.toString(), "/search?");

    const Location full = Location::parse(u"/mindmap/12?x=1&y=%20#part");
    EXPECT_EQ(full.path, "/mindmap/12");
    EXPECT_EQ(full.rawQuery, "x=1&y=%20");  // as written, still encoded
    EXPECT_EQ(full.values.value(u"y"), " ");
    EXPECT_EQ(full.toString(), "/mindmap/12?x=1&y=%20");
}

}  // namespace
}  // namespace router_testing
