#pragma once

#include "content/format/math_embed_data.h"
#include "platform/richtext/delta.h"
#include "platform/richtext/selection.h"

#include <optional>

namespace content::format {

// The formula at the caret of an editor, to be edited in place.
struct SelectedMathEmbed {
    qint64 offset;
    MathEmbedData data;
};

// The formula held by the position at the selection's start (clamped to the
// document). A caret right after a formula finds what follows it, not the
// formula. None without a selection or in an empty document.
[[nodiscard]] std::optional<SelectedMathEmbed> findMathEmbedAtSelection(const platform::richtext::Delta& document,
                                                                        const platform::richtext::Selection& selection);

}  // namespace content::format
