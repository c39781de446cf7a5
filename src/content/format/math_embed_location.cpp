/*
 * Finds a formula in a document again from a remembered offset, which edits may have shifted. It
 * tries the op at that offset first and then walks all inserts, keeping the nearest match.
 */
#include "content/format/math_embed_location.h"

#include "content/format/math_embed_data.h"

#include <algorithm>

namespace content::format {

namespace {

bool matches(const platform::json::Json& embed, const QString& latex, const std::optional<QString>& templateId) {
    const auto data = mathEmbedDataOfEmbedValue(embed);
    if (!data) return false;
    // With an id given, a formula that has no id does not match, even if its LaTeX is the same.
    return templateId ? data->templateId == templateId : data->latex == latex;
}

}  // namespace

std::optional<qint64> locateMathEmbedOffset(const platform::richtext::Delta& document, const QString& latex,
                                            qint64 offset, const std::optional<QString>& templateId) {
    const qint64 length = document.length();
    // An empty document would give the clamp an upper bound of -1, below its lower one, which
    // std::clamp does not allow.
    if (length > 0) {
        const qint64 at = std::clamp<qint64>(offset, 0, length - 1);
        const auto leaf = document.opAt(at);
        if (leaf && leaf->op->isEmbed() && matches(leaf->op->embed(), latex, templateId)) return at;
    }
    std::optional<qint64> nearest;
    qint64 position = 0;
    for (const auto& op : document.ops()) {
        if (!op.isInsert()) continue;
        if (op.isEmbed() && matches(op.embed(), latex, templateId)) {
            const qint64 distance = position > offset ? position - offset : offset - position;
            const qint64 best = nearest ? (*nearest > offset ? *nearest - offset : offset - *nearest) : 0;
            // Strictly less keeps the earlier of two equals: for offset 5 and matches at 3 and 7,
            // both distances are 2 and 3 stays.
            if (!nearest || distance < best) nearest = position;
        }
        // Advances past non-matching inserts too, so position is always the start of the next one.
        position += op.length();
    }
    return nearest;
}

}  // namespace content::format
