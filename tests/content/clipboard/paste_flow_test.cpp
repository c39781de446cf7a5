/*
 * Drives whole copies, cuts and pastes through editor controllers and checks the document, the
 * clipboard and the trace record each paste leaves. A test usually builds controllers with
 * editor(), fills the clipboard by a copy or by setting the bridge's contents, runs paste() to its
 * end and then compares the outcome. PasteFlow works on Qt's own clipboard; FakePasteFlow swaps in
 * a memory bridge whose reads and writes can be held back or made to fail. The toolkit's copy
 * buffer and the trace sink are global, so both are reset around each test.
 */
#include "content/clipboard/clipboard_proof.h"
#include "content/clipboard/editor_selection_copy.h"
#include "content/clipboard/paste_activity.h"
#include "content/clipboard/paste_embed_policy.h"
#include "content/clipboard/paste_hooks.h"
#include "content/clipboard/paste_trace.h"
#include "content/editor/app_quill_controller.h"
#include "content/format/math_embed_data.h"
#include "clipboard_test_fixtures.h"
#include "platform/async/virtual_time_test.h"
#include "platform/richtext/clipboard_actions.h"
#include "platform/richtext/memory_clipboard_bridge.h"
#include "platform/richtext/paste_session.h"
#include "platform/richtext/rich_text_controller.h"
#include "support/qt_printers.h"

#include <QBuffer>
#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>

#include <gtest/gtest.h>

