/*
 * Runs pairs of JSON texts through jsonEquivalent and jsonHash, which must treat two objects as
 * the same when just their key order differs.
 */
#include "platform/richtext/json_equivalence.h"

#include <gtest/gtest.h>

namespace platform::richtext {
namespace {

// Flat maps take a shortcut that nested values leave: both must agree on
// key order, numbers and shapes, at the top and inside.
TEST(JsonEquivalence, IgnoresKeyOrderOnlyWhateverTheNesting) {
    struct Case {
        const char* a;
        const char* b;
        bool equivalent;
    };
    // Order is ignored for object keys but not for array elements: [1,2] and [2,1] differ. Numbers
    // compare by value, so 12 equals 12.0, but the string "12" is another type and does not match.
    const Case cases[] = {
        {"1", "1.0", true},
        {"1", "2", false},
        {"\"a\"", "\"a\"", true},
        {"null", "{}", false},
        {"{}", "[]", false},
        {"{}", "{}", true},
        {"[]", "[]", true},
        {R"({"bold":true,"color":"#f00"})", R"({"color":"#f00","bold":true})", true},
        {R"({"bold":true})", R"({"bold":true,"italic":true})", false},
        {R"({"bold":true,"italic":true})", R"({"bold":true,"underline":true})", false},
        {R"({"size":12})", R"({"size":12.0})", true},
        {R"({"size":12})", R"({"size":"12"})", false},
        {R"({"a":{"x":1,"y":2},"b":1})", R"({"b":1,"a":{"y":2,"x":1}})", true},
        {R"({"b":1,"a":{"x":1}})", R"({"a":{"x":2},"b":1})", false},
        {R"({"a":[1,{"k":1,"l":2}]})", R"({"a":[1,{"l":2,"k":1}]})", true},
        {R"({"a":[1,2]})", R"({"a":[2,1]})", false},
        {R"({"a":1})", R"({"a":{}})", false},
        {R"({"a":{}})", R"({"a":[]})", false},
        {R"([{"x":1,"y":2}])", R"([{"y":2,"x":1}])", true},
    };
    for (const auto& c : cases) {
        const Json a = Json::parse(c.a);
        const Json b = Json::parse(c.b);
        EXPECT_EQ(jsonEquivalent(a, b), c.equivalent) << c.a << " / " << c.b;
        // The swapped call catches a comparison that walks the keys of one side alone:
        // {"bold":true} against the same map plus italic must fail both ways round.
        EXPECT_EQ(jsonEquivalent(b, a), c.equivalent) << c.b << " / " << c.a;
        // Unequal values may share a hash, so hashes are compared for equivalent pairs alone; 1
        // and 1.0 must hash alike.
        if (c.equivalent) EXPECT_EQ(jsonHash(a), jsonHash(b)) << c.a;
    }
}

}  // namespace
}  // namespace platform::richtext
