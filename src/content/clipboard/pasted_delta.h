#pragma once

#include "content/clipboard/paste_embed_policy.h"
#include "platform/richtext/delta.h"

#include <QStringList>

namespace platform::richtext {
class RichTextController;
}

// What a paste does to the Deltas it inserts, and the insertion itself.
namespace content::clipboard {

// The sum of the insert lengths (UTF-16 units, one per embed).
[[nodiscard]] qint64 insertedLengthOf(const platform::richtext::Delta& delta);
// The inserts with every embed as a plain map (our embeds are maps already)
// and without empty texts; the very Delta when nothing changed.
[[nodiscard]] platform::richtext::Delta embedValuesToMaps(const platform::richtext::Delta& delta);

// Replaces the selection with the Delta and puts the caret, collapsed, at
// the selection's start plus the inserted length. False for a length below
// 1 or without a valid selection. A failing replacement throws and changes
// nothing.
bool insertDeltaAtSelection(platform::richtext::RichTextController& controller,
                            const platform::richtext::Delta& delta);

// Replaces the selection with one image embed and "\n" per source, the caret
// at the start plus twice the count. False without sources, or when the
// policy refuses images.
bool pasteImagesAtSelection(platform::richtext::RichTextController& controller, const QStringList& sources,
                            const PasteEmbedPolicy& policy);

// The copied Delta with fresh formula ids: each formula is written again as
// a custom math embed with a new template id (the id of a "template" or
// "grid" first element of its visual too), other values as they are; the
// very Delta when it holds no formula. Never changes its input.
[[nodiscard]] platform::richtext::Delta prepareInternalDeltaForPaste(const platform::richtext::Delta& delta);

// Math placeholders in the texts turned into formula embeds, then the
// policy's filter.
[[nodiscard]] platform::richtext::Delta convertMathPlaceholders(const platform::richtext::Delta& delta,
                                                                const PasteEmbedPolicy& policy);

// Every "link" that isAllowedLinkUrl refuses dropped (the text stays); the
// very Delta when every link is allowed.
[[nodiscard]] platform::richtext::Delta keepAllowedLinks(const platform::richtext::Delta& delta);

// Image embeds from outside kept only with a source that may be pasted
// (collectPastableImageSources; "data:" written again), others dropped.
[[nodiscard]] platform::richtext::Delta keepPastableImages(const platform::richtext::Delta& delta);

}  // namespace content::clipboard
