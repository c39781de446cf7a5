/*
 * Stores a ClipboardConfig as a named attachment of its controller, so each controller has its
 * own.
 */
#include "platform/richtext/clipboard_config.h"

#include "platform/richtext/rich_text_controller.h"

namespace platform::richtext {

namespace {

// Installing and looking up must use the same name.
const QString kAttachmentName = QStringLiteral("clipboardConfig");

}  // namespace

void installClipboardConfig(RichTextController& controller, ClipboardConfig config) {
    controller.attach(kAttachmentName, std::move(config));
}

const ClipboardConfig* clipboardConfigOf(const RichTextController& controller) {
    return controller.attachment<ClipboardConfig>(kAttachmentName);
}

}  // namespace platform::richtext
