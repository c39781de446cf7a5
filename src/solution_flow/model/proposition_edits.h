#pragma once

#include "solution_flow/model/flow_history_entries.h"
#include "solution_flow/model/flow_records.h"

#include "platform/richtext/delta.h"
#include "platform/richtext/selection.h"

#include <QString>

#include <optional>

// The clue edits of the flow editor as pure steps: each gives the new flow
// and, where the edit is undoable, the history entry to push before it is
// installed. The page keeps the focus, caret and frame bookkeeping.
namespace solution_flow::model {

using platform::richtext::Delta;

// A clue from a document: its JSON when it shows text (else no content),
// its trimmed plain text, and the other fields as given.
[[nodiscard]] PropositionPtr newSolutionProposition(const Delta& document, const Uuid& id,
                                                    std::vector<Uuid> linkedSegmentIds,
                                                    const std::optional<Uuid>& originSegmentId,
                                                    const std::optional<bool>& isUnplacedDraft);
// An unplaced draft: no links, no origin (a new id when none is given).
[[nodiscard]] PropositionPtr newUnplacedProposition(const Delta& document, const std::optional<Uuid>& id = {});
// A clue linked to the segment it is created for.
[[nodiscard]] PropositionPtr newPropositionForSegment(const Delta& document, const Uuid& segmentId,
                                                      const std::optional<Uuid>& id = {},
                                                      const std::optional<Uuid>& originSegmentId = {});

// The clue linked to the segment (sorted, distinct, no longer a draft) and
// introduced by it. The same flow when either is missing.
[[nodiscard]] FlowPtr linkPropositionToSegment(const FlowPtr& flow, const Uuid& clueId, const Uuid& segmentId);
// A new clue appended to the ledger and linked to the segment.
[[nodiscard]] FlowPtr addPropositionToFlow(const FlowPtr& flow, const Delta& document, const Uuid& segmentId,
                                           const Uuid& clueId, const std::optional<Uuid>& originSegmentId = {});

// The clue's content and text from the document (no content when it is
// blank), and every item naming the clue rebuilt from it with the condition
// texts of the segments that changed. Not recorded in the history.
[[nodiscard]] FlowPtr applyPropositionContent(const FlowPtr& flow, const Uuid& clueId, const Delta& document);
// What the clue content dialog starts from.
[[nodiscard]] Delta initialPropositionDocument(const models::SolutionProposition& clue);

// The part of a document between two offsets: overlapping text, whole
// embeds, attributes kept, ending with a line break; the empty document when
// nothing overlaps.
[[nodiscard]] Delta sliceDocument(const Delta& document, qint64 start, qint64 end);

// An undoable clue creation: the flow to install, the entry to push before
// it, and the new clue.
struct PropositionCreation {
    FlowPtr flow;
    FlowHistoryEntry entry;
    PropositionPtr proposition;
};

// A clue created from a segment field's document, for its embed to go in at
// the caret; none without a segment, or for a blank document unless empty
// clues are allowed. Its entry captures the embeds once they are in.
[[nodiscard]] std::optional<PropositionCreation> createPropositionFromField(
    const FlowPtr& flow, const Delta& document, const std::optional<Uuid>& segmentId, bool allowEmpty = false);
// A clue of the stem-analysis segment (its origin), none unless that segment
// is selected and the document shows text.
[[nodiscard]] std::optional<PropositionCreation> createStemProposition(const FlowPtr& flow, const Delta& document,
                                                                       const std::optional<Uuid>& selectedSegmentId);
// An unplaced draft typed in the clue overlay, appended to the ledger; none
// for a blank document.
[[nodiscard]] std::optional<PropositionCreation> addPropositionFromOverlay(const FlowPtr& flow,
                                                                           const Delta& document);

// The plain text of the selected part of the stem, for the stem clue draft
// (formulas as their markers, other embeds "[embed]"); none for a collapsed
// or empty selection or a blank slice.
[[nodiscard]] std::optional<QString> extractStemClueDraft(const Delta& stemDocument,
                                                          const platform::richtext::Selection& selection);
struct StemDraftConfirmation {
    bool clearsDraft = false;  // the draft text made a document that shows text
    std::optional<PropositionCreation> created;
};
[[nodiscard]] StemDraftConfirmation confirmStemClueDraft(const FlowPtr& flow, const QString& draftText,
                                                         const std::optional<Uuid>& selectedSegmentId);

// Inserting an existing clue from a field: the clue linked to the field's
// segment when it was not, and the ledger clue to embed. `linked` tells the
// page to wait a frame (the field is rebuilt with the new ledger first).
// None for a clue without text or a field without segment. Not recorded.
struct ExistingPropositionInsert {
    FlowPtr flow;
    PropositionPtr target;
    bool linked = false;
};
[[nodiscard]] std::optional<ExistingPropositionInsert> insertExistingProposition(
    const FlowPtr& flow, const PropositionPtr& clue, const std::optional<Uuid>& segmentId);

}  // namespace solution_flow::model
