/*
 * Renders Deltas to HTML and compares the exact strings, with option hooks deciding about links,
 * colours, extra styles and custom embeds. Block formats are read from the attributes of the
 * newline insert that ends a line, so in the tables they follow the text they apply to. The last
 * test does not use the writer: it checks HTML escaping and the media type found from leading
 * bytes or a file name.
 */
#include "platform/richtext/delta_html_writer.h"

#include "platform/richtext/html_escape.h"
#include "platform/richtext/media_type.h"
#include "ordered_json_literal.h"
#include "support/qt_printers.h"

#include <gtest/gtest.h>

namespace {

using platform::json::Json;
using platform::richtext::Delta;
using platform::richtext::DeltaHtmlOptions;
using platform::richtext::deltaToHtml;
using platform::richtext::EmbedHtml;
using platform::richtext::Op;

QString htmlOf(const Json& ops, const DeltaHtmlOptions& options = {}) {
    return deltaToHtml(Delta::fromJson(ops), options);
}

// Hooks for the inline format test. The writer asks them before it puts a link or a colour into an
// attribute, so a value they refuse leaves the text without that format.
DeltaHtmlOptions webOptions() {
    DeltaHtmlOptions options;
    options.isAllowedLink = [](const QString& url) { return url.startsWith(QLatin1String("https://")); };
    // Takes '#' and six further characters: #ff0000 has size 7 and passes, while red;x:url(y)
    // fails at its first character and never reaches the style attribute.
    options.isAllowedColor = [](const QString& value) { return value.startsWith(QLatin1Char('#')) && value.size() == 7; };
    return options;
}

TEST(DeltaHtmlWriter, WritesLinesAndBlocks) {
    struct Case {
        const char* name;
        Json ops;
        const char* html;
    };
    // In the list case, b has indent 1, so its list opens inside the still open item of a. The c
    // line closes it again, and the ordered d ends the bullet list and starts a new one. The align
    // value with a semicolon in it is dropped whole, which leaves a bare paragraph. Code lines
    // lose the bold but keep their leading blanks, and consecutive ones share one pre with a
    // newline between them.
    const std::vector<Case> cases = {
        {"paragraphs, an empty one as a break", R"j([{"insert":"a\n\nb"}])j"_oj, "<p>a</p><p><br></p><p>b</p>"},
        {"headers, quotes and alignment",
         R"j([{"insert":"T"},{"insert":"\n","attributes":{"header":2,"align":"center"}},
             {"insert":"q"},{"insert":"\n","attributes":{"blockquote":true}},
             {"insert":"x"},{"insert":"\n","attributes":{"align":"left;color:red"}}])j"_oj,
         "<h2 style=\"text-align:center\">T</h2><blockquote>q</blockquote><p>x</p>"},
        {"lists nest by indent and change type",
         R"j([{"insert":"a"},{"insert":"\n","attributes":{"list":"bullet"}},
             {"insert":"b"},{"insert":"\n","attributes":{"list":"bullet","indent":1}},
             {"insert":"c"},{"insert":"\n","attributes":{"list":"bullet"}},
             {"insert":"d"},{"insert":"\n","attributes":{"list":"ordered"}},
             {"insert":"e\n"}])j"_oj,
         "<ul><li>a<ul><li>b</li></ul></li><li>c</li></ul><ol><li>d</li></ol><p>e</p>"},
        {"one pre per run of code lines, without formats",
         R"j([{"insert":"x < y","attributes":{"bold":true}},{"insert":"\n","attributes":{"code-block":true}},
             {"insert":"  z"},{"insert":"\n","attributes":{"code-block":true}},{"insert":"w\n"}])j"_oj,
         "<pre>x &lt; y\n  z</pre><p>w</p>"},
        {"a last line without its break", R"j([{"insert":"a\nb"}])j"_oj, "<p>a</p><p>b</p>"},
    };
    for (const auto& c : cases) EXPECT_EQ(htmlOf(c.ops), QString::fromUtf8(c.html)) << c.name;
}

