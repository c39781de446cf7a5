/*
 * Feeds HTML text through HtmlDocument::parse and htmlToDelta and compares the resulting
 * operations with expected JSON. Two tables hold small cases, one for lines with their block
 * attributes and one for inline formats; their loops go on after a mismatch, so one run reports
 * all the failing cases. The other tests cover dropped elements, an input over the size limit and
 * whole pages kept as fixtures. Expected values are ordered, so an attribute map written in
 * another key order counts as a mismatch.
 */
#include "platform/richtext/html_to_delta.h"

#include "clipboard_fixtures.h"
#include "ordered_json_literal.h"

#include <gtest/gtest.h>

namespace {

using platform::json::Json;
using platform::richtext::HtmlDocument;
using platform::richtext::HtmlParseLimits;
using platform::richtext::htmlToDelta;

Json deltaOf(const QString& html) { return htmlToDelta(HtmlDocument::parse(html)).toJson(); }

TEST(HtmlToDelta, ReadsLinesAndTheirAttributes) {
    struct Case {
        const char* name;
        const char* html;
        Json expected;
    };
    // Line attributes sit on the break that ends the line, not on its text, so a formatted line
    // takes two operations: text, then "\n". The last break is left out when it has no attributes:
    // the paragraph with a and b ends in "b", while the h1 must keep its "\n" to carry header 1.
    // Left alignment writes nothing, which is why the line "l" ends without an align attribute
    // although its tag says center.
    const std::vector<Case> cases = {
        {"white space collapses, paragraphs are lines", "<p>  a \n  b  </p>\n<p>c</p>",
         R"([{"insert":"a b\nc"}])"_oj},
        {"an empty paragraph is one empty line", "<p>a</p><p><br></p><p>b</p>", R"([{"insert":"a\n\nb"}])"_oj},
        {"a break inside a paragraph", "<p>a<br>b</p>", R"([{"insert":"a\nb"}])"_oj},
        {"the last line keeps its break when it carries a format", "<h1>T</h1>",
         R"([{"insert":"T"},{"insert":"\n","attributes":{"header":1}}])"_oj},
        {"headers, quotes and alignment",
         "<h6>h</h6><blockquote>q</blockquote><p style=\"text-align:right\">r</p><p align=center>c</p>"
         "<p align=center style=\"text-align:left\">l</p>",
         R"([{"insert":"h"},{"insert":"\n","attributes":{"header":6}},{"insert":"q"},
             {"insert":"\n","attributes":{"blockquote":true}},{"insert":"r"},
             {"insert":"\n","attributes":{"align":"right"}},{"insert":"c"},
             {"insert":"\n","attributes":{"align":"center"}},{"insert":"l"}])"_oj},
        {"nested and mixed lists", "<ul><li>a<ol><li>b</li></ol></li><li>c</li></ul>",
         R"([{"insert":"a"},{"insert":"\n","attributes":{"list":"bullet"}},{"insert":"b"},
             {"insert":"\n","attributes":{"list":"ordered","indent":1}},{"insert":"c"},
             {"insert":"\n","attributes":{"list":"bullet"}}])"_oj},
        {"pre keeps its text exactly and takes no inline code", "<pre><code>x  y\nz</code></pre>",
         R"([{"insert":"x  y"},{"insert":"\n","attributes":{"code-block":true}},{"insert":"z"},
             {"insert":"\n","attributes":{"code-block":true}}])"_oj},
        {"table rows are lines with tab-joined cells, blocks in cells only part words",
         "<table><tr><td><p>a</p><p>b</p></td><td>c</td></tr>\n<tr><th>d</th><td></td></tr></table>",
         R"([{"insert":"a b\tc\nd\t"}])"_oj},
        {"definition lists and rules", "<dl><dt>t</dt><dd>d</dd></dl><hr><p>x</p>",
         R"([{"insert":"t\nd\n\nx"}])"_oj},
        {"images as written, none without a source",
         "<p>a<img src=\" https://x/y.png \"><img><img src=\"\">b</p>",
         R"([{"insert":"a"},{"insert":{"image":" https://x/y.png "}},{"insert":"b"}])"_oj},
        {"no-break spaces stay", "<p>&nbsp;</p><p>a&nbsp;&nbsp;b</p>",
         R"([{"insert":"\u00a0\na\u00a0\u00a0b"}])"_oj},
    };
    for (const auto& c : cases) EXPECT_EQ(deltaOf(QString::fromUtf8(c.html)), c.expected) << c.name;
}

