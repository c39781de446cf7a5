/*
 * Runs paste, copy and cut on rich text controllers against an in-memory clipboard, with
 * microtasks drained by hand. A paste goes through a chain of steps: the session hook, HTML,
 * images, plain text or the copy buffer, and a last hook for what nobody handled. The tests pin
 * down which step wins and what the document holds afterwards. Holding the bridge's reads or
 * writes lets a test change the controller while an operation is suspended. Errors inside an
 * operation are expected in the fixture's reports, not as exceptions from the call.
 */
#include "platform/richtext/clipboard_actions.h"

#include "platform/async/virtual_time_test.h"
#include "platform/richtext/clipboard_config.h"
#include "platform/richtext/memory_clipboard_bridge.h"
#include "platform/richtext/paste_session.h"
#include "ordered_json_literal.h"
#include "support/qt_printers.h"

#include <gtest/gtest.h>

namespace {

using async_testing::observe;
using platform::json::Json;
using platform::richtext::ClipboardBridgeOverride;
using platform::richtext::ClipboardConfig;
using platform::richtext::CopiedContent;
using platform::richtext::Delta;
using platform::richtext::MemoryClipboardBridge;
using platform::richtext::PasteSession;
using platform::richtext::RichTextController;
using platform::richtext::Selection;
using Kind = MemoryClipboardBridge::Kind;

// Fixture that gives each test its own bridge and log, and an empty copy buffer.
class ToolkitClipboard : public async_testing::VirtualTimeTest {
protected:
    void SetUp() override {
        VirtualTimeTest::SetUp();
        // The copy buffer outlives controllers and bridges, so content left by one test could
        // otherwise be pasted in the next.
        platform::richtext::resetCopyBuffer();
    }
    void TearDown() override {
        platform::richtext::resetCopyBuffer();
        VirtualTimeTest::TearDown();
    }

    // The document gets a final line break that the text does not include: "abc" is stored as
    // "abc\n".
    std::shared_ptr<RichTextController> controllerOf(const QString& text, Selection selection,
                                                     ClipboardConfig config = {}) {
        auto controller = RichTextController::create(Delta().insert(text), selection);
        platform::richtext::installClipboardConfig(*controller, std::move(config));
        return controller;
    }

    // Needs a bridge that is not holding reads, since the paste must finish within one drain. A
    // paste that ends without a value counts as false.
    bool pasteInto(const std::shared_ptr<RichTextController>& controller) {
        auto outcome = observe(platform::richtext::paste(controller));
        platform::async::drainMicrotasks();
        EXPECT_TRUE(outcome->done);
        return outcome->value.value_or(false);
    }