TEST(DeltaHtmlWriter, WritesInlineFormatsAndOnlyAllowedLinksAndColours) {
    struct Case {
        const char* name;
        Json ops;
        const char* html;
    };
    // The link comes last among the JSON keys yet becomes the outermost tag, so nesting follows
    // the writer's own order: a, strong, em, u, s, sup, code. Slashes are escaped as &#47; in text
    // and attributes alike, and a browser decodes the href back to the same address. Font and size
    // leave no trace, while a refused background does not stop the allowed colour beside it.
    const std::vector<Case> cases = {
        {"formats nest in a fixed order",
         R"j([{"insert":"x","attributes":{"bold":true,"italic":true,"underline":true,"strike":true,
             "script":"super","code":true,"link":"https://a.example/?q=1&r=2"}},{"insert":"\n"}])j"_oj,
         "<p><a href=\"https:&#47;&#47;a.example&#47;?q=1&amp;r=2\"><strong><em><u><s><sup><code>x</code></sup></s></u>"
         "</em></strong></a></p>"},
        {"an unsafe link keeps its text only",
         R"j([{"insert":"t","attributes":{"link":"javascript:alert(1)"}},{"insert":"\n"}])j"_oj, "<p>t</p>"},
        {"colours from the allowed list, fonts and sizes never",
         R"j([{"insert":"c","attributes":{"color":"#ff0000","background":"red;x:url(y)","font":"serif","size":"huge"}},
             {"insert":"\n"}])j"_oj,
         "<p><span style=\"color:#ff0000\">c</span></p>"},
        {"text and attribute values are escaped",
         R"j([{"insert":"\"><script>alert('x')</script>&","attributes":{"link":"https://e.example/\"><script>"}},
             {"insert":"\n"}])j"_oj,
         "<p><a href=\"https:&#47;&#47;e.example&#47;&quot;&gt;&lt;script&gt;\">&quot;&gt;&lt;script&gt;alert(&#39;x&#39;)"
         "&lt;&#47;script&gt;&amp;</a></p>"},
    };
    for (const auto& c : cases) EXPECT_EQ(htmlOf(c.ops, webOptions()), QString::fromUtf8(c.html)) << c.name;
    // Without a link rule no link is written at all.
    EXPECT_EQ(htmlOf(R"j([{"insert":"t","attributes":{"link":"https://a.example"}},{"insert":"\n"}])j"_oj),
              QStringLiteral("<p>t</p>"));
}

TEST(DeltaHtmlWriter, WritesImagesVideosAndCustomEmbeds) {
    DeltaHtmlOptions options;
    // The declarations of the list are joined with a semicolon and a blank into one style
    // attribute. An empty list, as for the video op, leaves the tag without that attribute.
    options.opStyles = [](const Op& op) {
        return op.embed().contains("image") ? QStringList{"max-width: 100%", "height: auto"} : QStringList{};
    };
    // The second value says whether the markup is a block. The table returns true and, being alone
    // on its line, replaces the paragraph; the math embed returns false and stays inside one.
    options.customEmbedHtml = [](const Op& op) {
        if (op.embed().contains("table")) return EmbedHtml{QStringLiteral("<table></table>"), true};
        return EmbedHtml{QStringLiteral("<span>[嵌入]</span>"), false};
    };
    struct Case {
        const char* name;
        Json ops;
        const char* html;
    };
    // No link hook is set here, yet the https video address still becomes a link, so embed
    // addresses do not depend on that hook. Images are written for an https address, a data:image
    // value and a path with one leading slash. A source that starts with two slashes names another
    // host, and it gives the placeholder just as the javascript one does.
    const std::vector<Case> cases = {
        {"an image with the styles of the hook",
         R"j([{"insert":{"image":"https://x.example/a.png?s='1'&t"}},{"insert":"\n"}])j"_oj,
         "<p><img src=\"https:&#47;&#47;x.example&#47;a.png?s=&#39;1&#39;&amp;t\" style=\"max-width: 100%; height: auto\"></p>"},
        {"data images and paths are written",
         R"j([{"insert":{"image":"data:image/png;base64,iVBO"}},{"insert":{"image":"/api/media/k"}},{"insert":"\n"}])j"_oj,
         "<p><img src=\"data:image&#47;png;base64,iVBO\" style=\"max-width: 100%; height: auto\">"
         "<img src=\"&#47;api&#47;media&#47;k\" style=\"max-width: 100%; height: auto\"></p>"},
        {"an image with an unsafe source is its placeholder text",
         R"j([{"insert":{"image":"javascript:alert(1)"}},{"insert":{"image":"//evil.example/x"}},{"insert":"\n"}])j"_oj,
         "<p>[图片][图片]</p>"},
        {"a video links to its web address, else stays text",
         R"j([{"insert":{"video":"https://v.example/m.mp4"}},{"insert":{"video":"cos://c/k"}},{"insert":"\n"}])j"_oj,
         "<p><a href=\"https:&#47;&#47;v.example&#47;m.mp4\">[视频]</a>[视频]</p>"},
        {"a block embed alone on its line stands without a paragraph",
         R"j([{"insert":"a\n"},{"insert":{"table":"{}"}},{"insert":"\n"},{"insert":{"math":"x"}},{"insert":"\n"}])j"_oj,
         "<p>a</p><table></table><p><span>[嵌入]</span></p>"},
    };
    // The expected strings hold Chinese placeholders as UTF-8 bytes, so they need fromUtf8 to
    // compare equal.
    for (const auto& c : cases) EXPECT_EQ(htmlOf(c.ops, options), QString::fromUtf8(c.html)) << c.name;
}

