/*
 * Writes formula embeds into a document through the controller's replace(), either over the
 * selection or at a known offset. Both ways keep the position before the final line break and put
 * the caret behind the new embed.
 */
#include "content/formulas/math_embed_insertion.h"

#include "content/format/math_embed_data.h"
#include "platform/richtext/rich_text_controller.h"

#include <algorithm>

namespace content::formulas {

namespace {

using platform::richtext::Delta;
using platform::richtext::Selection;

}  // namespace

InsertionRange insertionRangeOf(const platform::richtext::RichTextController& controller) {
    const Selection selection = controller.selection();
    // The length counts the final line break: with length 6 the last usable position is 5. The
    // outer max keeps an empty document at 0.
    const qint64 last = std::max<qint64>(controller.length() - 1, 0);
    if (!selection.isValid()) return {last, last};
    return {std::min(selection.start(), last), std::min(selection.end(), last)};
}

void replaceSelectionWithMathEmbed(platform::richtext::RichTextController& controller, const QString& latex,
                                   const std::optional<platform::json::Json>& visual, std::optional<double> fontSize,
                                   const std::optional<QString>& templateId) {
    const auto range = insertionRangeOf(controller);
    const auto embed = content::format::buildMathBlockEmbed(fontSize, latex, templateId, visual);
    // An embed takes up one position. A selection from 2 to 5 removes three positions, puts the
    // embed at 2 and the caret at 3.
    controller.replace(range.start, range.end - range.start, Delta().insertEmbed(embed),
                       Selection::collapsed(range.start + 1));
}

void insertCustomEmbedAt(platform::richtext::RichTextController& controller, std::optional<double> fontSize,
                         const QString& latex, qint64 offset, const std::optional<QString>& templateId,
                         const std::optional<platform::json::Json>& visual) {
    // The inner max also keeps the upper bound from falling below the lower one, which std::clamp
    // requires.
    const qint64 at = std::clamp<qint64>(offset, 0, std::max<qint64>(controller.length() - 1, 0));
    const auto leaf = controller.document().opAt(at);
    // Text or another kind of embed at this position fails the test, so nothing is removed and the
    // formula goes in before it.
    const bool holdsFormula =
        leaf && leaf->op->isEmbed() && content::format::mathPayloadOfEmbedValue(leaf->op->embed()).has_value();
    const auto embed = content::format::buildMathBlockEmbed(fontSize, latex, templateId, visual);
    controller.replace(at, holdsFormula ? 1 : 0, Delta().insertEmbed(embed), Selection::collapsed(at + 1));
}

}  // namespace content::formulas
