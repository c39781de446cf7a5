/*
 * Guards the running time of clipboard export and paste on generated input of about a megabyte.
 * One test exports a document to HTML and text; the other pastes a generated page into an editor
 * controller through an in-memory bridge. Both measure real time against a shared limit and check
 * that substantial output appeared, so doing no work cannot pass as fast.
 */
#include "content/clipboard/clipboard_export.h"
#include "content/editor/app_quill_controller.h"
#include "generated_content.h"
#include "platform/async/virtual_time_test.h"
#include "platform/richtext/clipboard_actions.h"
#include "platform/richtext/memory_clipboard_bridge.h"
#include "platform/richtext/rich_text_controller.h"

#include <gtest/gtest.h>

#include <chrono>

namespace {

using async_testing::observe;
using async_testing::pumpEventsUntil;
using namespace std::chrono_literals;

constexpr qint64 kMiB = 1024 * 1024;

// Generous limits that a quadratic slip still breaks (it would take hours on a
// megabyte), with room for sanitizers and a machine busy running every test.
constexpr auto kLimit = 30s;

// Named separately so these tests form their own suite; setup comes from the virtual-time base.
class ClipboardScale : public async_testing::VirtualTimeTest {};

TEST_F(ClipboardScale, ExportsAMegabyteDocumentInTime) {
    const auto document = testing_clipboard::generatedDocument(kMiB);
    // Read from steady_clock, which virtual time does not move, so it measures real work.
    const auto started = std::chrono::steady_clock::now();
    const QString html = content::clipboard::deltaToClipboardHtml(document, false);
    const QString text = content::clipboard::plainTextOfDeltaSelection(document, false);
    const auto elapsed = std::chrono::steady_clock::now() - started;
    EXPECT_LT(elapsed, kLimit);
    RecordProperty("milliseconds", int(std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count()));
    // A minimum size, because an export that stopped early would also meet the limit.
    EXPECT_GT(html.size(), 100000);
    EXPECT_FALSE(text.isEmpty());
}

TEST_F(ClipboardScale, PastesAMegabytePageIntoAMegabyteDocumentInTime) {
    platform::richtext::MemoryClipboardBridge bridge;
    // Declared after bridge, so the override is removed before the bridge it refers to is
    // destroyed.
    platform::richtext::ClipboardBridgeOverride useBridge(bridge);
    bridge.contents = {QStringLiteral("page"), testing_clipboard::generatedBrowserPage(kMiB), std::nullopt};
    auto controller = content::editor::createAppQuillController(testing_clipboard::generatedDocument(kMiB),
                                                                platform::richtext::Selection::collapsed(100));
    // Taken before the paste, so the final check measures growth and not the megabyte already
    // there.
    const qint64 before = controller->length();
    const auto started = std::chrono::steady_clock::now();
    auto pasted = observe(platform::richtext::paste(controller));
    // Runs the continuations that are already queued; the parsed page needs the event loop below.
    platform::async::drainMicrotasks();
    // The page is parsed on a worker and comes back through the event loop.
    pumpEventsUntil([&] { return pasted->done; }, std::chrono::seconds(30));
    const auto elapsed = std::chrono::steady_clock::now() - started;
    EXPECT_LT(elapsed, kLimit);
    RecordProperty("milliseconds", int(std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count()));
    // Stops here on a timeout, since the result and the new length mean nothing until the paste is
    // done.
    ASSERT_TRUE(pasted->done);
    EXPECT_TRUE(pasted->value.value_or(false));
    EXPECT_GT(controller->length() - before, 50000);
}

}  // namespace
