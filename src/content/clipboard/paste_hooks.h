#pragma once

#include "content/clipboard/paste_embed_policy.h"
#include "platform/richtext/delta.h"

#include <QString>

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>

namespace platform::richtext {
class PasteSession;
class RichTextController;
}  // namespace platform::richtext

// The hooks of the system's clipboard configuration.
namespace content::clipboard {

using ControllerGetter = std::function<std::shared_ptr<platform::richtext::RichTextController>()>;

// What the hooks of one controller share: its policy and the way to it.
struct PasteContext {
    PasteEmbedPolicy policy;
    ControllerGetter controllerOf;
};

// First chance for every paste. The controller's own copy (a strong proof,
// or the one-time legacy match, and the copy buffer's text) is pasted from
// the copy buffer with fresh formula ids; else a text with math
// placeholders and no markup of its own becomes formulas, unless it is the
// text of the copy buffer, which the toolkit's plain-text step pastes whole.
// A second paste started while one runs on the controller answers false at
// once. True when it inserted something.
[[nodiscard]] QCoro::Task<bool> handleClipboardPaste(PasteContext context, platform::richtext::PasteSession& session);

// Asked when the clipboard holds no plain text: math placeholders, then
// image bytes (with the HTML's further images when it lists more than one),
// then the HTML's images. True when it inserted something.
[[nodiscard]] QCoro::Task<bool> handleUnprocessedPaste(PasteContext context, platform::richtext::PasteSession& session);

// The Delta read from outside HTML: placeholders become formulas, the
// policy filters, images keep only sources that may be pasted and links
// only allowed ones. None (keep it) when not from outside.
[[nodiscard]] std::optional<platform::richtext::Delta> handleDeltaPaste(const PasteEmbedPolicy& policy,
                                                                        const platform::richtext::Delta& delta,
                                                                        bool external);

// The text to paste: normalizeClipboardText of the clipboard's text.
[[nodiscard]] QString handlePlainTextPaste(const QString& text);

}  // namespace content::clipboard