    // Declared before useBridge, which is built from it; members are destroyed in reverse, so the
    // override ends while the bridge still exists.
    MemoryClipboardBridge bridge;
    ClipboardBridgeOverride useBridge{bridge};
    std::vector<QString> log;
};

TEST_F(ToolkitClipboard, AsksTheHooksInOrderAndEndsAtTheFirstStepThatPastes) {
    ClipboardConfig config;
    // Returning false declines the paste, so the chain goes on to the HTML.
    config.onClipboardPaste = [this](PasteSession&) -> QCoro::Task<bool> {
        log.push_back("clipboard-paste");
        co_return false;
    };
    config.onDeltaPaste = [this](const Delta& delta, bool external) -> std::optional<Delta> {
        log.push_back(external ? "delta external" : "delta");
        return delta;
    };
    bridge.contents.html = QStringLiteral("<p><b>x</b></p>");
    bridge.contents.text = QStringLiteral("x");
    // The selection covers only "b", so the bold "x" takes its place and the caret lands at 2,
    // just after it.
    auto controller = controllerOf("abc", {1, 2}, config);
    EXPECT_TRUE(pasteInto(controller));
    EXPECT_EQ(log, (std::vector<QString>{"clipboard-paste", "delta external"}));
    EXPECT_EQ(controller->document().toJson(),
              R"([{"insert":"a"},{"insert":"x","attributes":{"bold":true}},{"insert":"c\n"}])"_oj);
    EXPECT_EQ(controller->selection(), Selection::collapsed(2));
    // The HTML step already pasted, so the plain text, though present, is not even read.
    EXPECT_EQ(bridge.readCount(Kind::text), 0);
}

TEST_F(ToolkitClipboard, GoesOnWhenTheHtmlGivesNothingOrItsReadFails) {
    // A comment and a script leave no content after conversion, so the paste falls through to the
    // text.
    bridge.contents.html = QStringLiteral("<!--lor_van-quill-internal--><script>x</script>");
    bridge.contents.text = QStringLiteral("plain");
    auto controller = controllerOf("", Selection::collapsed(0));
    EXPECT_TRUE(pasteInto(controller));
    EXPECT_EQ(controller->document().toJson(), R"([{"insert":"plain\n"}])"_oj);

    bridge.contents.html = QStringLiteral("<p>html</p>");
    // This HTML would paste "html" if it could be read; getting "plain" a second time shows that a
    // failed read is passed over and does not end the paste.
    bridge.failingReads = {Kind::html};
    EXPECT_TRUE(pasteInto(controller));
    EXPECT_EQ(controller->document().toJson(), R"([{"insert":"plainplain\n"}])"_oj);
}

TEST_F(ToolkitClipboard, PastesImageBytesThroughTheImageHookAndInserter) {
    ClipboardConfig config;
    // Turns the bytes into an image source. "AB" encodes to QUI=, so the source is
    // data:image/png;base64,QUI=.
    config.onImagePaste = [](const QByteArray& bytes, const std::optional<QString>& type) -> std::optional<QString> {
        return QStringLiteral("data:%1;base64,%2").arg(type.value_or("?"), QString::fromLatin1(bytes.toBase64()));
    };
    // Receives the sources made by onImagePaste and does the insertion itself; its result tells
    // whether anything was pasted.
    config.insertImages = [this](RichTextController& controller, const QStringList& sources) {
        log.push_back(sources.join(','));
        return platform::richtext::replaceSelection(controller, Delta().insertEmbed(Json{{"image", sources[0].toStdString()}}));
    };
    bridge.contents.image = platform::richtext::ClipboardImage{"AB", QStringLiteral("image/png")};
    auto controller = controllerOf("x", Selection::collapsed(1), config);
    EXPECT_TRUE(pasteInto(controller));
    EXPECT_EQ(log, (std::vector<QString>{"data:image/png;base64,QUI="}));
    EXPECT_EQ(controller->document().toJson(), R"([{"insert":"x"},{"insert":{"image":"data:image/png;base64,QUI="}},{"insert":"\n"}])"_oj);
    // Without an image feature the bytes are never read.
    bridge.imageSupported = false;
    EXPECT_FALSE(pasteInto(controller));
    // The one read belongs to the first paste.
    EXPECT_EQ(bridge.readCount(Kind::image), 1);
}

TEST_F(ToolkitClipboard, PastesTheCopyBufferWhenTheTextIsItsOwnElseTheText) {
    ClipboardConfig config;
    config.onPlainTextPaste = [](const QString& text) { return text.trimmed(); };
    config.prepareCopiedDelta = [this](const Delta& delta) {
        log.push_back("prepare");
        return delta;
    };
    // Drops embeds, so the image in the copy buffer must not reach the document.
    config.filterByPolicy = [](const Delta& delta) {
        Delta kept;
        for (const auto& op : delta.ops())
            if (!op.isEmbed()) kept.push(op);
        return kept;
    };
    // U+FFFC holds the place of the image in the plain text, which is the key for recognising the
    // app's own copy.
    platform::richtext::setCopyBuffer(CopiedContent{Delta().insert("a", Json{{"bold", true}}).insertEmbed(Json{{"image", "x"}}),
                                                    QStringLiteral("a\uFFFC")});
    auto controller = controllerOf("", Selection::collapsed(0), config);
    // Differs from the buffered text only by the outer spaces, which onPlainTextPaste trims. The
    // two then match, and the buffer's bold "a" is pasted instead of bare text.
    bridge.contents.text = QStringLiteral(" a\uFFFC ");
    EXPECT_TRUE(pasteInto(controller));
    EXPECT_EQ(log, (std::vector<QString>{"prepare"}));
    EXPECT_EQ(controller->document().toJson(), R"([{"insert":"a","attributes":{"bold":true}},{"insert":"\n"}])"_oj);

    // No longer matches the buffer, so the text itself goes in, without taking on the bold of the
    // "a" before it.
    bridge.contents.text = QStringLiteral("other");
    EXPECT_TRUE(pasteInto(controller));
    EXPECT_EQ(controller->document().toJson(),
              R"([{"insert":"a","attributes":{"bold":true}},{"insert":"other\n"}])"_oj);
}

TEST_F(ToolkitClipboard, AsksTheUnprocessedHookWithoutPlainText) {
    ClipboardConfig config;
    // Last in the chain. Returning true makes the whole paste count as handled although the
    // document was not touched.
    config.onUnprocessedPaste = [this](PasteSession& session) -> QCoro::Task<bool> {
        const auto html = co_await session.html();
        log.push_back(html.value_or("none"));
        co_return true;
    };
    // An empty paragraph gives the HTML step nothing to insert, and with no text set the chain
    // runs to its end.
    bridge.contents.html = QStringLiteral("<p></p>");
    auto controller = controllerOf("", Selection::collapsed(0), config);
    EXPECT_TRUE(pasteInto(controller));
    // The session read the HTML once for both steps.
    EXPECT_EQ(log, (std::vector<QString>{"<p></p>"}));
    EXPECT_EQ(bridge.readCount(Kind::html), 1);
}

TEST_F(ToolkitClipboard, PastesNothingIntoReadOnlyDisposedOrUnselectedControllers) {
    bridge.contents.text = QStringLiteral("t");
    auto readOnly = controllerOf("a", Selection::collapsed(0));
    readOnly->setReadOnly(true);
    EXPECT_FALSE(pasteInto(readOnly));
    // A default Selection means no selection, so there is no place to paste at.
    EXPECT_FALSE(pasteInto(controllerOf("a", Selection{})));
    EXPECT_EQ(bridge.readCount(Kind::text), 0);

    auto controller = controllerOf("a", Selection::collapsed(0));
    // Keeps the paste suspended in its clipboard read, so the controller can be disposed between
    // the start and the insertion.
    bridge.holdReads();
    auto outcome = observe(platform::richtext::paste(controller));
    platform::async::drainMicrotasks();
    controller->dispose();
    bridge.releaseReads();
    platform::async::drainMicrotasks();
    ASSERT_TRUE(outcome->done);
    // The fallback is true so that a paste that ended without a value fails this check as well.
    EXPECT_FALSE(outcome->value.value_or(true));
    EXPECT_EQ(controller->document().toJson(), R"([{"insert":"a\n"}])"_oj);
}

TEST_F(ToolkitClipboard, AFailingStepEndsThePasteWithTheDocumentUnchanged) {
    ClipboardConfig config;
    // Thrown after the text was read but before anything is inserted, so the document must stay as
    // it was.
    config.onPlainTextPaste = [](const QString&) -> QString { throw platform::StateError("hook failed"); };
    bridge.contents.text = QStringLiteral("t");
    auto controller = controllerOf("a", Selection::collapsed(1), config);
    EXPECT_FALSE(pasteInto(controller));
    EXPECT_EQ(controller->document().toJson(), R"([{"insert":"a\n"}])"_oj);
    // Checked with ASSERT because the next line indexes the first report.
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].context, "paste");
}

