#pragma once

#include <QString>

// The stem clue draft as the author reads and edits it. The draft is stored
// text whose formulas are "[[math:" + URI-encoded LaTeX + "]]" markers; the
// card shows each marker with its LaTeX readable and encodes it again when
// the draft is confirmed, so "F=ma" reads as "[[math:F=ma]]", not
// "[[math:F%3Dma]]".
namespace solution_flow::segments {

// Each marker's LaTeX decoded, unless the LaTeX holds "]]" (it would end the
// marker early) and so stays encoded.
[[nodiscard]] QString readableStemDraftText(const QString& stored);

// Each marker's text encoded again: a marker already in encoded form (as
// readableStemDraftText leaves one) stays as it is.
[[nodiscard]] QString storedStemDraftText(const QString& shown);

}  // namespace solution_flow::segments
