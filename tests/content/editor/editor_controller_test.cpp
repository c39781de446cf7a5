/*
 * Checks what an editor controller is set up with and how its copy action depends on the view. The
 * tests create controllers through createAppQuillController, ask buildEditorActions for their
 * actions and read the result of a copy from an in-memory clipboard that the fixture puts in place
 * of the real one.
 */
#include "content/editor/app_quill_controller.h"
#include "content/editor/editor_actions.h"

#include "content/clipboard/clipboard_ticket.h"
#include "platform/async/virtual_time_test.h"
#include "platform/richtext/clipboard_actions.h"
#include "platform/richtext/clipboard_config.h"
#include "platform/richtext/memory_clipboard_bridge.h"
#include "platform/richtext/rich_text_controller.h"
#include "support/qt_printers.h"

#include <gtest/gtest.h>

namespace {

using content::clipboard::PasteEmbedPolicy;
using content::editor::buildEditorActions;
using content::editor::copyIntentType;
using content::editor::createAppQuillController;
using content::editor::EditorIntent;
using platform::richtext::Delta;
using platform::richtext::Selection;

class EditorController : public async_testing::VirtualTimeTest {
protected:
    platform::richtext::MemoryClipboardBridge bridge;
    // Refers to the bridge above, so it must be declared after it: members are destroyed in
    // reverse order, and the override has to end first.
    platform::richtext::ClipboardBridgeOverride useBridge{bridge};
};

TEST_F(EditorController, RegistersOnlyAPolicyThatRestricts) {
    auto open = createAppQuillController(Delta().insert("a"));
    // A policy that restricts nothing is not stored, so asking for it gives nullopt and not an
    // empty policy.
    EXPECT_EQ(content::clipboard::pasteEmbedPolicyOf(*open), std::nullopt);
    EXPECT_NE(platform::richtext::clipboardConfigOf(*open), nullptr);
    EXPECT_EQ(open->selection(), Selection::collapsed(0));

    const PasteEmbedPolicy mathOnly{QSet<QString>{"math"}};
    auto formulas = createAppQuillController(Delta(), Selection::collapsed(0), mathOnly);
    EXPECT_EQ(content::clipboard::pasteEmbedPolicyOf(*formulas), mathOnly);

    // The configuration does not keep its controller alive.
    std::weak_ptr<platform::richtext::RichTextController> watch = open;
    // Drops the only strong reference; a configuration holding another would keep the controller
    // alive for good.
    open.reset();
    EXPECT_TRUE(watch.expired());
}

TEST_F(EditorController, OnlyViewsThatEnableItGetTheCopyAction) {
    // Two characters and the final line break make a length of 3, which the cut at the end must
    // leave as it is.
    auto controller = createAppQuillController(Delta().insert("内容"), {0, 2});
    EXPECT_EQ(buildEditorActions(controller), std::nullopt);
    int todos = 0;
    const auto extra = buildEditorActions(controller, {{"insertTodo", [&](const EditorIntent&) { ++todos; }}});
    ASSERT_TRUE(extra);
    EXPECT_EQ(extra->count(copyIntentType()), 0u);
    extra->at("insertTodo")({"insertTodo"});
    EXPECT_EQ(todos, 1);

    // An editable editor copies through the toolkit: text, no HTML, no ticket.
    auto copied = async_testing::observe(platform::richtext::copySelection(controller, false));
    ASSERT_TRUE(copied->done);
    EXPECT_EQ(bridge.contents.text, QStringLiteral("内容"));
    EXPECT_EQ(bridge.contents.html, std::nullopt);
    EXPECT_FALSE(content::clipboard::clipboardProofStateOf(*controller).issuedTicket);

    // A read-only view with media options copies with HTML and the proof;
    // its cut deletes nothing.
    controller->setReadOnly(true);
    const auto actions = buildEditorActions(controller, {}, {}, {}, false, true);
    ASSERT_TRUE(actions && actions->count(copyIntentType()));
    actions->at(copyIntentType())({copyIntentType(), true});
    // The copy runs asynchronously, so the clipboard is filled only once the queued microtasks
    // have run.
    platform::async::drainMicrotasks();
    ASSERT_TRUE(bridge.contents.html);
    EXPECT_TRUE(bridge.contents.html->contains(QLatin1String("<!--lor_van-quill-proof-v1:")));
    EXPECT_TRUE(content::clipboard::clipboardProofStateOf(*controller).issuedTicket);
    EXPECT_EQ(controller->length(), 3);
}

}  // namespace
