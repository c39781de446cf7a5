/*
 * Finds the formula at a selection's start: the offset is clamped into the document, the op there
 * looked up and its embed value decoded.
 */
#include "content/format/selected_math_embed.h"

#include <algorithm>

namespace content::format {

std::optional<SelectedMathEmbed> findMathEmbedAtSelection(const platform::richtext::Delta& document,
                                                          const platform::richtext::Selection& selection) {
    if (!selection.isValid()) return std::nullopt;
    const qint64 length = document.length();
    // Also catches a document of length 0, for which the clamp below would get an upper bound of
    // -1.
    const bool emptyLine = length <= 1 && std::all_of(document.ops().begin(), document.ops().end(),
                                                      [](const auto& op) { return op.isText(); });
    if (emptyLine) return std::nullopt;
    const qint64 offset = std::clamp<qint64>(selection.start(), 0, length - 1);
    const auto leaf = document.opAt(offset);
    if (!leaf || !leaf->op->isEmbed()) return std::nullopt;
    const auto data = mathEmbedDataOfEmbedValue(leaf->op->embed());
    if (!data) return std::nullopt;
    return SelectedMathEmbed{offset, *data};
}

}  // namespace content::format
