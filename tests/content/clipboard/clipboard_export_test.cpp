/*
 * Checks how editor content becomes clipboard HTML and plain text. Tables of cases call the embed
 * writers directly for custom embeds and tables, and pass some of the same embeds through the
 * plain-text export, so the two forms can be compared. Media cases run a delta through
 * exportOpsOfDelta with stub resolvers, whose answer decides whether an image or video keeps its
 * value, gets a new URL or shrinks to placeholder text. The last test exports a whole fixture
 * document and compares it with stored results. The managed host suffix outlives a single call, so
 * the test that sets it also clears it.
 */
#include "content/clipboard/clipboard_export.h"

#include "content/clipboard/embed_export.h"
#include "content/format/stored_json.h"
#include "clipboard_test_fixtures.h"
#include "support/qt_printers.h"

#include <gtest/gtest.h>

namespace {

using namespace content::clipboard;
using platform::json::Json;
using platform::richtext::Delta;
using platform::richtext::Op;
using testing_clipboard::customEmbed;
using testing_clipboard::jsonText;

// A custom embed is encoded twice: the payload map is turned into a JSON string, and that string
// becomes the value under "custom". Passing the map itself would build a different shape from the
// one the cases below describe.
Op customOp(const Json& payload) { return Op::insertEmbed(Json{{"custom", jsonText(payload)}}); }

// Covers the text and the HTML of one payload side by side, because they differ in escaping: a
// title "<a&b>" stays raw in text but becomes "&lt;a&amp;b&gt;" in HTML.
TEST(ClipboardExport, WritesEachCustomEmbedAsItsPlaceholder) {
    struct Case {
        const char* name;
        Json payload;  // the custom payload map
        QString text;
        QString html;
    };
    // Most inner values are JSON strings themselves, hence the nested jsonText. In the first
    // formula "}" and "]" become %7D and %5D, so the only "]]" left in the placeholder is the one
    // that closes it.
    const std::vector<Case> cases = {
        {"a formula, its closing bracket encoded", Json{{"math", "x^{2}]"}}, "[[math:x%5E%7B2%7D%5D]]",
         "<span class=\"math-embed\">[[math:x%5E%7B2%7D%5D]]</span>"},
        {"a structured formula", Json{{"math", jsonText(Json{{"latex", "a b"}, {"fontSize", 20.0}})}}, "[[math:a%20b]]",
         "<span class=\"math-embed\">[[math:a%20b]]</span>"},
        {"a formula without LaTeX", Json{{"math", ""}}, "[嵌入]", "<span>[嵌入]</span>"},
        {"a node reference, escaped in HTML only", Json{{"nodes", jsonText(Json{{"id", "n"}, {"title", "<a&b>"}})}},
         "[<a&b>]", "<span data-embed=\"nodes\">[&lt;a&amp;b&gt;]</span>"},
        {"a node reference without title", Json{{"nodes", jsonText(Json{{"id", "n"}})}}, "[节点]",
         "<span data-embed=\"nodes\">[节点]</span>"},
        {"a to-do", Json{{"author_todo", jsonText(Json{{"id", "t"}, {"content", "'x'/y"}})}}, "[TODO: 'x'/y]",
         "<span data-embed=\"author_todo\">[TODO: &#39;x&#39;&#47;y]</span>"},
        {"a pending image", Json{{"8d9e0f1a-6666-4b7c-9d8e-0f1a2b3c4d5e", jsonText(Json{{"type", "image"}})}}, "[图片]",
         "<span>[图片]</span>"},
        {"a pending video", Json{{"8d9e0f1a-6666-4b7c-9d8e-0f1a2b3c4d5f", jsonText(Json{{"type", "video"}})}}, "[视频]",
         "<span>[视频]</span>"},
        {"a clue", Json{{"proposition", jsonText(Json{{"id", "p"}})}}, "[嵌入]", "<span>[嵌入]</span>"},
        {"only the first entry counts", Json{{"nodes", jsonText(Json{{"title", "A"}})}, {"math", "x"}}, "[A]",
         "<span data-embed=\"nodes\">[A]</span>"},
    };
    // Three entry points take the same payload at different depths: the bare JSON string, an op
    // around it, and a delta around that. The first and third must give the same text.
    for (const auto& c : cases) {
        EXPECT_EQ(embedPlaceholderText(jsonText(c.payload), false), c.text) << c.name;
        EXPECT_EQ(customEmbedHtml(customOp(c.payload), false), c.html) << c.name;
        EXPECT_EQ(plainTextOfDeltaSelection(Delta().insertEmbed(Json{{"custom", jsonText(c.payload)}}), false), c.text)
            << c.name;
    }
    // Omitted to-dos leave nothing in either form.
    const Json todo{{"author_todo", jsonText(Json{{"content", "secret"}})}};
    // The second argument omits to-dos. QString() compares equal to an empty string, so these
    // lines ask for no output but do not tell null from empty.
    EXPECT_EQ(embedPlaceholderText(jsonText(todo), true), QString());
    EXPECT_EQ(customEmbedHtml(customOp(todo), true), QString());
    // A direct-form formula is no custom embed: "[嵌入]" in HTML, nothing in text.
    const Delta direct = Delta().insertEmbed(Json{{"math", "x"}});
    EXPECT_EQ(customEmbedHtml(direct.ops().front(), false), QStringLiteral("<span>[嵌入]</span>"));
    EXPECT_EQ(plainTextOfDeltaSelection(direct, false), QString());
    // Input that is not JSON and a payload map without entries both fall back to the generic
    // placeholder instead of failing.
    EXPECT_EQ(embedPlaceholderText(Json("not json"), false), QStringLiteral("[嵌入]"));
    EXPECT_EQ(customEmbedHtml(Op::insertEmbed(Json{{"custom", "{}"}}), false), QStringLiteral("<span>[嵌入]</span>"));
}

// Table HTML comes from a computed grid when the stored cells form a valid one, and otherwise from
// the stored rows as they are. The same expected string has to come out whichever way the table
// value is encoded.
TEST(ClipboardExport, WritesTablesFromTheirGridOrTheirStoredRows) {
    const auto text = [](const char* value) { return Json{{"type", "text"}, {"text", value}}; };
    struct Case {
        const char* name;
        Json table;
        QString html;
    };
    // The opening tag is the same for each rendered table, so the cases spell out only what
    // follows it.
    const QString open = QStringLiteral("<table data-embed=\"table\" border=\"1\" cellpadding=\"4\">");
    // In the invalid grid the first row spans one column and the second 1 + 3 = 4, so the rows do
    // not line up; the output still keeps colspan 3. Cells without runs are written as &nbsp;
    // rather than left empty.
    const std::vector<Case> cases = {
        // The reader refuses stored rows without cells, so rows without
        // placements come from a rowspan past the last row.
        {"grid rows without placements give no <tr>",
         Json{{"id", "t"}, {"rows", Json::array({Json{{"cells", Json::array({Json{{"runs", Json::array({text("a")})}, {"rowspan", 3}}})}}})}},
         open + "<tr><td rowspan=\"3\">a</td></tr></table>"},
        {"an invalid grid writes its stored rows with their stored spans",
         Json{{"id", "t"}, {"rows", Json::array({Json{{"cells", Json::array({Json{{"runs", Json::array({text("a")})}}})}},
                                                 Json{{"cells", Json::array({Json{{"runs", Json::array()}}, Json{{"runs", Json::array()}, {"colspan", 3}}})}}})}},
         open + "<tr><td>a</td></tr><tr><td>&nbsp;</td><td colspan=\"3\">&nbsp;</td></tr></table>"},
        {"a caption, runs escaped, formulas as text, images by their alt",
         Json{{"id", "t"},
              {"caption", "表 <1>"},
              {"rows", Json::array({Json{{"cells", Json::array({Json{{"runs", Json::array({text("x<y"), Json{{"type", "latexInline"}, {"latex", "a&b"}},
                                                                                             Json{{"type", "latexDisplay"}, {"latex", "\\int"}},
                                                                                             Json{{"type", "image"}, {"source", "https://x/i.png"}},
                                                                                             Json{{"type", "image"}, {"source", "https://x/j.png"}, {"alt", "图\"2"}}})},
                                                                      {"colspan", 2}}})}}})}},
         open + "<caption>表 &lt;1&gt;</caption><tr><td colspan=\"2\">x&lt;ya&amp;b<div>\\int</div>[图片][图&quot;2]</td></tr></table>"},
    };
    // A table value may arrive as a JSON string or as an object, and both have to render alike.
    for (const auto& c : cases) {
        EXPECT_EQ(tableEmbedHtml(jsonText(c.table)), c.html) << c.name;
        EXPECT_EQ(tableEmbedHtml(c.table), c.html) << c.name << " (as an object)";
    }
    // The placeholder stands for a table that cannot be rendered: broken JSON, an empty row list,
    // or a value that is neither a string nor an object.
    const QString placeholder = QStringLiteral("<span data-embed=\"table\">[表格]</span>");
    EXPECT_EQ(tableEmbedHtml(Json("{broken")), placeholder);
    EXPECT_EQ(tableEmbedHtml(jsonText(Json{{"id", "t"}, {"rows", Json::array()}})), placeholder);
    EXPECT_EQ(tableEmbedHtml(Json(7)), placeholder);
    // The export's table text has no caption, unlike the editor's copy text.
    EXPECT_EQ(plainTextOfDeltaSelection(Delta().insertEmbed(Json{{"table", jsonText(Json{{"id", "t"}, {"caption", "c"}, {"rows", Json::array()}})}}), false),
              QStringLiteral("[表格]"));
}

// Each case feeds one bold embed through the export and looks at the single op that results. The
// second half checks the rule that decides which URLs count as managed, since an empty resolver
// answer is treated differently for those.
TEST(ClipboardExport, PassesMediaThroughTheResolvers) {
    // Needed by the video case and the upper-case host below, which count as managed only through
    // this suffix.
    setManagedMediaHostSuffix(QStringLiteral(".myqcloud.com"));
    struct Case {
        const char* name;
        Json embed;
        // Two kinds of missing URL are kept apart: nullopt means the resolver gave no answer and
        // the value stays, while an empty string turns managed media into its placeholder text.
        std::optional<QString> answer;
        Json expected;  // the prepared insert
    };
    const std::vector<Case> cases = {
        {"a URL replaces the value", Json{{"image", "cos://c/k"}}, QStringLiteral("https://signed/k"), Json{{"image", "https://signed/k"}}},
        {"no answer keeps it", Json{{"image", "cos://c/k"}}, std::nullopt, Json{{"image", "cos://c/k"}}},
        {"an empty answer for managed media becomes its text", Json{{"image", "/api/media/k"}}, QString(""), Json("[图片]")},
        {"an empty answer for a foreign URL keeps it", Json{{"image", "https://elsewhere.example/a.png"}}, QString(""),
         Json{{"image", "https://elsewhere.example/a.png"}}},
        {"a video on the storage host", Json{{"video", "https://b.cos.ap.myqcloud.com/v.mp4"}}, QString(""), Json("[视频]")},
        {"a table in direct form reaches the custom form", Json{{"table", "{\"id\":\"t\"}"}}, std::nullopt,
         Json{{"custom", "{\"table\":\"{\\\"id\\\":\\\"t\\\"}\"}"}}},
    };
    for (const auto& c : cases) {
        // Ignores the URL it is asked for and returns the case's answer. It captures by reference,
        // which holds because it is used only within this iteration.
        const MediaUrlResolver resolver = [&](const QString&) { return c.answer; };
        const Delta prepared = exportOpsOfDelta(Delta().insertEmbed(c.embed, Json{{"bold", true}}), resolver, resolver);
        // An ASSERT, because front() below needs at least one op.
        ASSERT_EQ(prepared.ops().size(), 1u) << c.name;
        const Op& op = prepared.ops().front();
        // A text op is wrapped as a JSON string, so one expected field can describe both outcomes:
        // Json("[图片]") for text and an object for an embed.
        EXPECT_EQ(op.isText() ? Json(op.text().toStdString()) : op.embed(), c.expected) << c.name;
        // The formatting has to survive even where the embed was replaced by text.
        EXPECT_EQ(op.attributes(), (Json{{"bold", true}})) << c.name;
    }

    struct Managed {
        const char* value;
        bool managed;
    };
    // The suffix has to end the host, in any letter case, so a host that merely begins with the
    // same name is refused. The /api/media/ path counts with or without a host in front, and a
    // leading space is ignored.
    const std::vector<Managed> managed = {
        {" cos://c/k", true},
        {"/api/media/k", true},
        {"https://server.example/api/media/k?x=1", true},
        {"https://bucket-1.cos.ap-shanghai.MYQCLOUD.com/k", true},
        {"https://myqcloud.com.evil.example/k", false},
        {"https://cdn.example.com/k.png", false},
        {"data:image/png;base64,AA", false},
        {"", false},
    };
    for (const auto& m : managed) EXPECT_EQ(isManagedMediaUrl(QString::fromUtf8(m.value)), m.managed) << m.value;
    // Clearing the suffix keeps it from reaching later tests, and the same host must then stop
    // counting as managed.
    setManagedMediaHostSuffix(QString());
    EXPECT_FALSE(isManagedMediaUrl(QStringLiteral("https://bucket-1.cos.ap-shanghai.myqcloud.com/k")));
}

// The fixture document holds what other users write: formats, links (one of
// them a script), formulas, a merged table, images, a to-do, a node
// reference, a video, a pending upload and a text that tries to close tags.
TEST(ClipboardExport, ExportsTheFixtureDocumentSafely) {
    // One document feeds both exports, so its HTML and text fixtures have to be updated together
    // when the writers change.
    const Delta document = testing_clipboard::fixtureDelta(QStringLiteral("document.json"));
    const QString html = deltaToClipboardHtml(document, false);
    // trimmed() drops the whitespace around the stored HTML. The text comparison below removes
    // just one final character, so further trailing line breaks in that fixture still count.
    EXPECT_EQ(html, testing_clipboard::fixtureText(QStringLiteral("document.export.html")).trimmed());
    // These two checks hold whatever the stored HTML says, so updating that fixture cannot let a
    // script tag or script link through. Escaped text would read "&lt;script" and does not match.
    EXPECT_FALSE(html.contains(QLatin1String("<script")));
    EXPECT_FALSE(html.contains(QLatin1String("javascript:")));
    EXPECT_EQ(plainTextOfDeltaSelection(document, false),
              testing_clipboard::fixtureText(QStringLiteral("document.export.txt")).chopped(1));

    // Joining the HTML and the text lets one search cover both forms.
    const QString withoutTodos = deltaToClipboardHtml(document, true) + plainTextOfDeltaSelection(document, true);
    EXPECT_FALSE(withoutTodos.contains(QLatin1String("TODO")));
    EXPECT_EQ(deltaToClipboardHtml(Delta(), false), QString());
    EXPECT_EQ(plainTextOfDeltaSelection(Delta(), false), QString());
}

}  // namespace