TEST(ClipboardValues, EscapesHtmlAndRecognisesMediaTypes) {
    // The result holds &lt; and not &amp;lt;, so the ampersand of a fresh escape must not be
    // escaped a second time.
    EXPECT_EQ(platform::richtext::escapeHtml(QStringLiteral("&<>\"'/x")),
              QStringLiteral("&amp;&lt;&gt;&quot;&#39;&#47;x"));
    struct Case {
        // Heads with zero bytes are given an explicit size, because a QByteArray made from a plain
        // char pointer ends at the first zero.
        QByteArray head;
        std::optional<QString> type;
    };
    // RIFF alone decides nothing: the four bytes from offset 8 tell WEBP and AVI apart, and WAVE
    // gives no type. An ftyp box is read the same way, with qt and heic brands having their own
    // types and isom giving video/mp4. The literals are split before ftyp because f is a hex digit
    // and would otherwise be read as part of the \x escape.
    const std::vector<Case> cases = {
        {QByteArray::fromHex("89504e470d0a1a0a0000000d"), "image/png"},
        {QByteArray::fromHex("ffd8ffe0"), "image/jpeg"},
        {"GIF89a..", "image/gif"},
        {"GIF87a", "image/gif"},
        {QByteArray("RIFF\x10\0\0\0WEBPVP8 ", 16), "image/webp"},
        {QByteArray("RIFF\x10\0\0\0WAVE", 12), std::nullopt},
        {"BM\x36\x10", "image/bmp"},
        {QByteArray("II*\0", 4), "image/tiff"},
        {QByteArray("MM\0*", 4), "image/tiff"},
        {QByteArray("\0\0\1\0\1\0", 6), "image/x-icon"},
        {"\x89PNG", std::nullopt},
        {"", std::nullopt},
        {"<svg", std::nullopt},
        {QByteArray("\0\0\0\x20" "ftypisom", 12), "video/mp4"},
        {QByteArray("\0\0\0\x14" "ftypqt  ", 12), "video/quicktime"},
        {QByteArray("\0\0\0\x18" "ftypheic", 12), "image/heic"},
        {QByteArray("\x1a\x45\xdf\xa3\x9f", 5), "video/webm"},
        {QByteArray("RIFF\x10\0\0\0AVI LIST", 16), "video/x-msvideo"},
        // The brand lies past the twelfth byte only for a malformed file.
        {QByteArray("\0\0\0\x20" "ftyp", 8), "video/mp4"},
    };
    // The head is printed in hex, since raw signature bytes would be unreadable in the test
    // output.
    for (const auto& c : cases) EXPECT_EQ(platform::richtext::mediaTypeOfBytes(c.head), c.type) << c.head.toHex().data();
    // Twelve bytes are read at most: a signature beyond them is not seen.
    EXPECT_EQ(platform::richtext::mediaTypeOfBytes(QByteArray(12, 'x') + "\x89PNG\r\n\x1a\n"), std::nullopt);
    // The bytes match no signature here, so the type comes from the file name, whose extension is
    // matched without regard to case.
    EXPECT_EQ(platform::richtext::mediaTypeOf(QStringLiteral("clip.MOV"), "plain text"), QStringLiteral("video/quicktime"));
    // When bytes and name disagree the bytes win: a JPEG head under a .mov name is an image.
    EXPECT_EQ(platform::richtext::mediaTypeOf(QStringLiteral("clip.mov"), QByteArray::fromHex("ffd8ffe0")),
              QStringLiteral("image/jpeg"));
    // A name that ends in its dot has an empty extension, which gives no type.
    EXPECT_EQ(platform::richtext::mediaTypeOfFileName(QStringLiteral("notes.")), std::nullopt);
    EXPECT_EQ(platform::richtext::mediaTypeOfFileName(QStringLiteral("archive.tar.gz")), std::nullopt);
}

}  // namespace
