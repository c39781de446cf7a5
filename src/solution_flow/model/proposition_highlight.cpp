/*
 * Keeps track of the highlighted clue and steers the canvas to its current place. Highlighting
 * collects the clue's references from the flow, reduces them to occurrences, picks an index with
 * the help of the controller's previous state, and stores all of it in one go before listeners are
 * told. Separately, resolveHighlightFocus turns the controller's state into a target with a key,
 * and applyHighlightFocus records that key in the tracker after a frame. Passing the recorded key
 * back as the last key is what stops a second scroll to the same place.
 */
#include "solution_flow/model/proposition_highlight.h"

#include "platform/async/frame_scheduler.h"

#include <QRegularExpression>

#include <algorithm>

namespace solution_flow::model {

namespace {

// The switch has no default; a value that matches no case ends up as `segment`.
OccurrenceSource occurrenceSourceOf(PropositionRefSourceType source) {
    switch (source) {
        case PropositionRefSourceType::linkMeta: return OccurrenceSource::segment;
        case PropositionRefSourceType::conditionRef: return OccurrenceSource::condition;
        case PropositionRefSourceType::segmentEmbedRef: return OccurrenceSource::segmentEmbed;
        case PropositionRefSourceType::ledgerEmbedRef: return OccurrenceSource::ledger;
        case PropositionRefSourceType::premiseEmbedRef: return OccurrenceSource::premiseEmbed;
    }
    return OccurrenceSource::segment;
}

// The occurrences of one clue, then the index picked among them; the
// controller's previous state is what keeps the reader in place.
void highlightWith(PropositionHighlightController& controller, const QString& clueId,
                   std::vector<PropositionOccurrence> occurrences, const std::optional<Uuid>& preferredSegment) {
    const bool sameClue = controller.highlightedId() && *controller.highlightedId() == clueId;
    // The index must be picked before setHighlight runs, as it reads the old index and occurrences
    // that setHighlight overwrites.
    const int index = PropositionHighlightController::pickOccurrenceIndex(
        occurrences, controller.index(), controller.occurrences(), sameClue, preferredSegment);
    controller.setHighlight(clueId, std::move(occurrences), index);
}

}  // namespace

bool PropositionHighlightController::isUuidText(const QString& text) {
    // Compiled once, on the first call. The pattern takes bare hex groups, so a UUID in braces is
    // refused.
    static const QRegularExpression pattern(QStringLiteral(
        "^[0-9a-fA-F]{8}-[0-9a-fA-F]{4}-[0-9a-fA-F]{4}-[0-9a-fA-F]{4}-[0-9a-fA-F]{12}$"));
    return !text.isEmpty() && pattern.match(text).hasMatch();
}

std::vector<PropositionOccurrence> PropositionHighlightController::occurrencesOf(const QString& clueId,
                                                                                 const models::SolutionFlow& flow) {
    // Checked first so that Uuid::parse gets text of the right form.
    if (!isUuidText(clueId)) return {};
    std::vector<PropositionRef> kept;
    for (auto& ref : findPropositionRefs(flow, Uuid::parse(clueId))) {
        // Needs its own test: sourceOfField gives this field the same source as the other segment
        // texts, so the source filter below would let it through.
        if (ref.field == PropositionRefFieldKind::currentConditions) continue;
        if (ref.source != PropositionRefSourceType::segmentEmbedRef &&
            ref.source != PropositionRefSourceType::ledgerEmbedRef)
            continue;
        // Whole references are compared, before they are cut down to occurrences. Two different
        // references can therefore still yield equal occurrences, each a step of its own.
        if (std::find(kept.begin(), kept.end(), ref) != kept.end()) continue;
        kept.push_back(std::move(ref));
    }
    std::vector<PropositionOccurrence> out;
    out.reserve(kept.size());
    for (const auto& ref : kept)
        out.push_back({ref.segId, ref.stepKey, occurrenceSourceOf(ref.source), ref.hostPropId});
    return out;
}

// Tries the preferred segment, then the exact previous place, then the previous segment, then the
// start. If the list was A, B, C with C current and an edit leaves A, C, the result is 1, so the
// reader stays on C.
int PropositionHighlightController::pickOccurrenceIndex(const std::vector<PropositionOccurrence>& occurrences,
                                                        int previousIndex,
                                                        const std::vector<PropositionOccurrence>& previous,
                                                        bool sameClue, const std::optional<Uuid>& preferredSegment) {
    if (occurrences.empty()) return 0;
    const auto firstWhere = [&](auto&& test) -> std::optional<int> {
        for (std::size_t i = 0; i < occurrences.size(); ++i)
            if (test(occurrences[i])) return static_cast<int>(i);
        return std::nullopt;
    };
    // The preferred segment wins even over the previous place of the same clue; if it has no
    // occurrence, the search goes on below.
    if (preferredSegment) {
        if (const auto found = firstWhere([&](const auto& o) { return o.segId == preferredSegment; })) return *found;
    }
    // For another clue the old position means nothing. The range test must also come before the
    // cast to an unsigned index.
    if (!sameClue || previous.empty() || previousIndex < 0 || previousIndex >= static_cast<int>(previous.size()))
        return 0;
    const auto& p = previous[static_cast<std::size_t>(previousIndex)];
    // The first match wins, so among equal occurrences the earliest is chosen.
    if (const auto found = firstWhere([&](const auto& o) {
            return o.segId == p.segId && o.source == p.source && o.stepKey == p.stepKey;
        }))
        return *found;
    // Reached when, for example, the step key changed but the segment is still there. An
    // occurrence without a segment skips this, or none would equal none and any embed in a clue's
    // content would match.
    if (p.segId) {
        if (const auto found = firstWhere([&](const auto& o) { return o.segId == p.segId; })) return *found;
    }
    return 0;
}

void PropositionHighlightController::highlight(const QString& clueId, const models::SolutionFlow& flow) {
    highlightPropositionPreferring(*this, flow, clueId);
}

// Listeners are told after all fields are reset, so they never see a half-cleared state, and they
// are told even if nothing was highlighted.
void PropositionHighlightController::clear() {
    highlightedId_.reset();
    occurrences_.clear();
    index_ = 0;
    listeners_.notify();
}

// The clue stays highlighted even with no occurrences; currentOccurrence then gives null.
void PropositionHighlightController::setHighlight(const QString& clueId, std::vector<PropositionOccurrence> occurrences,
                                                  int index) {
    highlightedId_ = clueId;
    occurrences_ = std::move(occurrences);
    // The empty case is split off because clamp needs its lower bound not above its upper one, and
    // the upper one would be -1. The size is read from the member, since the argument has been
    // moved from.
    index_ = occurrences_.empty() ? 0 : std::clamp(index, 0, static_cast<int>(occurrences_.size()) - 1);
    listeners_.notify();
}

void PropositionHighlightController::step(int delta) {
    const int n = static_cast<int>(occurrences_.size());
    if (n == 0) return;
    // In C++ the remainder of a negative number is negative or zero, hence the second round. With
    // 3 occurrences at index 0, a step of -1 gives -1, then 2, then 2; a step of 1 from index 2
    // gives 0.
    index_ = ((index_ + delta) % n + n) % n;
    listeners_.notify();
}

// The pointer leads into the controller's own list, so don't hold it across setHighlight or clear,
// which replace or empty that list.
const PropositionOccurrence* PropositionHighlightController::currentOccurrence() const {
    if (occurrences_.empty() || index_ < 0 || index_ >= static_cast<int>(occurrences_.size())) return nullptr;
    return &occurrences_[static_cast<std::size_t>(index_)];
}

bool PropositionHighlightController::isHighlighted(const QString& clueId) const {
    return highlightedId_ && !clueId.isEmpty() && highlightedId_->compare(clueId, Qt::CaseInsensitive) == 0;
}

void highlightPropositionPreferring(PropositionHighlightController& controller, const models::SolutionFlow& flow,
                                    const QString& clueId, const std::optional<Uuid>& preferredSegment) {
    // An id of the wrong form leaves the current highlight as it is and notifies no one.
    if (!PropositionHighlightController::isUuidText(clueId)) return;
    highlightWith(controller, clueId, PropositionHighlightController::occurrencesOf(clueId, flow), preferredSegment);
}

void syncPropositionOccurrences(PropositionHighlightController& controller, const models::SolutionFlow& flow,
                                const QString& clueId, const std::unordered_set<Uuid>& scope,
                                const std::optional<Uuid>& preferredSegment) {
    if (!PropositionHighlightController::isUuidText(clueId)) return;
    auto occurrences = PropositionHighlightController::occurrencesOf(clueId, flow);
    // Filtered before the index is picked, so the index counts within the scoped list. With an
    // empty scope just the occurrences without a segment remain.
    std::erase_if(occurrences, [&](const auto& o) { return o.segId && !scope.contains(*o.segId); });
    highlightWith(controller, clueId, std::move(occurrences), preferredSegment);
}

// Gives one of three results: an empty target when there is nothing to show, a target without a
// viewport request when the place was already visited, or a full one.
HighlightFocusTarget resolveHighlightFocus(const models::SolutionFlow& flow, const std::optional<QString>& lastKey,
                                           const PropositionHighlightController& controller) {
    const auto* current = controller.currentOccurrence();
    if (!controller.highlightedId() || !current) return {};
    if (current->segId) {
        // The controller's list is from the last highlight, and the segment may have left the flow
        // since then.
        const bool present = std::any_of(flow.segments().begin(), flow.segments().end(),
                                         [&](const auto& s) { return s && s->id() == *current->segId; });
        if (!present) return {};
    }
    // The index is part of the key, so stepping from ID:0 to ID:1 counts as a new place even
    // within one segment.
    const QString key = *controller.highlightedId() + QLatin1Char(':') + QString::number(controller.index());
    HighlightFocusTarget target{std::nullopt, controller.highlightedId(), key};
    // The id and key are still returned, so the clue stays marked; just the scroll is left out.
    if (lastKey && *lastKey == key) return target;
    // For an occurrence in another clue's content the request's segment is none.
    target.viewportRequest = SegmentViewportRequest{current->segId, FlowFocusViewportMode::centerPreserveScale, key};
    return target;
}

void applyHighlightFocus(const HighlightFocusTarget& target, const std::shared_ptr<HighlightScrollTracker>& tracker,
                         bool enabled) {
    if (!enabled) {
        // The reset also raises the request count, which cancels a callback still waiting for its
        // frame.
        tracker->reset();
        return;
    }
    if (!target.highlightedId || !target.key) return;
    if (tracker->lastTargetId == target.highlightedId && tracker->lastKey == target.key) return;
    // Each call takes the next number. If calls 4 and 5 come before the frame, the callback of 4
    // finds the count at 5 and stops, so just the newest target is recorded.
    const int request = ++tracker->requestCount;
    // The waiting callback does not keep the tracker alive; if its owner is gone by then, lock
    // gives null and nothing is recorded.
    std::weak_ptr<HighlightScrollTracker> weak = tracker;
    // The id and key are copied into the callback because `target` is a reference that may be gone
    // when the frame ends.
    platform::async::addPostFrameCallback([weak, request, id = *target.highlightedId, key = *target.key] {
        const auto held = weak.lock();
        if (!held || held->requestCount != request) return;
        held->lastTargetId = id;
        held->lastKey = key;
    });
}

}  // namespace solution_flow::model