TEST_F(ToolkitClipboard, PastedTextHasNoUnpairedSurrogates) {
    // A lone high surrogate, "a", a lone low surrogate and then a valid pair. Each lone half
    // becomes U+FFFD, while the pair must survive whole.
    bridge.contents.text = QString(QChar(0xD800)) + QStringLiteral("a") + QString(QChar(0xDC00)) +
                           QStringLiteral("\U0001F600");
    auto controller = controllerOf("", Selection::collapsed(0));
    EXPECT_TRUE(pasteInto(controller));
    EXPECT_EQ(controller->document().ops().front().text(), QStringLiteral("\uFFFDa\uFFFD\U0001F600\n"));
}

TEST_F(ToolkitClipboard, CopiesTheSliceAndItsPlainText) {
    ClipboardConfig config;
    // Names an embed by its first key, so {"image":"x"} reads as [image] in the plain text.
    config.embedPlainText = [](const Json& embed) { return QStringLiteral("[%1]").arg(QString::fromStdString(embed.begin().key())); };
    // The positions are a 0, b 1, image 2, c 3 and the final break 4. A selection end of 9 lies
    // past them all, yet the copy stops before the final break.
    auto controller = RichTextController::create(Delta().insert("ab", Json{{"bold", true}}).insertEmbed(Json{{"image", "x"}}).insert("c"),
                                                 {1, 9});
    platform::richtext::installClipboardConfig(*controller, config);
    auto copied = observe(platform::richtext::copySelection(controller, false));
    ASSERT_TRUE(copied->done);
    // The outer optional says that the task gave a result, the inner one whether anything was
    // copied.
    ASSERT_TRUE(copied->value && *copied->value);
    EXPECT_EQ((*copied->value)->plainText, QStringLiteral("b[image]c"));
    EXPECT_EQ(platform::richtext::copyBuffer().delta.toJson(),
              R"([{"insert":"b","attributes":{"bold":true}},{"insert":{"image":"x"}},{"insert":"c"}])"_oj);
    EXPECT_EQ(bridge.contents.text, QStringLiteral("b[image]c"));
    // Only plain text is written when the HTML flavour is not configured here.
    EXPECT_EQ(bridge.contents.html, std::nullopt);

    // A collapsed selection copies nothing.
    controller->updateSelection(Selection::collapsed(2));
    copied = observe(platform::richtext::copySelection(controller, true));
    ASSERT_TRUE(copied->value);
    EXPECT_EQ(*copied->value, std::nullopt);
    // Still the single write of the first copy: asking to cut a collapsed selection leaves the
    // system clipboard alone.
    EXPECT_EQ(bridge.writeCount(), 1);
}

