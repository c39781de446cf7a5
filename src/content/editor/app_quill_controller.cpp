/*
 * Builds an editor controller and its clipboard configuration, each of which needs the other. The
 * configuration comes first, with a getter over an empty weak slot; the slot is filled once the
 * controller exists, before the configuration is installed.
 */
#include "content/editor/app_quill_controller.h"

#include "content/clipboard/clipboard_config_builder.h"
#include "platform/richtext/rich_text_controller.h"

namespace content::editor {

std::shared_ptr<platform::richtext::RichTextController> createAppQuillController(
    platform::richtext::Delta document, platform::richtext::Selection selection,
    content::clipboard::PasteEmbedPolicy policy) {
    // Weak, so that the configuration the controller owns does not keep it.
    auto slot = std::make_shared<std::weak_ptr<platform::richtext::RichTextController>>();
    // The getter yields null until the slot is filled below, and again once the last owner
    // releases the controller.
    auto config = content::clipboard::buildClipboardConfig(policy, [slot] { return slot->lock(); });
    auto controller = platform::richtext::RichTextController::create(std::move(document), selection);
    *slot = controller;
    platform::richtext::installClipboardConfig(*controller, std::move(config));
    content::clipboard::registerPasteEmbedPolicy(*controller, policy);
    return controller;
}

}  // namespace content::editor
