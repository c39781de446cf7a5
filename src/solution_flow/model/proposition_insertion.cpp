/*
 * Turns a selection into a change that keeps, embeds and removes in one pass, with every position
 * clamped to the document.
 */
#include "solution_flow/model/proposition_insertion.h"

#include "solution_flow/model/proposition_block_embed.h"

#include <algorithm>

namespace solution_flow::model {

PropositionInsertEdit insertPropositionAtSelection(const platform::richtext::Delta& document,
                                                   const platform::richtext::Selection& selection,
                                                   const models::SolutionProposition& clue) {
    const qint64 last = std::max<qint64>(document.length() - 1, 0);
    qint64 start = last;
    qint64 length = 0;
    if (selection.isValid()) {
        start = std::clamp<qint64>(selection.start(), 0, last);
        // For a document of length 10, `last` is 9. A selection from 4 to 20 gives start 4, length
        // 5 and caret 5, as the embed takes one position.
        length = std::clamp<qint64>(selection.end() - selection.start(), 0, last - start);
    }
    PropositionInsertEdit edit;
    edit.change.retain(start).insertEmbed(PropositionBlockEmbed::fromProposition(clue).embedValue()).remove(length);
    edit.caret = start + 1;
    return edit;
}

}  // namespace solution_flow::model
