#pragma once

#include "solution_flow/model/flow_records.h"
#include "solution_flow/model/solution_steps.h"

#include "platform/richtext/delta.h"

#include <QSet>
#include <QString>

#include <optional>
#include <vector>

// The clue picker's sections (one per source: the segment where a clue
// originates, the unplaced clues, the clues without a source), its search,
// the clues already in a field, and what a tap on a clue row does.
namespace solution_flow::model {

struct PropositionSourceGroup {
    QString key;    // "segment:" + id, "unplaced" or "unclassified"
    QString title;  // label + " (" + count + ")"
    std::optional<Uuid> segmentId;
    Ledger propositions;  // in the order given
};

// Segment sections step by step in flow order, then "未落点", then "未归类来源".
// A query (trimmed, case-folded) keeps the sections whose title or some
// clue's shown text contains it, each whole. A clue is searched by the
// words it shows: the plain text of its content (formulas as their
// markers), else its trimmed text; never by its stored JSON.
[[nodiscard]] std::vector<PropositionSourceGroup> groupPropositionsBySource(const models::SolutionFlow& flow,
                                                                            const Ledger& clues, const QString& query,
                                                                            const StepLabels& segmentLabels);

// The text a clue is searched by.
[[nodiscard]] QString propositionSearchText(const models::SolutionProposition& clue);

// The clue ids (lower-case text) of the direct clue embeds of a document.
[[nodiscard]] QSet<QString> propositionIdsInDocument(const platform::richtext::Delta& document);

LORVAN_ENUM(PropositionRowTap, trace, noteNoOccurrence)
// An unplaced clue that nothing embeds or names shows "暂无出现位置" under its
// row; any other clue is traced.
[[nodiscard]] PropositionRowTap traceOrNote(const models::SolutionFlow& flow, const models::SolutionProposition& clue);

}  // namespace solution_flow::model
