/*
 * Fills one configuration object with callbacks that forward to the paste, image and copy
 * functions. The policy and the controller getter are bound by value, so the callbacks stay usable
 * after this call returns, and the getter is not called while the configuration is built.
 */
#include "content/clipboard/clipboard_config_builder.h"

#include "content/clipboard/clipboard_text.h"
#include "content/clipboard/embed_builder_texts.h"
#include "content/clipboard/pasted_delta.h"
#include "content/clipboard/pasted_images.h"

namespace content::clipboard {

using platform::richtext::Delta;

platform::richtext::ClipboardConfig buildClipboardConfig(PasteEmbedPolicy policy, ControllerGetter controllerOf) {
    // controllerOf is moved from after this line; a hook that needs the controller must capture
    // context.
    const PasteContext context{policy, std::move(controllerOf)};
    platform::richtext::ClipboardConfig config;
    config.onClipboardPaste = [context](platform::richtext::PasteSession& session) {
        return handleClipboardPaste(context, session);
    };
    config.onDeltaPaste = [policy](const Delta& delta, bool external) {
        return handleDeltaPaste(policy, delta, external);
    };
    config.onImagePaste = [](const QByteArray& bytes, const std::optional<QString>& mimeType) {
        return pasteImageBytesAsDataUri(bytes, mimeType);
    };
    config.onPlainTextPaste = &handlePlainTextPaste;
    config.onUnprocessedPaste = [context](platform::richtext::PasteSession& session) {
        return handleUnprocessedPaste(context, session);
    };

    // Set in both cases, so filterByPolicy is never an empty function; without restrictions it
    // returns the Delta unchanged.
    if (policy.restricts())
        config.filterByPolicy = [policy](const Delta& delta) { return filterEmbedsByPolicy(delta, policy); };
    else
        config.filterByPolicy = [](const Delta& delta) { return delta; };
    config.insertImages = [policy](platform::richtext::RichTextController& controller, const QStringList& sources) {
        return pasteImagesAtSelection(controller, sources, policy);
    };
    config.resolveImageSources = &collectPastableImageSources;

    config.embedPlainText = &embedBuilderPlainText;
    // Both sides are normalised first because the match itself forgives only trailing breaks:
    // "a\r\nb" becomes "a\nb", which then matches "a\nb\n".
    config.copiedTextMatches = [](const QString& copied, const QString& pasted) {
        return clipboardTextsMatch(normalizeClipboardText(copied), normalizeClipboardText(pasted));
    };
    config.prepareCopiedDelta = [](const Delta& delta) { return keepAllowedLinks(prepareInternalDeltaForPaste(delta)); };
    return config;
}

}  // namespace content::clipboard