TEST(HtmlToDelta, ReadsInlineFormatsWithStylesBeatingTags) {
    struct Case {
        const char* name;
        const char* html;
        Json expected;
    };
    // Neighbouring runs with equal attributes come out as one operation, so del and strike
    // together give "ss", and two runs whose colours are dropped give "xy". A style decides over
    // its tag in both directions: strong at weight 400 is plain, while a span at 600 is bold.
    const std::vector<Case> cases = {
        {"a wrapper that says normal is not bold",
         "<b style=\"font-weight:normal\">x<span style=\"font-weight:700\">y</span></b>",
         R"([{"insert":"x"},{"insert":"y","attributes":{"bold":true}}])"_oj},
        {"weights at and above 600 are bold, below are not",
         "<strong style=\"font-weight: 400 !important\">n</strong><span style=\"FONT-WEIGHT:600\">b</span>",
         R"([{"insert":"n"},{"insert":"b","attributes":{"bold":true}}])"_oj},
        {"tags of every format",
         "<i>i</i><em style=\"font-style:normal\">n</em><ins>u</ins><del>s</del><strike>s</strike>"
         "<sub>b</sub><sup>p</sup><code>c</code>",
         R"([{"insert":"i","attributes":{"italic":true}},{"insert":"n"},
             {"insert":"u","attributes":{"underline":true}},{"insert":"ss","attributes":{"strike":true}},
             {"insert":"b","attributes":{"script":"sub"}},{"insert":"p","attributes":{"script":"super"}},
             {"insert":"c","attributes":{"code":true}}])"_oj},
        {"decorations from styles",
         "<u style=\"text-decoration:none\">n</u><span style=\"text-decoration: underline line-through\">d</span>",
         R"([{"insert":"n"},{"insert":"d","attributes":{"underline":true,"strike":true}}])"_oj},
        {"links keep their href as written, trimmed; anchors without one are text",
         "<a href=\" https://a.example/?q=1&amp;r=2 \">t</a><a name=\"x\">n</a>",
         R"([{"insert":"t","attributes":{"link":"https://a.example/?q=1&r=2"}},{"insert":"n"}])"_oj},
        {"colours, fonts, sizes and classes are dropped",
         "<span class=\"big\" style=\"color:red;font-size:30px;font-family:serif\">x</span><font color=red>y</font>",
         R"([{"insert":"xy"}])"_oj},
    };
    for (const auto& c : cases) EXPECT_EQ(deltaOf(QString::fromUtf8(c.html)), c.expected) << c.name;
}

TEST(HtmlToDelta, DropsScriptsStylesForeignContentAndComments) {
    // Each dropped part holds a letter of its own, from b to j and t, so a leak shows which one
    // let its text through. The a and k around them must join into one run, with no space or break
    // left between them.
    const QString html = QStringLiteral(
        "<p>a<script>b</script><style>c</style><!-- d --><svg><text>e</text></svg>"
        "<math><mi>f</mi></math><iframe>g</iframe><object>h</object><template>i</template>"
        "<noscript>j</noscript>k</p><head><title>t</title></head>");
    EXPECT_EQ(deltaOf(html), R"([{"insert":"ak"}])"_oj);
}

TEST(HtmlToDelta, GivesNothingForAnUnreadableDocument) {
    HtmlParseLimits limits;
    // The input is 11 characters long, well over 4 bytes, so it counts as unreadable. The
    // conversion must then give an empty Delta rather than throw.
    limits.maxInputBytes = 4;
    EXPECT_TRUE(htmlToDelta(HtmlDocument::parse(QStringLiteral("<p>long</p>"), limits)).isEmpty());
}

TEST(HtmlToDelta, ReadsPagesAsBrowsersAndOfficeProgramsWriteThem) {
    for (const char* name : {"browser_article", "office_docs", "office_word"}) {
        const QString page = testing_clipboard::fixtureText(QString::fromLatin1(name) + QStringLiteral(".html"));
        const QString expected = testing_clipboard::fixtureText(QString::fromLatin1(name) + QStringLiteral(".delta.json"));
        // These two checks end the whole test at the first fixture with an empty text and print
        // its stem, so the comparison below never runs on nothing.
        ASSERT_FALSE(page.isEmpty()) << name;
        ASSERT_FALSE(expected.isEmpty()) << name;
        EXPECT_EQ(deltaOf(page), platform::json::parse(expected.toStdString())) << name;
    }
}

}  // namespace
