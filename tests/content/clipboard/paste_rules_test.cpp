/*
 * Checks the paste rules as separate functions: which embeds a policy lets through, how
 * placeholders turn into formulas, which links and image sources survive, and when the app's own
 * copied delta may be used. Most tests run a table of inputs through one function and print the
 * input or a case name on failure. The rules meet in handleDeltaPaste, whose test covers links,
 * images, placeholders and policy together. Tests that compare exact formula ids hold a
 * FixedTemplateIds while they run. Only the selection and activity tests need a controller.
 */
#include "content/clipboard/embed_builder_texts.h"
#include "content/clipboard/paste_activity.h"
#include "content/clipboard/paste_decisions.h"
#include "content/clipboard/paste_embed_policy.h"
#include "content/clipboard/paste_hooks.h"
#include "content/clipboard/pasted_delta.h"
#include "content/clipboard/pasted_images.h"
#include "content/format/math_embed_data.h"
#include "format/fixed_template_ids.h"
#include "clipboard_test_fixtures.h"
#include "platform/richtext/html_document.h"
#include "platform/richtext/rich_text_controller.h"
#include "support/qt_printers.h"

#include <gtest/gtest.h>

namespace {

using namespace content::clipboard;
using platform::json::Json;
using platform::richtext::Delta;
using platform::richtext::HtmlDocument;
using platform::richtext::RichTextController;
using platform::richtext::Selection;
using testing_clipboard::customEmbed;
using testing_clipboard::jsonText;

// Allows a single embed kind. It is the opposite of a default-constructed PasteEmbedPolicy{},
// which lets embeds of any kind through.
const PasteEmbedPolicy kMathOnly{QSet<QString>{QStringLiteral("math")}};

// Builds the custom form of a formula, not the short {"math": ...} form. The fixed id "old" makes
// a replaced id easy to see, and lets two calls with the same LaTeX compare equal.
Json formula(const QString& latex, const std::optional<Json>& visual = std::nullopt, const QString& id = "old") {
    return content::format::buildMathCustomEmbedValue(latex, std::nullopt, visual, id);
}

std::optional<content::format::MathEmbedData> formulaOf(const Json& embed) {
    return content::format::mathEmbedDataOfEmbedValue(embed);
}

TEST(PasteRules, TellsTheEmbedKindOfAnInsert) {
    struct Case {
        Json insert;
        std::optional<QString> kind;
    };
    // Plain text has no kind, while a number, an empty object or one holding only "attributes" is
    // "unknown". "image" wins although "video" is written first. A custom embed is named by the
    // key inside its value, so {"nodes": "x"} gives "nodes"; if that value cannot be read as JSON,
    // the kind stays "custom".
    const std::vector<Case> cases = {
        {Json("text"), std::nullopt},
        {Json(7), "unknown"},
        {Json{{"video", "v"}, {"image", "i"}}, "image"},
        {Json{{"math", "x"}}, "math"},
        {customEmbed("table", "{}"), "table"},
        {Json{{"custom", Json{{"nodes", "x"}}}}, "nodes"},
        {Json{{"custom", "not json"}}, "custom"},
        {Json{{"attributes", 1}, {"solution_flow", "x"}}, "solution_flow"},
        {Json{{"attributes", 1}}, "unknown"},
        {Json::object(), "unknown"},
    };
    for (const auto& c : cases) EXPECT_EQ(embedKindOfInsert(c.insert), c.kind) << c.insert.dump();
}

TEST(PasteRules, AFormulaOnlyPolicyKeepsFormulasAndText) {
    const Delta delta = Delta()
                            .insert("a")
                            .insertEmbed(formula("x"))
                            .insertEmbed(Json{{"image", "https://x/a.png"}})
                            .insertEmbed(customEmbed("table", "{}"))
                            .insertEmbed(customEmbed("proposition", "{}"))
                            .insertEmbed(customEmbed("author_todo", "{}"))
                            .insertEmbed(Json{{"math", "y"}})
                            .insertEmbed(Json(1))
                            .insert("b");
    const Delta filtered = filterEmbedsByPolicy(delta, kMathOnly);
    ASSERT_EQ(filtered.ops().size(), 4u);
    EXPECT_EQ(filtered.ops()[0].text(), QStringLiteral("a"));
    EXPECT_EQ(filtered.ops()[1].embed(), formula("x"));
    EXPECT_EQ(filtered.ops()[2].embed(), (Json{{"math", "y"}}));
    EXPECT_EQ(filtered.ops()[3].text(), QStringLiteral("b"));
    // Without a restriction the delta comes back unchanged, including the embed of unknown kind.
    EXPECT_EQ(filterEmbedsByPolicy(delta, PasteEmbedPolicy{}), delta);
    // "unknown" stays only when allowed.
    const PasteEmbedPolicy unknownToo{QSet<QString>{"math", "unknown"}};
    EXPECT_EQ(filterEmbedsByPolicy(Delta().insertEmbed(Json(1)), unknownToo).ops().size(), 1u);
}

TEST(PasteRules, TurnsMathPlaceholdersIntoFormulasWithNewIds) {
    // Replaces the id source for the length of the test, so that the first formula gets "1000_0"
    // and the next "1001_1".
    const testing_content::FixedTemplateIds ids;
    // One text op becomes three: the text before the placeholder, the formula, and the text after
    // it. The image makes no fourth op because the policy is applied in the same call. The LaTeX
    // is percent-encoded inside the placeholder, so x%5E2 is read as x^2.
    const Delta converted = convertMathPlaceholders(
        Delta().insert("a[[math:x%5E2]]b", Json{{"bold", true}}).insertEmbed(Json{{"image", "i"}}), kMathOnly);
    ASSERT_EQ(converted.ops().size(), 3u);
    EXPECT_EQ(converted.ops()[0].text(), QStringLiteral("a"));
    EXPECT_EQ(converted.ops()[0].attributes(), (Json{{"bold", true}}));
    const auto math = formulaOf(converted.ops()[1].embed());
    ASSERT_TRUE(math);
    EXPECT_EQ(math->latex, QStringLiteral("x^2"));
    EXPECT_EQ(math->templateId, QStringLiteral("1000_0"));
    // Bold belongs to the text around the placeholder and must not be carried over to the embed.
    EXPECT_FALSE(converted.ops()[1].hasAttributes());
    EXPECT_EQ(converted.ops()[2].text(), QStringLiteral("b"));
    // A placeholder that does not decode is taken raw.
    EXPECT_EQ(formulaOf(convertMathPlaceholders(Delta().insert("[[math:%zz]]"), {}).ops()[0].embed())->latex,
              QStringLiteral("%zz"));
}

TEST(PasteRules, PreparesTheCopiedDeltaWithFreshFormulaIds) {
    const testing_content::FixedTemplateIds ids;
    // The three visuals differ in the type of the element holding the id. Template and grid
    // elements must get the formula's new id, while a text element keeps the one it has.
    const Json templateVisual = Json::parse(R"({"elements":[{"type":"template","id":"old","name":"frac"},{"type":"text"}]})");
    const Json gridVisual = Json::parse(R"({"elements":[{"type":"grid","id":"old"}]})");
    const Json textVisual = Json::parse(R"({"elements":[{"type":"text","id":"old"}]})");
    const Delta copied = Delta()
                             .insertEmbed(formula("a", templateVisual), Json{{"bold", true}})
                             .insertEmbed(formula("b", gridVisual))
                             .insertEmbed(formula("c", textVisual))
                             .insertEmbed(Json{{"math", "d"}})
                             .insertEmbed(customEmbed("table", "{}"));
    // The copied delta is compared with this afterwards: preparing a paste must not write into its
    // input, because the same copy can be pasted again, as happens further down.
    const Delta before = copied;
    const Delta prepared = prepareInternalDeltaForPaste(copied);
    EXPECT_EQ(copied, before);
    ASSERT_EQ(prepared.ops().size(), 5u);
    const auto a = formulaOf(prepared.ops()[0].embed());
    EXPECT_EQ(a->templateId, QStringLiteral("1000_0"));
    // The element inside the visual must carry the same id as the formula around it, so both read
    // "1000_0".
    EXPECT_EQ((*a->visual)["elements"][0]["id"], "1000_0");
    // The second element had no id and must not gain one.
    EXPECT_EQ((*a->visual)["elements"][1], templateVisual["elements"][1]);
    EXPECT_EQ(prepared.ops()[0].attributes(), (Json{{"bold", true}}));
    // The second formula draws the next id, which shows that ids are not shared between formulas
    // of one paste.
    EXPECT_EQ((*formulaOf(prepared.ops()[1].embed())->visual)["elements"][0]["id"], "1001_1");
    EXPECT_EQ((*formulaOf(prepared.ops()[2].embed())->visual)["elements"][0]["id"], "old");
    // A direct formula is written as a custom one.
    EXPECT_TRUE(prepared.ops()[3].embed().contains("custom"));
    EXPECT_EQ(formulaOf(prepared.ops()[3].embed())->latex, QStringLiteral("d"));
    EXPECT_EQ(prepared.ops()[4].embed(), customEmbed("table", "{}"));
    // Each paste draws new ids; a Delta without formulas is the very one.
    EXPECT_NE(formulaOf(prepareInternalDeltaForPaste(copied).ops()[0].embed())->templateId, a->templateId);
    const Delta plain = Delta().insert("x").insertEmbed(Json{{"image", "i"}});
    EXPECT_EQ(prepareInternalDeltaForPaste(plain), plain);
}

TEST(PasteRules, KeepsOnlyImageSourcesThatMayBePasted) {
    const QString pixel = QStringLiteral("data:image/gif;base64,R0lGODlhAQABAAAAACw=");
    struct Case {
        QString source;
        QStringList kept;
    };
    const std::vector<Case> cases = {
        {"https://cdn.example.com/a.png", {"https://cdn.example.com/a.png"}},
        {"HTTP://cdn.example.com/a.png", {"HTTP://cdn.example.com/a.png"}},
        // Judged trimmed, so kept trimmed (<img src=" https://…">).
        {" https://cdn.example.com/a.png\n", {"https://cdn.example.com/a.png"}},
        {" " + pixel, {pixel}},
        {"httpfoo://cdn.example.com/a.png", {}},
        {"http:x", {}},
        {"http:///no-host", {}},
        {"https://", {}},
        {"blob:https://x/1", {}},
        {"cid:image001.png", {}},
        {"file:///C:/a.png", {}},
        {"javascript:alert(1)", {}},
        {"/relative/a.png", {}},
        {pixel, {pixel}},
        // Written again from its bytes, the media type from the bytes.
        {"DATA:image/png;base64,R0lGODlhAQABAAAAACw=", {pixel}},
        {"data:,", {}},
        {"data:image/png;base64,%%%", {}},
    };
    // Sources are passed one at a time, so an empty result means that this very source was
    // refused.
    for (const auto& c : cases) EXPECT_EQ(collectPastableImageSources({c.source}), c.kept) << c.source.toStdString();
}

TEST(PasteRules, DecodesDataUrisAndEncodesImageBytes) {
    struct Case {
        QString uri;
        std::optional<QByteArray> bytes;
        QString mimeType;
    };
    // The scheme, media type and base64 marker are matched without regard to case, the type is
    // returned in lower case, and white space in the payload is skipped. Without the marker the
    // payload is percent-decoded, so a%20b gives "a b". A missing type becomes text/plain, and
    // parameters such as charset are left out. An empty base64 payload, a lone base64 character or
    // a missing comma gives no result.
    const std::vector<Case> cases = {
        {"data:image/png;base64,QUJD", "ABC", "image/png"},
        {"Data:Image/PNG;BASE64, QU JD\n", "ABC", "image/png"},
        {"data:,a%20b", "a b", "text/plain"},
        {"data:text/plain;charset=utf-8,x", "x", "text/plain"},
        {"data:image/png;base64,", std::nullopt, ""},
        {"data:image/png;base64,Q", std::nullopt, ""},
        {"data:image/png", std::nullopt, ""},
        {"https://x/a.png", std::nullopt, ""},
    };
    for (const auto& c : cases) {
        const auto payload = decodeDataUri(c.uri);
        // Both sides are optionals, so a refused URI is compared as well; the empty type in those
        // rows is not looked at.
        EXPECT_EQ(payload ? std::optional<QByteArray>(payload->bytes) : std::nullopt, c.bytes) << c.uri.toStdString();
        if (payload) EXPECT_EQ(payload->mimeType, c.mimeType) << c.uri.toStdString();
    }
    const QByteArray png = QByteArray::fromHex("89504e470d0a1a0a0000000d");
    // Recognised bytes outweigh the type the caller names: PNG bytes handed over as image/jpeg are
    // still written as image/png.
    EXPECT_EQ(pasteImageBytesAsDataUri(png, QStringLiteral("image/jpeg")),
              QStringLiteral("data:image/png;base64,") + QString::fromLatin1(png.toBase64()));
    // When the bytes are not recognised, the caller's type is used, and image/png if there is
    // none. Empty bytes give no URI.
    EXPECT_EQ(pasteImageBytesAsDataUri("??", QStringLiteral("image/jpeg")), QStringLiteral("data:image/jpeg;base64,Pz8="));
    EXPECT_EQ(pasteImageBytesAsDataUri("??"), QStringLiteral("data:image/png;base64,Pz8="));
    EXPECT_EQ(pasteImageBytesAsDataUri(QByteArray()), std::nullopt);
}

TEST(PasteRules, ReadsImageSourcesAndMarkupFromTheParsedHtml) {
    struct Source {
        QString raw;
        std::optional<QString> cleaned;
    };
    // White space, a url(...) wrapper and quotes are peeled off in turn, with white space inside
    // the quotes trimmed too, while the space within "c d.png" stays. A source with nothing left,
    // such as a lone quote, counts as none.
    const std::vector<Source> sources = {
        {" url('a.png') ", "a.png"}, {"\"b.png\"", "b.png"}, {"'", std::nullopt},
        {" ", std::nullopt},         {"url( \" c d.png \" )", "c d.png"},
    };
    for (const auto& s : sources) EXPECT_EQ(cleanImageSource(s.raw), s.cleaned) << s.raw.toStdString();

    // The first and third usable tags both come to a.png after cleaning, and the list holds it
    // once. The commented-out image and the data-src attribute add nothing, because sources are
    // read from the parsed tree and not searched for in the text.
    const auto document = HtmlDocument::parse(QStringLiteral(
        "<img src=\"url('a.png')\"><!-- <img src=\"b.png\"> --><img data-src=\"c.png\"><img src=a.png><img src=\"d e.png\">"));
    EXPECT_EQ(htmlImageSources(&document), (QStringList{"a.png", "d e.png"}));
    EXPECT_TRUE(htmlImageSources(nullptr).isEmpty());

    struct Markup {
        const char* name;
        std::optional<QString> html;
        bool markup;
    };
    // The html, head, meta and body frame and any comments do not count as markup, since a copy of
    // plain text carries them too; a single paragraph does. HTML too large to be read counts as
    // markup, so its text is not taken for a plain marker paste.
    const std::vector<Markup> cases = {
        {"no HTML", std::nullopt, false},
        {"a copy's frame around text",
         QStringLiteral("<html><head><meta charset=\"utf-8\"></head><body><!--lor_van-quill-proof-v1:x--><!--lor_van-quill-"
                        "internal-->[[math:x]]</body></html>"),
         false},
        {"a paragraph", QStringLiteral("<p>[[math:x]]</p>"), true},
        {"an element only inside a comment", QStringLiteral("<!-- <p> -->[[math:x]]"), false},
        {"unreadable HTML", QString(9 * 1024 * 1024, QLatin1Char('x')), true},
    };
    for (const auto& c : cases) {
        const auto parsed = c.html ? std::optional<HtmlDocument>(HtmlDocument::parse(*c.html)) : std::nullopt;
        // A null pointer is how these functions are told that the clipboard had no HTML. The
        // pointer looks into parsed, which therefore has to live until the checks are done.
        const HtmlDocument* pointer = parsed ? &*parsed : nullptr;
        EXPECT_EQ(htmlHasMarkup(pointer), c.markup) << c.name;
        // With a filled marker in the text, the answer depends only on whether there is markup.
        // The next check uses an empty marker, [[math:]], which does not count in any of the
        // cases.
        EXPECT_EQ(isPlainMathMarkerPaste(pointer, QStringLiteral("a [[math:x]] b")), !c.markup) << c.name;
        EXPECT_FALSE(isPlainMathMarkerPaste(pointer, QStringLiteral("a [[math:]] b"))) << c.name;
    }
}

TEST(PasteRules, LetsTheCopiedDeltaBePastedOnlyForItsOwnText) {
    struct Case {
        const char* name;
        bool loose;
        QString copied;
        std::optional<QString> clipboard;
        bool accepted;
        bool matches;
    };
    // Line breaks are normalised and a final one is ignored, so "a\r\nb\n" matches "a\nb". Equal
    // text is still refused if it was not accepted, and an empty copy does not match even an empty
    // clipboard. In loose mode the object replacement character U+FFFC may stand where the copied
    // text has a formula placeholder.
    const std::vector<Case> cases = {
        {"equal after normalising", false, "a\nb", QStringLiteral("a\r\nb\n"), true, true},
        {"not accepted", false, "a", QStringLiteral("a"), false, false},
        {"no clipboard text", false, "a", std::nullopt, true, false},
        {"nothing copied", false, "", QStringLiteral(""), true, false},
        {"placeholders only loosely", false, "x[[math:a]]", QStringLiteral("x\uFFFC"), true, false},
        {"placeholders loosely", true, "x[[math:a]]", QStringLiteral("x\uFFFC"), true, true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(copiedTextMatchesClipboard(c.loose, c.copied, c.clipboard, c.accepted), c.matches) << c.name;
}

TEST(PasteRules, DeltasFromOutsideKeepOnlySafeLinksAndPastableImages) {
    // A refused link loses only its link attribute, while the text and other formatting stay: "f"
    // remains italic. "d", "h" and "s" end up without attributes next to each other and merge into
    // "dhs"; "j" cannot join them because the italic "f" lies between.
    const Delta fromHtml = Delta()
                               .insert("w", Json{{"link", "https://a.example"}, {"bold", true}})
                               .insert("m", Json{{"link", "mailto:a@b.example"}})
                               .insert("j", Json{{"link", "javascript:alert(1)"}})
                               .insert("f", Json{{"link", "file:///etc/passwd"}, {"italic", true}})
                               .insert("d", Json{{"link", "data:text/html,<script>"}})
                               .insert("h", Json{{"link", "http:/nohost"}})
                               .insert("s", Json{{"link", "https://"}})
                               .insertEmbed(Json{{"image", "file:///C:/a.png"}})
                               .insertEmbed(Json{{"image", "https://x.example/a.png"}})
                               .insertEmbed(Json{{"image", "httpfoo:x"}})
                               .insert("[[math:y]]");
    const testing_content::FixedTemplateIds ids;
    const auto pasted = handleDeltaPaste(PasteEmbedPolicy{}, fromHtml, true);
    ASSERT_TRUE(pasted);
    // The custom value is JSON text that itself holds JSON text, hence the layers of escaping. It
    // is compared as a string, so the order latex, fontSize, visual, templateId is part of the
    // expectation.
    EXPECT_EQ(pasted->toJson(), Json::parse(R"j([
        {"insert":"w","attributes":{"link":"https://a.example","bold":true}},
        {"insert":"m","attributes":{"link":"mailto:a@b.example"}},
        {"insert":"j"},{"insert":"f","attributes":{"italic":true}},{"insert":"dhs"},
        {"insert":{"image":"https://x.example/a.png"}},
        {"insert":{"custom":"{\"math\":\"{\\\"latex\\\":\\\"y\\\",\\\"fontSize\\\":null,\\\"visual\\\":null,\\\"templateId\\\":\\\"1000_0\\\"}\"}"}}])j"));
    EXPECT_EQ(handleDeltaPaste(PasteEmbedPolicy{}, fromHtml, false), std::nullopt);
    // Under the formula policy both images go, while the placeholder at the end may stay as a
    // formula.
    const auto mathOnly = handleDeltaPaste(kMathOnly, fromHtml, true);
    for (const auto& op : mathOnly->ops())
        if (op.isEmbed()) EXPECT_EQ(embedKindOfInsert(op), QStringLiteral("math"));
    // CRLF becomes a single line feed, the zero-width space is removed and the percent escape is
    // written in upper case.
    EXPECT_EQ(handlePlainTextPaste(QStringLiteral("a\r\n%2f\u200B")), QStringLiteral("a\n%2F"));
}

TEST(PasteRules, InsertsAtTheSelectionWithTheCaretAfter) {
    // The document has 20 characters and a final line break, 21 in length. The selection covers
    // the five characters from 10 to 15.
    auto controller = RichTextController::create(Delta().insert("0123456789abcdefghij"), {10, 15});
    EXPECT_TRUE(pasteImagesAtSelection(*controller, {"a", "b", "c"}, PasteEmbedPolicy{}));
    // Three images take up two positions each, so the caret lands at 10 + 6 = 16 and the length
    // becomes 21 - 5 + 6 = 22.
    EXPECT_EQ(controller->selection(), Selection::collapsed(16));
    EXPECT_EQ(controller->length(), 21 - 5 + 6);
    // A paste that inserts nothing reports false, whether the policy forbids images or the list is
    // empty, so the caller can tell it was not handled.
    EXPECT_FALSE(pasteImagesAtSelection(*controller, {"a"}, kMathOnly));
    EXPECT_FALSE(pasteImagesAtSelection(*controller, {}, PasteEmbedPolicy{}));

    EXPECT_FALSE(insertDeltaAtSelection(*controller, Delta()));
    // A delta that only retains has nothing to insert and is refused like an empty one.
    EXPECT_FALSE(insertDeltaAtSelection(*controller, Delta().retain(3)));
    // A selection reaching the final line break never replaces it.
    controller->updateSelection({18, 99});
    // The length is 22, so the last line break sits at 21 and the range is cut to 18..21. Three
    // characters give way to "xy" and the caret moves to 18 + 2 = 20.
    EXPECT_TRUE(insertDeltaAtSelection(*controller, Delta().insert("xy")));
    EXPECT_EQ(controller->document().ops().back().text().right(3), QStringLiteral("xy\n"));
    EXPECT_EQ(controller->selection(), Selection::collapsed(20));
    // A default-constructed selection marks no place in the text, so the insert is refused and not
    // put at some default position.
    controller->updateSelection(Selection{});
    EXPECT_FALSE(insertDeltaAtSelection(*controller, Delta().insert("z")));
}

TEST(PasteRules, CountsPasteActivityPerController) {
    auto first = RichTextController::create();
    auto second = RichTextController::create();
    // The id belongs to the controller and must be the same on a second request, because begin and
    // end find their count through it.
    const qint64 a = clipboardDebugControllerId(*first);
    const qint64 b = clipboardDebugControllerId(*second);
    EXPECT_NE(a, b);
    EXPECT_EQ(clipboardDebugControllerId(*first), a);
    EXPECT_EQ(beginPasteActivity(a), 1);
    EXPECT_EQ(beginPasteActivity(a), 2);
    EXPECT_EQ(beginPasteActivity(b), 1);
    EXPECT_EQ(controllersWithPasteActivity(), 2);
    EXPECT_EQ(endPasteActivity(a), 1);
    EXPECT_EQ(endPasteActivity(a), 0);
    // One end too many stays at 0 and does not go negative, which would swallow the next begin.
    EXPECT_EQ(endPasteActivity(a), 0);
    EXPECT_EQ(endPasteActivity(b), 0);
    // A controller is counted only while it has an open activity. This total spans controllers, so
    // a test that left one open could disturb later counts in the same process.
    EXPECT_EQ(controllersWithPasteActivity(), 0);
}

TEST(PasteRules, CopiesEmbedsAsTheirBuildersText) {
    struct Case {
        Json embed;
        QString text;
    };
    const std::vector<Case> cases = {
        {customEmbed("author_todo", jsonText(Json{{"content", "查单位"}})), "[TODO: 查单位]"},
        {customEmbed("author_todo", "{}"), "[TODO: ]"},
        {customEmbed("author_todo", "not json"), "[TODO]"},
        {customEmbed("author_todo", jsonText(Json{{"content", 3}})), "[TODO]"},
        {customEmbed("nodes", jsonText(Json{{"title", "  受力  "}})), "[受力]"},
        {customEmbed("nodes", jsonText(Json{{"title", " "}})), "[节点]"},
        {customEmbed("nodes", "[]"), "[节点]"},
        {customEmbed("table", jsonText(Json{{"id", "t"}, {"caption", "表"}, {"rows", Json::parse(R"([{"cells":[{"runs":[]}]}])")}})),
         "[表格: 表]"},
        {formula("x]"), "[[math:x%5D]]"},
        {Json{{"image", "i"}}, "[图片]"},
        {customEmbed("proposition", "{}"), "\uFFFC"},
    };
    for (const auto& c : cases) EXPECT_EQ(embedBuilderPlainText(c.embed), c.text) << c.embed.dump();
}

}  // namespace