namespace {

using namespace content::clipboard;
using async_testing::observe;
using async_testing::pumpEventsUntil;
using platform::json::Json;
using platform::richtext::Delta;
using platform::richtext::MemoryClipboardBridge;
using platform::richtext::Op;
using platform::richtext::RichTextController;
using platform::richtext::Selection;
using testing_clipboard::customEmbed;
using testing_clipboard::jsonText;
using Kind = MemoryClipboardBridge::Kind;

// The embed kinds a restricted field accepts when pasting. Tests that pass no policy use the
// default one, under which tables, images and to-dos arrive as well.
const PasteEmbedPolicy kMathOnly{QSet<QString>{QStringLiteral("math")}};

// A small real PNG, encoded in memory. Tests put these bytes on the clipboard and also build the
// expected data URI from them.
QByteArray screenshotPng() {
    QImage image(4, 3, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// The template ids of the formulas of a document, in order.
QStringList formulaIds(const Delta& delta) {
    // A formula without a template id adds an empty string, so the list has one entry per formula
    // and two lists can be compared index by index.
    QStringList ids;
    for (const auto& op : delta.ops())
        if (op.isEmbed())
            if (const auto math = content::format::mathEmbedDataOfEmbedValue(op.embed())) ids << math->templateId.value_or("");
    return ids;
}

// The document with every formula's ids blanked, to compare content.
Json withoutFormulaIds(const Delta& delta) {
    // Formulas get new ids when pasted, so two documents with the same content differ in their
    // JSON. Each formula is rebuilt from its LaTeX, font size and visual with an empty id; other
    // ops are passed through unchanged.
    Delta out;
    for (const auto& op : delta.ops()) {
        const auto math = op.isEmbed() ? content::format::mathEmbedDataOfEmbedValue(op.embed()) : std::nullopt;
        if (!math) {
            out.push(op);
            continue;
        }
        std::optional<Json> visual = math->visual;
        // The visual carries an id too, in its first element. The checks before the erase leave a
        // visual with no elements as it is, and the change is made to a copy, not to the document
        // passed in.
        if (visual && visual->contains("elements") && !(*visual)["elements"].empty()) (*visual)["elements"][0].erase("id");
        out.insertEmbed(content::format::buildMathCustomEmbedValue(math->latex, math->fontSize, visual, QString()),
                        op.attributes());
    }
    return out.toJson();
}

// The embeds and attribute keys a document holds.
QStringList embedKinds(const Delta& delta) {
    // One entry for each op that embedKindOfInsert gives a kind for, in document order and with
    // repeats. Comparing two lists therefore compares the number and order of the embeds as well;
    // text adds nothing.
    QStringList kinds;
    for (const auto& op : delta.ops())
        if (const auto kind = embedKindOfInsert(op)) kinds << *kind;
    return kinds;
}

// The link targets in document order, one for each op that carries one. Linked text split into two
// ops by another format would be listed twice.
QStringList linksOf(const Delta& delta) {
    QStringList links;
    for (const auto& op : delta.ops())
        if (op.attributes().is_object() && op.attributes().contains("link"))
            links << QString::fromStdString(op.attributes()["link"].get<std::string>());
    return links;
}

// Base for the paste tests: it records the traces and runs the asynchronous calls to their end, so
// that a test body reads as plain steps.
class PasteFlow : public async_testing::VirtualTimeTest {
protected:
    void SetUp() override {
        VirtualTimeTest::SetUp();
        // A copy left in the buffer by an earlier test could otherwise bring its embeds back in a
        // paste here.
        platform::richtext::resetCopyBuffer();
        setPasteTraceSink([this](const PasteTraceRecord& record) { traces.push_back(record); });
    }
    void TearDown() override {
        // The sink holds a pointer to this fixture, so it has to be gone before the fixture is
        // destroyed.
        setPasteTraceSink({});
        platform::richtext::resetCopyBuffer();
        VirtualTimeTest::TearDown();
    }

    // A new controller with its own proof state. A ticket issued to one editor does not vouch for
    // a paste into another, so tests choose between one controller and two on purpose.
    static std::shared_ptr<RichTextController> editor(const Delta& document = {}, Selection selection = Selection::collapsed(0),
                                                      PasteEmbedPolicy policy = {}) {
        return content::editor::createAppQuillController(document, selection, std::move(policy));
    }

    // Runs a paste to its end and gives its result. A paste that ends in an error has no value and
    // gives false, just like one that inserted nothing, so a test that cares looks at the trace.
    // Tests that hold reads back must call the toolkit's paste themselves, because this helper
    // would wait for it.
    bool paste(const std::shared_ptr<RichTextController>& controller) {
        auto outcome = observe(platform::richtext::paste(controller));
        platform::async::drainMicrotasks();
        // A large paste is parsed on a worker and comes back through the
        // event loop.
        if (!outcome->done) pumpEventsUntil([&] { return outcome->done; }, std::chrono::seconds(30));
        // EXPECT rather than ASSERT, since ASSERT can be used only in functions that return void.
        EXPECT_TRUE(outcome->done);
        return outcome->value.value_or(false);
    }

    // Runs our own copy, or a cut, and expects it to finish within the microtasks. With writes
    // held back it could not, which is why the test that holds them calls copyEditorSelection
    // itself.
    void copy(const std::shared_ptr<RichTextController>& controller, bool cut = false, CopyOptions options = {}) {
        auto outcome = observe(copyEditorSelection(controller, cut, std::move(options)));
        platform::async::drainMicrotasks();
        EXPECT_TRUE(outcome->done);
    }

    // The toolkit's copy bypasses copyEditorSelection: the clipboard gets text without HTML, and
    // no ticket is issued.
    void toolkitCopy(const std::shared_ptr<RichTextController>& controller) {
        auto outcome = observe(platform::richtext::copySelection(controller, false));
        platform::async::drainMicrotasks();
        EXPECT_TRUE(outcome->done);
    }

    // The inserted part of a document that was empty before the paste.
    static Delta pasted(const RichTextController& controller) {
        // The last unit is the line break each document ends with. After pasting "plain" the
        // document is "plain\n" with length 6, and the slice takes 0 to 5.
        return controller.document().slice(0, controller.length() - 1);
    }

    // Empty before the first trace, so a comparison fails cleanly instead of reading the back of
    // an empty vector.
    [[nodiscard]] QString lastOutcome() const { return traces.empty() ? QString() : traces.back().outcome; }

    // GoogleTest creates a new fixture object for each test, so the document is loaded afresh and
    // changes cannot carry over.
    Delta document = testing_clipboard::fixtureDelta(QStringLiteral("document.json"));
    // Grows with each traced paste of the test; tests look at its size or its last record.
    std::vector<PasteTraceRecord> traces;
};

// Runs on the scriptable bridge.
class FakePasteFlow : public PasteFlow {
protected:
    MemoryClipboardBridge bridge;
    // Declared after the bridge it refers to, so it is created later and destroyed earlier. With
    // the order swapped it would refer to a bridge that is not yet alive.
    platform::richtext::ClipboardBridgeOverride useBridge{bridge};
};

TEST_F(PasteFlow, ACopyWritesOneEntryOfFramedHtmlAndTextAndPastesBackWithItsEmbeds) {
    auto source = editor(document, {0, document.length()});
    copy(source);
    const QMimeData* data = QGuiApplication::clipboard()->mimeData(QClipboard::Clipboard);
    ASSERT_NE(data, nullptr);
    const QString html = data->html();
    const auto ticket = *clipboardProofStateOf(*source).issuedTicket;
    // The proof comment comes directly after the body tag and the marker directly after the proof.
    // The opening is compared as one string, so changing that order or putting anything between
    // them fails here.
    EXPECT_TRUE(html.startsWith(QStringLiteral("<html><head><meta charset=\"utf-8\"></head><body>") +
                                clipboardProofComment(ClipboardProof::fromTicket(ticket)) + internalClipboardMarker()));
    EXPECT_TRUE(html.endsWith(QStringLiteral("</body></html>")));
    // Without options the text is the toolkit's, with the builders' texts.
    EXPECT_EQ(data->text(), platform::richtext::copyBuffer().plainText);
    EXPECT_TRUE(data->text().contains(QStringLiteral("[表格: 表 1 \"力\"]\n[图片][图片]\n[TODO: 检查 <单位>][子节点 <1> & 2]")));
    // HTML was written with this copy, so a later match without proof still has to find the
    // marker. A copy without HTML records allowMissingHtml instead.
    EXPECT_EQ(clipboardProofStateOf(*source).recordedTicket->legacyMode, LegacyCompatMode::requiresInternalHtmlMarker);

    // Back into the same controller, at its end.
    const QStringList before = formulaIds(source->document());
    // Collapsed just before the final line break, so the paste appends and the original content in
    // front stays untouched.
    source->updateSelection(Selection::collapsed(source->length() - 1));
    ASSERT_TRUE(paste(source));
    ASSERT_EQ(traces.size(), 1u);
    EXPECT_EQ(traces[0].proof->reason, QStringLiteral("strong-proof"));
    EXPECT_EQ(traces[0].outcome, QStringLiteral("internal-delta"));
    // The selection included the final line break, but the part that comes back does not. With a
    // document of length 11 the paste starts at 10 and fills 10 to 20, which is the slice taken
    // below.
    const qint64 copiedLength = document.length() - 1;
    const Delta copiedBack = source->document().slice(copiedLength, 2 * copiedLength);
    // The copied slice came back whole, except that unsafe link, which is text.
    EXPECT_EQ(linksOf(copiedBack), (QStringList{"https://example.com/notes?a=1&b=2"}));
    EXPECT_EQ(embedKinds(copiedBack), embedKinds(document));
    const QStringList after = formulaIds(copiedBack);
    ASSERT_EQ(after.size(), before.size());
    // Compared position by position: each pasted formula must have a new id, as the originals are
    // still in the same document.
    for (int i = 0; i < after.size(); ++i) EXPECT_NE(after[i], before[i]);
    EXPECT_EQ(source->selection(), Selection::collapsed(source->length() - 1));
}

TEST_F(FakePasteFlow, TheLegacyMatchServesOnePasteWithinItsLifetime) {
    auto controller = editor(Delta().insert("力 ").insertEmbed(customEmbed("math", "x")), {0, 3});
    copy(controller);
    // A program that keeps the marker but drops the proof comment.
    const QString proofless = bridge.contents.html->replace(
        clipboardProofComment(ClipboardProof::fromTicket(*clipboardProofStateOf(*controller).issuedTicket)), QString());
    // The replace above edits the bridge's HTML in place, so the clipboard has already lost the
    // proof; `proofless` keeps the same text for the second half of the test.
    controller->updateSelection(Selection::collapsed(3));
    ASSERT_TRUE(paste(controller));
    EXPECT_EQ(traces.back().proof->reason, QStringLiteral("legacy-compat"));
    EXPECT_EQ(lastOutcome(), QStringLiteral("internal-delta"));
    // The first paste used the match up. The same clipboard still pastes, but without proof, so it
    // no longer counts as an internal copy.
    ASSERT_TRUE(paste(controller));
    EXPECT_EQ(traces.back().proof->reason, QStringLiteral("no-proof"));

    // Earlier pastes went in behind position 3, so this selects the original content again: two
    // text units and one embed. The copy issues a fresh ticket, and the time limit is tested apart
    // from the single use.
    controller->updateSelection({0, 3});
    copy(controller);
    bridge.contents.html = proofless;
    // The clock is virtual, so no real time passes. 10001 ms after the copy the match has run out,
    // though it was never used.
    clock.advance(std::chrono::milliseconds(10001));
    ASSERT_TRUE(paste(controller));
    EXPECT_EQ(traces.back().proof->reason, QStringLiteral("no-proof"));
}

TEST_F(FakePasteFlow, AnEditorToEditorCopyKeepsEveryEmbed) {
    const Json todo = customEmbed("author_todo", jsonText(Json{{"id", "t1"}, {"content", "复核"}}));
    const Json table = customEmbed("table", jsonText(Json{{"id", "t"}, {"caption", "表"}, {"rows", Json::parse(R"([{"cells":[{"runs":[]}]}])")}}));
    const Json math = content::format::buildMathCustomEmbedValue("\\frac{1}{2}", 24.0, Json::parse(R"({"elements":[{"type":"template","id":"m"}]})"), "m");
    const Delta content = Delta().insert("甲", Json{{"bold", true}}).insertEmbed(math).insertEmbed(table).insertEmbed(todo).insert("乙");
    auto a = editor(content, {0, content.length()});
    auto b = editor();
    // Editable editors copy through the toolkit: text only, no ticket.
    toolkitCopy(a);
    EXPECT_EQ(bridge.contents.text, QStringLiteral("甲[[math:%5Cfrac%7B1%7D%7B2%7D]][表格: 表][TODO: 复核]乙"));
    EXPECT_EQ(bridge.contents.html, std::nullopt);

    ASSERT_TRUE(paste(b));
    // The hook leaves this paste to the toolkit, whose plain-text step restores the embeds from
    // its own copy buffer. That is why they arrive even though the clipboard holds nothing but
    // text.
    EXPECT_EQ(lastOutcome(), QStringLiteral("default-fallback"));
    EXPECT_EQ(withoutFormulaIds(pasted(*b)), withoutFormulaIds(content));
    EXPECT_NE(formulaIds(pasted(*b)), formulaIds(content));

    a->updateSelection(Selection::collapsed(a->length() - 1));
    ASSERT_TRUE(paste(a));
    // The original content has no final line break, so its length is exactly where the pasted part
    // begins; the last unit of the document is left out.
    EXPECT_EQ(withoutFormulaIds(a->document().slice(content.length(), a->length() - 1)), withoutFormulaIds(content));

    // Text another program wrote still has its placeholders read as formulas.
    bridge.contents.text = QStringLiteral("x [[math:y%5E2]] z");
    auto c = editor();
    ASSERT_TRUE(paste(c));
    EXPECT_EQ(lastOutcome(), QStringLiteral("plain-math-marker"));
    // The ops are "x ", the formula and " z". The %5E of the placeholder is decoded, which gives
    // y^2.
    EXPECT_EQ(content::format::mathEmbedDataOfEmbedValue(pasted(*c).ops()[1].embed())->latex, QStringLiteral("y^2"));
}

TEST_F(PasteFlow, AScreenshotPastesAsOneDataUriImage) {
    // Allocated without a matching delete because QClipboard takes ownership of the data in
    // setMimeData.
    auto* data = new QMimeData;
    data->setImageData(QImage::fromData(screenshotPng()));
    QGuiApplication::clipboard()->setMimeData(data, QClipboard::Clipboard);
    auto controller = editor(Delta().insert("ab"), {1, 2});
    ASSERT_TRUE(paste(controller));
    const auto& ops = controller->document().ops();
    ASSERT_EQ(ops.size(), 3u);
    const QString source = QString::fromStdString(ops[1].embed()["image"].get<std::string>());
    EXPECT_TRUE(source.startsWith(QLatin1String("data:image/png;base64,")));
    // 22 is the length of "data:image/png;base64,", so what follows is the pure base64 text.
    // Decoding it to an image shows that the data is complete.
    EXPECT_FALSE(QImage::fromData(QByteArray::fromBase64(source.mid(22).toLatin1())).isNull());
    EXPECT_EQ(ops[2].text(), QStringLiteral("\n\n"));
    // The paste replaces the selected "b": "a", the image and the line break after it take one
    // unit each, so the cursor stands at 3. The second line break of the last op is the document's
    // own.
    EXPECT_EQ(controller->selection(), Selection::collapsed(3));
}

TEST_F(FakePasteFlow, BrowserAndOfficePagesArriveWithTheirFormatsAndWithoutUnsafeParts) {
    for (const char* name : {"browser_article", "office_docs", "office_word"}) {
        // The plain text differs from the page on purpose. If the paste fell back to it, the
        // result could not equal the expected document.
        bridge.contents = {QStringLiteral("text of the page"),
                           testing_clipboard::fixtureText(QString::fromLatin1(name) + QStringLiteral(".html")), std::nullopt};
        auto controller = editor();
        ASSERT_TRUE(paste(controller)) << name;
        const Json expected = platform::json::parse(
            testing_clipboard::fixtureText(QString::fromLatin1(name) + QStringLiteral(".pasted.json")).toUtf8());
        // The whole document is compared, final line break included, so a lost format and an
        // unsafe part that got through both show up.
        EXPECT_EQ(controller->document().toJson(), expected) << name;
    }
}

TEST_F(FakePasteFlow, OurOwnExportPastedElsewhereGivesBackTextFormatsListsAndFormulas) {
    auto view = editor(document, {0, document.length()});
    // A read-only view can still be copied from; the switch is set after the controller has its
    // document and selection.
    view->setReadOnly(true);
    copy(view);
    auto other = editor();
    ASSERT_TRUE(paste(other));
    // The ticket belongs to the view's controller, so the other editor finds the marker but no
    // proof and reads the HTML like any other page.
    EXPECT_EQ(traces.back().proof->reason, QStringLiteral("no-proof"));
    EXPECT_TRUE(traces.back().proof->hasInternalHtmlMarker);
    const Delta back = other->document();
    const Json expected = platform::json::parse(testing_clipboard::fixtureText(QStringLiteral("document.pasted.json")).toUtf8());
    // Only the result has its ids blanked here, so the stored expectation has to hold its formulas
    // in that form already.
    EXPECT_EQ(withoutFormulaIds(back), expected);
}

TEST_F(FakePasteFlow, AFormulaOnlyFieldTakesFormulasAndTextOnEveryPath) {
    const Delta mixed = Delta()
                            .insert("a")
                            .insertEmbed(customEmbed("math", "x"))
                            .insertEmbed(customEmbed("table", "{}"))
                            .insertEmbed(Json{{"image", "https://x.example/i.png"}})
                            .insert("b");
    // An embed whose kind is not recognised fails as well, because an empty optional never equals
    // "math".
    const auto onlyFormulasAndText = [](const Delta& delta) {
        for (const auto& op : delta.ops())
            if (op.isEmbed() && embedKindOfInsert(op) != QStringLiteral("math")) return false;
        return true;
    };
    // The controller's own copy, by its proof.
    auto field = editor(mixed, {0, mixed.length()}, kMathOnly);
    copy(field);
    field->updateSelection(Selection::collapsed(field->length() - 1));
    ASSERT_TRUE(paste(field));
    EXPECT_EQ(lastOutcome(), QStringLiteral("internal-delta"));
    // The field already held a table and an image before the paste, and they stay. Only the part
    // from mixed.length() on, here 5, shows what the policy let in.
    EXPECT_TRUE(onlyFormulasAndText(field->document().slice(mixed.length(), field->length())));

    // An editor's toolkit copy, through the toolkit's plain-text step.
    auto source = editor(mixed, {0, mixed.length()});
    toolkitCopy(source);
    auto target = editor({}, Selection::collapsed(0), kMathOnly);
    ASSERT_TRUE(paste(target));
    EXPECT_EQ(embedKinds(pasted(*target)), (QStringList{"math"}));

    // A page with images.
    bridge.contents = {QStringLiteral("t"), testing_clipboard::fixtureText(QStringLiteral("browser_article.html")), std::nullopt};
    auto page = editor({}, Selection::collapsed(0), kMathOnly);
    ASSERT_TRUE(paste(page));
    EXPECT_TRUE(embedKinds(pasted(*page)).isEmpty());

    // A screenshot, alone and with HTML images: refused, nothing inserted.
    bridge.contents = {std::nullopt, QStringLiteral("<img src=\"https://a/1.png\"><img src=\"https://a/2.png\">"),
                       platform::richtext::ClipboardImage{screenshotPng(), QStringLiteral("image/png")}};
    auto screenshot = editor({}, Selection::collapsed(0), kMathOnly);
    EXPECT_FALSE(paste(screenshot));
    bridge.contents.html.reset();
    EXPECT_FALSE(paste(screenshot));
    // Length 1 is the final line break alone, so neither of the two refused pastes left anything
    // behind.
    EXPECT_EQ(screenshot->length(), 1);
}

// The unprocessed hook on its own: the toolkit asks it when the clipboard has
// no plain text and its HTML gave nothing to insert.
TEST_F(FakePasteFlow, TheUnprocessedHookPastesClipboardBytesAndHtmlImages) {
    struct Case {
        const char* name;
        std::optional<QString> html;
        bool bytes;
        QStringList sources;  // "bytes" for the data URI of the clipboard's bytes
        const char* outcome;
    };
    // When the clipboard has bytes they take the place of the first HTML image, and only later
    // images are added from the HTML. In the first case 1.png is replaced by the data URI and
    // 2.png follows. Images with a blob, file or cid source are dropped, yet the blob case still
    // reports "image-bytes+html".
    const std::vector<Case> cases = {
        {"bytes plus two images: the bytes, then the second", "<img src=\"https://a/1.png\"><img src=\"https://a/2.png\">",
         true, {"bytes", "https://a/2.png"}, "image-bytes+html"},
        {"a blob second image is dropped", "<img src=\"https://a/1.png\"><img src=\"blob:https://a/2\">", true, {"bytes"},
         "image-bytes+html"},
        {"bytes and one image: the bytes", "<img src=\"https://a/1.png\">", true, {"bytes"}, "image-bytes"},
        {"HTML images alone", "<p><img src=\"https://a/1.png\"><img src=\"file:///a.png\"></p>", false, {"https://a/1.png"},
         "html-images"},
        {"only cid and file images", "<img src=\"cid:a\"><img src=\"file:///a.png\">", false, {}, "default-fallback"},
    };
    const QByteArray png = screenshotPng();
    const QString bytesUri = QStringLiteral("data:image/png;base64,") + QString::fromLatin1(png.toBase64());
    for (const auto& c : cases) {
        bridge.contents = {std::nullopt, c.html,
                           c.bytes ? std::optional(platform::richtext::ClipboardImage{png, QStringLiteral("image/png")}) : std::nullopt};
        auto controller = editor();
        platform::richtext::PasteSession session(bridge);
        // The hook is called directly with a session of its own, so no step of the toolkit can
        // insert anything before or after it.
        auto outcome = observe(handleUnprocessedPaste(PasteContext{{}, [controller] { return controller; }}, session));
        platform::async::drainMicrotasks();
        QStringList sources;
        for (const auto& op : controller->document().ops())
            if (op.isEmbed()) sources << QString::fromStdString(op.embed()["image"].get<std::string>());
        QStringList expected;
        for (const auto& source : c.sources) expected << (source == "bytes" ? bytesUri : source);
        // The hook returns true exactly when it inserted something. For the case with no usable
        // source it returns false, and its trace says default-fallback.
        EXPECT_EQ(outcome->value, std::optional<bool>(!expected.isEmpty())) << c.name;
        EXPECT_EQ(sources, expected) << c.name;
        // Each image is followed by a line break, so it moves the cursor by two: two images end at
        // 4, none at 0.
        EXPECT_EQ(controller->selection(), Selection::collapsed(2 * expected.size())) << c.name;
        EXPECT_EQ(lastOutcome(), QString::fromLatin1(c.outcome)) << c.name;
    }
}

TEST_F(FakePasteFlow, ASecondPasteWhileTheFirstWaitsTakesTheToolkitsRoad) {
    auto controller = editor();
    bridge.contents = {QStringLiteral("a [[math:x]] b"), std::nullopt, std::nullopt};
    // Holding the reads keeps the first paste waiting, so that the second one starts while it is
    // still active.
    bridge.holdReads();
    auto first = observe(platform::richtext::paste(controller));
    auto second = observe(platform::richtext::paste(controller));
    platform::async::drainMicrotasks();
    // Controllers are counted, not pastes: two pastes on one controller make 1.
    EXPECT_EQ(controllersWithPasteActivity(), 1);
    // The reads are still held, so this one record must come from the second paste, whose hook
    // steps aside without waiting. The first paste's record follows after the release, as
    // traces[1].
    ASSERT_EQ(traces.size(), 1u);
    EXPECT_EQ(traces[0].outcome, QStringLiteral("default-fallback"));
    bridge.releaseReads();
    platform::async::drainMicrotasks();
    ASSERT_TRUE(first->done && second->done);
    EXPECT_EQ(controllersWithPasteActivity(), 0);
    ASSERT_EQ(traces.size(), 2u);
    EXPECT_EQ(traces[1].outcome, QStringLiteral("plain-math-marker"));
    // The second pasted the text as it is.
    EXPECT_EQ(embedKinds(controller->document()), (QStringList{"math"}));
    // The texts are joined because the test does not fix which paste inserts first; the literal
    // placeholder only has to be there, next to exactly one formula.
    QString texts;
    for (const auto& op : controller->document().ops()) texts += op.text();
    EXPECT_TRUE(texts.contains(QLatin1String("a [[math:x]] b")));

    // A third paste goes through the hook again, which shows that the activity of the first two
    // was cleared.
    ASSERT_TRUE(paste(controller));
    EXPECT_EQ(lastOutcome(), QStringLiteral("plain-math-marker"));
    EXPECT_EQ(controllersWithPasteActivity(), 0);
}

TEST_F(FakePasteFlow, AFailingReadCountsAsNothingAndADisposedControllerEndsTheActivity) {
    bridge.contents = {QStringLiteral("plain"), QStringLiteral("<p>html</p>"), std::nullopt};
    // Only the HTML read fails. The paste carries on with the text, and the failure is kept in the
    // trace instead of ending the paste.
    bridge.failingReads = {Kind::html};
    auto controller = editor();
    ASSERT_TRUE(paste(controller));
    EXPECT_EQ(pasted(*controller).toJson(), Json::parse(R"([{"insert":"plain"}])"));
    EXPECT_EQ(traces.back().readFailures.size(), 1);

    // The controller is disposed while the read waits: nothing changes and
    // the activity is counted out.
    bridge.failingReads.clear();
    bridge.holdReads();
    // Started without the paste() helper, because the controller has to be disposed between the
    // start of the read and its release.
    auto outcome = observe(platform::richtext::paste(controller));
    controller->dispose();
    bridge.releaseReads();
    platform::async::drainMicrotasks();
    ASSERT_TRUE(outcome->done);
    EXPECT_EQ(controllersWithPasteActivity(), 0);
}

TEST_F(FakePasteFlow, LinksSurviveOnlyWhenAllowedOnEveryPath) {
    // One allowed link and two refused ones. A refused link loses its target while its text stays.
    const Delta linked = Delta()
                             .insert("ok", Json{{"link", "https://a.example"}})
                             .insert("bad", Json{{"link", "javascript:alert(1)"}})
                             .insert("file", Json{{"link", "file:///etc/passwd"}});
    // The controller's own copy.
    auto controller = editor(linked, {0, linked.length()});
    copy(controller);
    controller->updateSelection(Selection::collapsed(controller->length() - 1));
    ASSERT_TRUE(paste(controller));
    EXPECT_EQ(lastOutcome(), QStringLiteral("internal-delta"));
    // Starts behind the original content, which still has all three links since it was never
    // pasted.
    EXPECT_EQ(linksOf(controller->document().slice(linked.length(), controller->length() - 1)),
              (QStringList{"https://a.example"}));
    // The toolkit's plain-text step.
    toolkitCopy(editor(linked, {0, linked.length()}));
    auto other = editor();
    ASSERT_TRUE(paste(other));
    EXPECT_EQ(linksOf(other->document()), (QStringList{"https://a.example"}));
    // HTML from outside.
    bridge.contents = {QStringLiteral("x"),
                       QStringLiteral("<a href=\"JavaScript:x\">j</a><a href=\"data:text/html,x\">d</a><a href=\"mailto:a@b.example\">m</a>"),
                       std::nullopt};
    auto third = editor();
    ASSERT_TRUE(paste(third));
    // The scheme is compared without regard to case, so "JavaScript:" is refused too, as is
    // "data:", while "mailto:" is kept.
    EXPECT_EQ(linksOf(third->document()), (QStringList{"mailto:a@b.example"}));
    // Without their links the first two texts have equal attributes, so they merge into the single
    // op "jd".
    EXPECT_EQ(pasted(*third).ops().front().text(), QStringLiteral("jd"));
}

TEST_F(FakePasteFlow, AFailureInsideTheHookIsTracedCountedOutAndPassedOn) {
    bridge.contents = {QStringLiteral("a [[math:x]]"), std::nullopt, std::nullopt};
    auto controller = editor();
    controller->addListener([](const platform::richtext::ControllerChange& change) {
        // Throws only when the document itself changes. Changes of the selection alone pass, so
        // the failure comes from the insertion inside the hook.
        if (!change.change.isEmpty()) throw platform::StateError(QStringLiteral("a view refused the change"));
    });
    EXPECT_FALSE(paste(controller));
    ASSERT_EQ(traces.size(), 1u);
    EXPECT_EQ(traces[0].outcome, QStringLiteral("exception"));
    EXPECT_TRUE(traces[0].error.contains(QLatin1String("a view refused the change")));
    EXPECT_FALSE(traces[0].errorStack.isEmpty());
    EXPECT_FALSE(traces[0].stack.isEmpty());
    EXPECT_EQ(traces[0].textPreview, QStringLiteral("a [[math:x]]"));
    // The activity is counted out even though the hook threw. Otherwise later pastes on this
    // controller would look like a second paste and skip the hook.
    EXPECT_EQ(controllersWithPasteActivity(), 0);
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].context, QStringLiteral("paste"));
    // Without a sink no record is made at all.
    setPasteTraceSink({});
    // Emptied so that the check below sees only the next paste, which fails in the same way but
    // must leave no record.
    traces.clear();
    EXPECT_FALSE(paste(controller));
    EXPECT_TRUE(traces.empty());
}

TEST_F(FakePasteFlow, ACutCopiesThenDeletesItsRangeAndNothingInAReadOnlyView) {
    auto view = editor(Delta().insert("只读内容"), {0, 2});
    view->setReadOnly(true);
    // A cut in a read-only view turns into a copy: text and HTML are written and the document
    // stays whole.
    copy(view, true);
    EXPECT_EQ(bridge.contents.text, QStringLiteral("只读"));
    EXPECT_TRUE(bridge.contents.html);
    EXPECT_EQ(view->document().toJson(), Json::parse(R"([{"insert":"只读内容\n"}])"));

    auto controller = editor(Delta().insert("0123456789"), {3, 6});
    // With the writes held, the cut has taken its content but not yet deleted it, so the edits
    // below fall in between.
    bridge.holdWrites();
    auto cut = observe(copyEditorSelection(controller, true));
    platform::async::drainMicrotasks();
    // The cut covers 3 to 6. "<" at 3 moves it to 4 to 7, and ">" at 7 lands right behind it,
    // giving "012<345>6789". The deletion has to follow the moved range and spare text typed at
    // both edges, which leaves "012<>6789".
    controller->replace(3, 0, Delta().insert("<"));
    controller->replace(7, 0, Delta().insert(">"));
    // The copy writes twice, one after the other. The microtasks have to run after the first
    // release so that the second write begins and can be released in turn.
    bridge.releaseWrites();
    platform::async::drainMicrotasks();
    bridge.releaseWrites();  // the second write, HTML and text
    platform::async::drainMicrotasks();
    ASSERT_TRUE(cut->done);
    EXPECT_EQ(controller->document().ops().front().text(), QStringLiteral("012<>6789\n"));
    EXPECT_EQ(bridge.contents.text, QStringLiteral("345"));
}

TEST_F(FakePasteFlow, WithoutHtmlTheCopyIsPlainTextAndItsTicketAllowsMissingHtml) {
    struct Case {
        const char* name;
        bool htmlSupported;
        bool failingWrites;
    };
    for (const Case& c : {Case{"no HTML feature", false, false}, Case{"a failing HTML write", true, true}}) {
        bridge.htmlSupported = c.htmlSupported;
        bridge.failingWrites = c.failingWrites;
        auto controller = editor(Delta().insert("abc"), {0, 3});
        copy(controller, true);
        // Both ways of ending up without HTML record the same mode: the bridge does not support
        // it, or the write fails.
        EXPECT_EQ(clipboardProofStateOf(*controller).recordedTicket->legacyMode, LegacyCompatMode::allowMissingHtml) << c.name;
        EXPECT_EQ(bridge.contents.html, std::nullopt) << c.name;
        // Nothing reached the clipboard when every write fails, so the cut
        // keeps its text.
        EXPECT_EQ(controller->length(), c.failingWrites ? 4 : 1) << c.name;
        // Switched back before the continue, so that the failing writes do not reach the copies
        // after the loop.
        bridge.failingWrites = false;
        if (c.failingWrites) continue;
        bridge.contents.text = QStringLiteral("abc");
        ASSERT_TRUE(paste(controller)) << c.name;
        // There is no HTML that could carry a proof or a marker. The text alone is enough here
        // because the ticket allows missing HTML.
        EXPECT_EQ(traces.back().proof->reason, QStringLiteral("legacy-compat")) << c.name;
    }
    bridge.htmlSupported = true;
    // A blank selection issues no ticket and a cut deletes nothing.
    auto blank = editor(Delta().insert(" \n \nx"), {0, 4});
    // The selection holds two spaces and two line breaks. Nothing is copied, so the cut may not
    // delete: the length stays 6, five units and the final line break.
    copy(blank, true);
    EXPECT_FALSE(clipboardProofStateOf(*blank).issuedTicket);
    EXPECT_EQ(blank->length(), 6);
    // To-dos can be left out of both forms.
    auto todo = editor(Delta().insert("a").insertEmbed(customEmbed("author_todo", jsonText(Json{{"content", "私"}}))), {0, 2});
    copy(todo, false, CopyOptions{true, {}, {}});
    EXPECT_EQ(bridge.contents.text, QStringLiteral("a"));
    EXPECT_FALSE(bridge.contents.html->contains(QStringLiteral("私")));
}

TEST_F(FakePasteFlow, PathologicalPagesFallBackPromptlyToTheText) {
    const qsizetype mib = 1024 * 1024;
    // Each tag is 5 units long and is never closed, so the nesting is as deep as the number of
    // tags: 209715 levels for the first size. A parser that recursed once per level could run out
    // of stack here.
    for (const qsizetype size : {mib, 8 * mib - 64}) {
        QString page;
        page.reserve(size);
        while (page.size() + 5 <= size) page += QStringLiteral("<div>");
        bridge.contents = {QStringLiteral("plain [[math:x]]"), page, std::nullopt};
        auto controller = editor();
        // Real time, not the fixture's virtual clock, because the actual cost of reading the page
        // is what is being limited.
        const auto started = std::chrono::steady_clock::now();
        ASSERT_TRUE(paste(controller));
        EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(10));
        // Unreadable HTML counts as markup: no formula from the text's
        // placeholder, no HTML step; the text arrives as it is.
        EXPECT_EQ(pasted(*controller).toJson(), Json::parse(R"([{"insert":"plain [[math:x]]"}])"));
    }
}

}  // namespace