TEST_F(ToolkitClipboard, ACutDeletesTheRangeItBeganWithAndNothingInAReadOnlyView) {
    auto controller = controllerOf("0123456789", {3, 6});
    // The deletion waits for the write, so edits can arrive between the two and the range must
    // move with them.
    bridge.holdWrites();
    auto cut = observe(platform::richtext::copySelection(controller, true));
    platform::async::drainMicrotasks();
    // Typed while the clipboard is written: before, at both ends and inside.
    controller->replace(0, 0, Delta().insert("A"));
    // The range is 4 to 7 after "A". "B" goes in at its start and stays outside, moving it to 5 to
    // 8.
    controller->replace(4, 0, Delta().insert("B"));
    // Lands inside the range, which grows to 5 to 9, so "C" will be deleted with the rest.
    controller->replace(6, 0, Delta().insert("C"));
    // Lands at the end of the range and stays outside it.
    controller->replace(9, 0, Delta().insert("D"));
    EXPECT_EQ(controller->document().ops().front().text(), QStringLiteral("A012B3C45D6789\n"));
    bridge.releaseWrites();
    platform::async::drainMicrotasks();
    ASSERT_TRUE(cut->done);
    // Positions 5 to 9, "3C45", are gone and the caret sits at 5, between "B" and "D".
    EXPECT_EQ(controller->document().ops().front().text(), QStringLiteral("A012BD6789\n"));
    EXPECT_EQ(controller->selection(), Selection::collapsed(5));
    // The clipboard has the text as it was when the cut began, without "C".
    EXPECT_EQ(bridge.contents.text, QStringLiteral("345"));

    auto readOnly = controllerOf("abc", {0, 2});
    readOnly->setReadOnly(true);
    // Asked to cut, a read-only controller still copies but deletes nothing.
    auto copied = observe(platform::richtext::copySelection(readOnly, true));
    ASSERT_TRUE(copied->done);
    EXPECT_EQ(bridge.contents.text, QStringLiteral("ab"));
    EXPECT_EQ(readOnly->document().toJson(), R"([{"insert":"abc\n"}])"_oj);
}

TEST_F(ToolkitClipboard, AFailedWriteKeepsTheBufferReportsAndCutsNothing) {
    // Cutting after a failed write would lose the text, so the deletion depends on the write
    // succeeding.
    bridge.failingWrites = true;
    auto controller = controllerOf("abc", {0, 3});
    auto copied = observe(platform::richtext::copySelection(controller, true));
    ASSERT_TRUE(copied->done);
    // The in-app buffer is filled even though the system clipboard refused the text.
    EXPECT_EQ(platform::richtext::copyBuffer().plainText, QStringLiteral("abc"));
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].context, "copySelection");
    EXPECT_EQ(controller->document().toJson(), R"([{"insert":"abc\n"}])"_oj);
}

}  // namespace
