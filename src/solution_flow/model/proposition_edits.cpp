/*
 * Carries out clue edits by building new ledger and segment lists and handing them to withParts;
 * the flow passed in is not modified, and untouched records are shared with the result. A link is
 * held on both sides, in the clue's linkedSegmentIds and in the segment's propositionIds, and
 * linkPropositionToSegment updates the two together. Creating a clue for a segment means building
 * it, appending it to the ledger, linking it, and then pairing the new flow with its history
 * entry. Refused edits return none or the same flow.
 */
#include "solution_flow/model/proposition_edits.h"

#include "content/format/stored_documents.h"
#include "solution_flow/model/condition_text.h"
#include "solution_flow/model/evidence_items.h"
#include "solution_flow/model/proposition_refs.h"
#include "solution_flow/model/stored_delta.h"
#include "spectrum_editor/session/flows/solution_flow_head.h"

#include <algorithm>

namespace solution_flow::model {

namespace format = content::format;

namespace {

PropositionPtr findClue(const models::SolutionFlow& flow, const Uuid& id) {
    for (const auto& clue : ledgerOf(flow))
        if (clue->id() == id) return clue;
    return nullptr;
}

// The pointer is borrowed from the flow and must not outlive it; null when no segment has the id.
const models::SolutionSegment* findSegment(const models::SolutionFlow& flow, const Uuid& id) {
    for (const auto& segment : flow.segments())
        if (segment->id() == id) return segment.get();
    return nullptr;
}

// The clue has to be in the ledger before linking, since linkPropositionToSegment returns its flow
// unchanged for an unknown clue. For an unknown segment the clue is still appended, but no segment
// introduces it.
FlowPtr appendAndLink(const FlowPtr& flow, const PropositionPtr& clue, const Uuid& segmentId) {
    Ledger ledger = ledgerOf(*flow);
    ledger.push_back(clue);
    return linkPropositionToSegment(withParts(flow, {.ledger = std::move(ledger)}), clue->id(), segmentId);
}

PropositionCreation creation(const FlowPtr& flow, PropositionAddedEntry entry) {
    // Copied out first, because the entry is moved from below.
    const Uuid id = entry.propositionId;
    // Linking replaces the ledger record, so the clue is looked up again in the final flow. The
    // entry keeps the clue as built, with its draft flag unset, while the ledger copy has it set
    // to false.
    PropositionPtr inLedger = findClue(*flow, id);
    return PropositionCreation{flow, FlowHistoryEntry(std::move(entry)), inLedger};
}

}  // namespace

// The text is taken from the stored content and not from the document directly, so the two fields
// describe the same thing.
PropositionPtr newSolutionProposition(const Delta& document, const Uuid& id, std::vector<Uuid> linkedSegmentIds,
                                      const std::optional<Uuid>& originSegmentId,
                                      const std::optional<bool>& isUnplacedDraft) {
    const auto content = documentJsonIfNotBlank(document);
    return models::SolutionProposition::create({.id = id,
                                                .text = trimmedPlainText(content),
                                                .linkedSegmentIds = std::move(linkedSegmentIds),
                                                .originSegmentId = originSegmentId,
                                                .isUnplacedDraft = isUnplacedDraft,
                                                .contentDelta = content});
}

PropositionPtr newUnplacedProposition(const Delta& document, const std::optional<Uuid>& id) {
    return newSolutionProposition(document, id.value_or(Uuid::v4()), {}, std::nullopt, true);
}

// The draft flag is left unset here; linkPropositionToSegment later writes false.
PropositionPtr newPropositionForSegment(const Delta& document, const Uuid& segmentId, const std::optional<Uuid>& id,
                                        const std::optional<Uuid>& originSegmentId) {
    return newSolutionProposition(document, id.value_or(Uuid::v4()), {segmentId}, originSegmentId, std::nullopt);
}

FlowPtr linkPropositionToSegment(const FlowPtr& flow, const Uuid& clueId, const Uuid& segmentId) {
    if (!findSegment(*flow, segmentId) || !findClue(*flow, clueId)) return flow;
    Ledger ledger;
    for (const auto& clue : ledgerOf(*flow)) {
        if (clue->id() != clueId) {
            ledger.push_back(clue);
            continue;
        }
        auto ids = clue->linkedSegmentIds();
        ids.push_back(segmentId);
        ids = sortedUniqueIds(std::move(ids));
        // An existing link is not enough to keep the record: a clue whose draft flag is unset or
        // true is still copied to set it to false. The comparison must come before ids is moved
        // into the copy.
        const bool same = ids == clue->linkedSegmentIds() && clue->isUnplacedDraft() == std::optional<bool>(false);
        ledger.push_back(same ? clue : clue->copyWith({.linkedSegmentIds = std::move(ids), .isUnplacedDraft = false}));
    }
    Segments segments;
    for (const auto& segment : flow->segments()) {
        // The two sides are checked separately, so a clue that already lists the segment still
        // gets added to a segment that does not list the clue.
        if (segment->id() != segmentId || containsId(propositionIdsOf(*segment), clueId)) {
            segments.push_back(segment);
            continue;
        }
        auto ids = propositionIdsOf(*segment);
        ids.push_back(clueId);
        segments.push_back(segment->copyWith({.propositionIds = sortedUniqueIds(std::move(ids))}));
    }
    return withParts(flow, {.segments = std::move(segments), .ledger = std::move(ledger)});
}

FlowPtr addPropositionToFlow(const FlowPtr& flow, const Delta& document, const Uuid& segmentId, const Uuid& clueId,
                             const std::optional<Uuid>& originSegmentId) {
    return appendAndLink(flow, newPropositionForSegment(document, segmentId, clueId, originSegmentId), segmentId);
}

// Runs in two passes: the complete new ledger first, then the segments, whose condition texts are
// computed from that ledger.
FlowPtr applyPropositionContent(const FlowPtr& flow, const Uuid& clueId, const Delta& document) {
    const auto content = documentJsonIfNotBlank(document);
    const QString text = trimmedPlainText(content);
    Ledger ledger;
    PropositionPtr updated;
    for (const auto& clue : ledgerOf(*flow)) {
        if (clue->id() != clueId) {
            ledger.push_back(clue);
            continue;
        }
        // The content goes through replaceWith so that a blank document clears the old content.
        ledger.push_back(clue->copyWith({.text = text, .contentDelta = replaceWith(content)}));
        // Should the ledger hold the id more than once, each such clue is updated and the first
        // one serves to rebuild the evidence.
        if (!updated) updated = ledger.back();
    }
    if (!updated) return flow;
    Segments segments;
    bool segmentsChanged = false;
    for (const auto& segment : flow->segments()) {
        // Items naming the clue are rebuilt from the updated record but keep their own qualifier
        // text; other items are handed back as they are. No result means that nothing in this
        // segment changed, and its record is reused.
        auto claims = mapClaimsItems(segment->matchClaims(), [&](const EvidencePtr& item) {
            return item->propositionId() == clueId ? evidenceFromProposition(*updated, item->qualifierText()) : item;
        });
        if (!claims) {
            segments.push_back(segment);
            continue;
        }
        segmentsChanged = true;
        models::SolutionSegment::Patch patch;
        // Computed before the next line moves the claims away.
        patch.currentConditionsDelta = replaceWith(conditionTextOfClaims(*claims, ledger));
        patch.matchClaims = std::move(*claims);
        segments.push_back(segment->copyWith(patch));
    }
    // The ledger can be moved only now, because the loop above still reads it for the condition
    // texts.
    FlowParts parts{.ledger = std::move(ledger)};
    // Left out when no segment changed, so the flow keeps its present segment list.
    if (segmentsChanged) parts.segments = std::move(segments);
    return withParts(flow, std::move(parts));
}

Delta initialPropositionDocument(const models::SolutionProposition& clue) {
    const auto shown = propositionDisplayText(clue);
    return format::documentFromStoredText(shown.value_or(QString()));
}

// Walks the ops with a running offset and cuts each one to its overlap with the range. For the ops
// "abc", an embed of length 1 and "def\n", the range 2 to 5 gives "c", the embed and "d", and then
// a line break is added.
Delta sliceDocument(const Delta& document, qint64 start, qint64 end) {
    Delta slice;
    qint64 offset = 0;
    for (const auto& op : document.ops()) {
        if (!op.isInsert()) continue;
        const qint64 length = op.length();
        const qint64 from = std::max(start, offset);
        const qint64 to = std::min(end, offset + length);
        if (from < to) {
            if (op.isText()) {
                // The overlap is in document offsets, so the op's own start is subtracted to get a
                // position inside its text.
                const QString piece = op.text().mid(from - offset, to - from);
                if (!piece.isEmpty()) slice.insert(piece, op.attributes());
            } else {
                slice.insertEmbed(op.embed(), op.attributes());
            }
        }
        offset += length;
        if (offset >= end) break;
    }
    if (slice.isEmpty()) return format::emptyDocument();
    // An embed at the end, or text cut before its line break, would not close the last line, so
    // one is added.
    const auto& last = slice.ops().back();
    if (!(last.isText() && last.text().endsWith(QLatin1Char('\n')))) slice.insert(QStringLiteral("\n"));
    return slice;
}

// The clue is linked to the segment but gets no origin, unlike one from createStemProposition,
// which records the segment as both.
std::optional<PropositionCreation> createPropositionFromField(const FlowPtr& flow, const Delta& document,
                                                              const std::optional<Uuid>& segmentId, bool allowEmpty) {
    if (!segmentId) return std::nullopt;
    const auto candidate = newPropositionForSegment(document, *segmentId);
    if (!allowEmpty && candidate->text().isEmpty()) return std::nullopt;
    return creation(appendAndLink(flow, candidate, *segmentId),
                    PropositionAddedEntry{.propositionId = candidate->id(),
                                          .segmentId = segmentId,
                                          .captureEmbeds = true,
                                          .proposition = candidate});
}

std::optional<PropositionCreation> createStemProposition(const FlowPtr& flow, const Delta& document,
                                                         const std::optional<Uuid>& selectedSegmentId) {
    if (!selectedSegmentId) return std::nullopt;
    const auto* segment = findSegment(*flow, *selectedSegmentId);
    // The selected id may name no segment of this flow, so the null test must come before the
    // segment is dereferenced.
    if (!segment || !editor::isStemAnalysisSegment(*flow, *segment)) return std::nullopt;
    if (!documentJsonIfNotBlank(document)) return std::nullopt;
    const auto clue = newPropositionForSegment(document, *selectedSegmentId, Uuid::v4(), *selectedSegmentId);
    return creation(appendAndLink(flow, clue, *selectedSegmentId),
                    PropositionAddedEntry{.propositionId = clue->id(),
                                          .segmentId = selectedSegmentId,
                                          .captureEmbeds = false,
                                          .proposition = clue});
}

std::optional<PropositionCreation> addPropositionFromOverlay(const FlowPtr& flow, const Delta& document) {
    if (!documentJsonIfNotBlank(document)) return std::nullopt;
    const auto clue = newUnplacedProposition(document);
    if (clue->text().isEmpty()) return std::nullopt;
    Ledger ledger = ledgerOf(*flow);
    ledger.push_back(clue);
    // The entry names no segment because the draft is only added to the ledger and linked to
    // nothing.
    return creation(withParts(flow, {.ledger = std::move(ledger)}),
                    PropositionAddedEntry{.propositionId = clue->id(), .captureEmbeds = false, .proposition = clue});
}

std::optional<QString> extractStemClueDraft(const Delta& stemDocument, const platform::richtext::Selection& selection) {
    if (selection.isCollapsed()) return std::nullopt;
    const qint64 start = selection.start();
    const qint64 end = selection.end();
    if (start < 0 || start >= end) return std::nullopt;
    // The cut is made in the document before conversion to plain text: selection offsets count an
    // embed by its op length, while its marker "[embed]" takes seven characters, so the same
    // offsets would select other text in the plain form.
    const auto json = documentJsonIfNotBlank(sliceDocument(stemDocument, start, end));
    if (!json) return std::nullopt;
    QString text = trimmedPlainText(json);
    if (text.isEmpty()) return std::nullopt;
    return text;
}

StemDraftConfirmation confirmStemClueDraft(const FlowPtr& flow, const QString& draftText,
                                           const std::optional<Uuid>& selectedSegmentId) {
    const QString text = draftText.trimmed();
    if (text.isEmpty()) return {};
    const Delta document = format::documentFromStoredText(text);
    if (!documentJsonIfNotBlank(document)) return {};
    // The draft is cleared even if no clue comes out of it, for instance when the selected segment
    // is not the stem-analysis one; callers have to test the two fields separately.
    return StemDraftConfirmation{true, createStemProposition(flow, document, selectedSegmentId)};
}

std::optional<ExistingPropositionInsert> insertExistingProposition(const FlowPtr& flow, const PropositionPtr& clue,
                                                                   const std::optional<Uuid>& segmentId) {
    if (!segmentId || !propositionHasText(*clue)) return std::nullopt;
    // Judged by the clue record passed in, not by the flow's ledger, so callers should pass the
    // current record.
    const bool needsLink = !containsId(clue->linkedSegmentIds(), *segmentId);
    const FlowPtr result = needsLink ? linkPropositionToSegment(flow, clue->id(), *segmentId) : flow;
    // Linking may have replaced the ledger record, so the one to embed is read from the resulting
    // flow; the clue passed in is used only if the ledger does not hold it.
    PropositionPtr target = findClue(*result, clue->id());
    return ExistingPropositionInsert{result, target ? target : clue, needsLink};
}

}  // namespace solution_flow::model
