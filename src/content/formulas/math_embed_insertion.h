#pragma once

#include "platform/json/json.h"

#include <QString>

#include <optional>

namespace platform::richtext {
class RichTextController;
}

// Putting formula embeds into an editor's document.
namespace content::formulas {

// Where a formula or symbol replaces the selection: its start and end held
// before the final line break, whichever way it was made; without a
// selection the last position, where a replacement from -1 would be out of
// range.
struct InsertionRange {
    qint64 start = 0;
    qint64 end = 0;
};
[[nodiscard]] InsertionRange insertionRangeOf(const platform::richtext::RichTextController& controller);

// A new formula embed (buildMathBlockEmbed: a missing templateId is made
// new) in place of the selected text, from the selection's start to its
// end (insertionRangeOf); the caret goes right after it.
void replaceSelectionWithMathEmbed(platform::richtext::RichTextController& controller, const QString& latex,
                                   const std::optional<platform::json::Json>& visual,
                                   std::optional<double> fontSize = std::nullopt,
                                   const std::optional<QString>& templateId = std::nullopt);

// The formula at `offset` replaced by a formula embed of these values
// (keeping `templateId` when given), with the caret right after it. When the
// position no longer holds a formula (the document changed meanwhile), the
// new formula is put in at the offset, held within the document, and nothing
// there is overwritten.
void insertCustomEmbedAt(platform::richtext::RichTextController& controller, std::optional<double> fontSize,
                         const QString& latex, qint64 offset, const std::optional<QString>& templateId,
                         const std::optional<platform::json::Json>& visual);

}  // namespace content::formulas
