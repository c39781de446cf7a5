/*
 * Tells whether a clue embed is the first citation of its clue in a flow, a later one, or one that
 * cannot be placed. A card's context, clue id and ordinal are made into a reference, which is then
 * looked up among the embed references collected from the flow. The lookup goes through an index
 * that remembers collection order, because that order alone decides which embed counts as first.
 * The field kind a context needs can travel with an editor as a Qt property.
 */
#include "solution_flow/model/proposition_embed_tone.h"

#include "solution_flow/model/proposition_card_ids.h"

#include <QObject>
#include <QVariant>

namespace solution_flow::model {

namespace {

// The setter and the getter below must use this same name, or a marked editor would read as
// unmarked.
constexpr char kClueFieldProperty[] = "lorvanClueFieldKind";

// Every kind without a case of its own counts as a segment text, and so would a kind added later.
PropositionRefSourceType sourceOfField(PropositionRefFieldKind field) {
    switch (field) {
        case PropositionRefFieldKind::premiseDelta: return PropositionRefSourceType::premiseEmbedRef;
        case PropositionRefFieldKind::ledgerContent: return PropositionRefSourceType::ledgerEmbedRef;
        default: return PropositionRefSourceType::segmentEmbedRef;
    }
}

}  // namespace

QString segmentStepKeyById(const models::SolutionFlow& flow, const Uuid& segmentId) {
    // Null entries in the segment list are skipped.
    for (const auto& segment : flow.segments())
        if (segment && segment->id() == segmentId) return segmentStepKey(*segment);
    return {};
}

// Because the step key is left out, a reference built without a flow, whose step key is empty, can
// still match.
bool isSamePropositionOccurrence(const PropositionRef& a, const PropositionRef& b) {
    return a.propId == b.propId && a.segId == b.segId && a.field == b.field && a.deltaOcc == b.deltaOcc &&
           a.stagePath == b.stagePath && a.evidenceIndex == b.evidenceIndex && a.hostPropId == b.hostPropId;
}

PropositionEmbedToneIndex::PropositionEmbedToneIndex(const models::SolutionFlow& flow) {
    for (auto& ref : collectPropositionRefs(flow)) {
        if (!isEmbedSource(ref.source)) continue;
        // The size before the push is the position the reference is about to get: the third embed
        // kept is stored under 2. The clue id must also be read before the reference is moved.
        byClue_[ref.propId].push_back(embeds_.size());
        embeds_.push_back(std::move(ref));
    }
}

PropositionEmbedTone PropositionEmbedToneIndex::toneOf(const PropositionRef& ref) const {
    if (!isEmbedSource(ref.source) || !ref.deltaOcc) return PropositionEmbedTone::fallback;
    const auto at = byClue_.find(ref.propId);
    if (at == byClue_.end()) return PropositionEmbedTone::fallback;
    // With a clue at positions 1 and 4, a match at 1 is the origin and a match at 4 a reuse.
    for (const auto position : at->second)
        if (isSamePropositionOccurrence(embeds_[position], ref))
            return position == at->second.front() ? PropositionEmbedTone::origin : PropositionEmbedTone::reuse;
    // The clue is cited in the flow, but not at this place.
    return PropositionEmbedTone::fallback;
}

PropositionEmbedTone propositionToneInFlow(const PropositionRef& ref, const models::SolutionFlow& flow) {
    // Collects the whole flow's references for one answer; callers with many cards should hold an
    // index.
    return PropositionEmbedToneIndex(flow).toneOf(ref);
}

std::optional<PropositionRef> propositionEmbedRefOf(const PropositionEmbedCardContext& context, const QString& clueId,
                                                    int ordinal) {
    if (!context.fieldKind || clueId.isEmpty() || ordinal < 0) return std::nullopt;
    // An empty text would mint a new id: it cites nothing here.
    const auto id = propositionIdOrNew(clueId);
    if (!id) return std::nullopt;
    const auto field = *context.fieldKind;
    const bool ledger = field == PropositionRefFieldKind::ledgerContent;
    // The step key needs both a flow and a segment. Reference fields not named here keep their
    // defaults.
    return PropositionRef{
        .propId = *id,
        .stepKey = context.flow && context.segmentId ? segmentStepKeyById(*context.flow, *context.segmentId) : QString(),
        .segId = ledger ? std::nullopt : context.segmentId,
        .field = field,
        .source = sourceOfField(field),
        .deltaOcc = ordinal};
}

std::optional<PropositionEmbedTone> propositionCardToneForEmbed(const PropositionEmbedCardContext& context,
                                                                const QString& clueId, int ordinal,
                                                                const PropositionEmbedToneIndex& index) {
    const auto ref = propositionEmbedRefOf(context, clueId, ordinal);
    if (!ref) return std::nullopt;
    // The tone comes from the index alone, so the index must be built from the flow the card
    // shows.
    return index.toneOf(*ref);
}

std::optional<PropositionEmbedTone> propositionCardToneForEmbed(const PropositionEmbedCardContext& context,
                                                                const QString& clueId, int ordinal) {
    const auto ref = propositionEmbedRefOf(context, clueId, ordinal);
    if (!ref) return std::nullopt;
    // Fallback means there is a reference but no flow to place it in; none means there was no
    // reference at all.
    if (!context.flow) return PropositionEmbedTone::fallback;
    return propositionToneInFlow(*ref, *context.flow);
}

void setClueFieldKind(QObject& editor, PropositionRefFieldKind field) {
    // Stored as a plain int, which clueFieldKindOf casts back.
    editor.setProperty(kClueFieldProperty, static_cast<int>(field));
}

std::optional<PropositionRefFieldKind> clueFieldKindOf(const QObject* editor) {
    if (!editor) return std::nullopt;
    const QVariant value = editor->property(kClueFieldProperty);
    // A property that was never set gives an invalid QVariant. Without this check toInt would turn
    // it into 0 and an unmarked editor would report a field kind.
    if (!value.isValid()) return std::nullopt;
    return static_cast<PropositionRefFieldKind>(value.toInt());
}

}  // namespace solution_flow::model
