#pragma once

#include "platform/state/observer_list.h"
#include "solution_flow/model/flow_records.h"
#include "solution_flow/model/proposition_refs.h"
#include "protocol/wire_enum.h"

#include <unordered_set>
#include <QString>

#include <optional>
#include <vector>

// The clue highlight (线索高亮): which clue is lit, where its embeds sit in
// the flow, which of those places is current, and what the canvas should do
// about it. Every view that shows a flow owns one controller and one
// tracker; its canvas, overlay, trace bar and clue cards share them.
namespace solution_flow::model {

// Where an occurrence's embed sits, mapped by position from the reference
// source; only segmentEmbed and ledger pass the occurrence filter.
LORVAN_ENUM(OccurrenceSource, segment, condition, segmentEmbed, ledger, premiseEmbed)

// How a canvas brings a segment into view.
LORVAN_ENUM(FlowFocusViewportMode, centerPreserveScale, fitCenter, preserveScale)

struct PropositionOccurrence {
    std::optional<Uuid> segId;  // none for an embed inside another clue's content
    QString stepKey;
    OccurrenceSource source = OccurrenceSource::segmentEmbed;
    std::optional<Uuid> hostPropId;
    friend bool operator==(const PropositionOccurrence&, const PropositionOccurrence&) = default;
};

struct SegmentViewportRequest {
    std::optional<Uuid> segment;
    FlowFocusViewportMode mode = FlowFocusViewportMode::centerPreserveScale;
    QString key;
    friend bool operator==(const SegmentViewportRequest&, const SegmentViewportRequest&) = default;
};

struct HighlightFocusTarget {
    std::optional<SegmentViewportRequest> viewportRequest;
    std::optional<QString> highlightedId;
    std::optional<QString> key;  // highlighted id + ":" + index
    [[nodiscard]] bool isEmpty() const { return !viewportRequest && !highlightedId && !key; }
};

// What the canvas was last sent to, so that rebuilds do not scroll again.
struct HighlightScrollTracker {
    std::optional<QString> lastTargetId;
    std::optional<QString> lastKey;
    int requestCount = 0;
    void reset() {
        lastTargetId.reset();
        lastKey.reset();
        ++requestCount;
    }
};

class PropositionHighlightController {
public:
    // A clue id: a UUID text in the 8-4-4-4-12 form, either case.
    [[nodiscard]] static bool isUuidText(const QString& text);
    // The places of a clue's embeds in segment texts and other clues'
    // contents, in reference order, repeated references dropped.
    [[nodiscard]] static std::vector<PropositionOccurrence> occurrencesOf(const QString& clueId,
                                                                           const models::SolutionFlow& flow);
    // Keeps the reader on the same place (or at least in the same segment)
    // when the same clue is highlighted again after an edit.
    [[nodiscard]] static int pickOccurrenceIndex(const std::vector<PropositionOccurrence>& occurrences,
                                                 int previousIndex,
                                                 const std::vector<PropositionOccurrence>& previousOccurrences,
                                                 bool sameClue, const std::optional<Uuid>& preferredSegment = {});

    void highlight(const QString& clueId, const models::SolutionFlow& flow);
    void clear();
    // Sets everything at once and notifies: the common end of highlight and
    // the scoped variants.
    void setHighlight(const QString& clueId, std::vector<PropositionOccurrence> occurrences, int index);
    // The trace bar's steps: wraps both ways and notifies even with one
    // occurrence; nothing without occurrences.
    void step(int delta);

    [[nodiscard]] const std::optional<QString>& highlightedId() const { return highlightedId_; }
    [[nodiscard]] const std::vector<PropositionOccurrence>& occurrences() const { return occurrences_; }
    [[nodiscard]] int index() const { return index_; }
    [[nodiscard]] const PropositionOccurrence* currentOccurrence() const;
    // Whether `clueId` (any case) is the highlighted clue.
    [[nodiscard]] bool isHighlighted(const QString& clueId) const;

    [[nodiscard]] platform::state::Subscription observe(std::function<void()> listener) {
        return listeners_.add(std::move(listener));
    }

private:
    std::optional<QString> highlightedId_;
    std::vector<PropositionOccurrence> occurrences_;
    int index_ = 0;
    platform::state::ObserverList<> listeners_;
};

// A clue card's tap: the clue in the whole flow, preferring the occurrence
// in the card's own segment.
void highlightPropositionPreferring(PropositionHighlightController& controller, const models::SolutionFlow& flow,
                                    const QString& clueId, const std::optional<Uuid>& preferredSegment = {});
// The same limited to occurrences outside every segment or inside `scope`
// (the presentation's revealed steps).
void syncPropositionOccurrences(PropositionHighlightController& controller, const models::SolutionFlow& flow,
                                const QString& clueId, const std::unordered_set<Uuid>& scope,
                                const std::optional<Uuid>& preferredSegment = {});

[[nodiscard]] HighlightFocusTarget resolveHighlightFocus(const models::SolutionFlow& flow,
                                                         const std::optional<QString>& lastKey,
                                                         const PropositionHighlightController& controller);
// Records the target in the tracker after the next frame, unless a newer
// request came in between. `tracker` must outlive the frame; hosts keep it
// in a shared pointer for that.
void applyHighlightFocus(const HighlightFocusTarget& target, const std::shared_ptr<HighlightScrollTracker>& tracker,
                         bool enabled);

}  // namespace solution_flow::model
