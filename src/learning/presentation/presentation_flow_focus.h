#pragma once

#include "protocol/uuid.h"

#include <QString>

#include <optional>

// Why the presented flow's viewport moves: to a newly revealed step, or to
// the lit clue's current place. After a reveal or a hide the clue leaves
// the viewport where the step put it until the clue's place changes, so a
// lit clue never pulls the class away from the step just shown.
namespace learning {

class PresentationFlowFocus {
public:
    // What a build with a clue request asks for once its frame is drawn.
    enum class AfterFrame { nothing, observe, unpark };

    // Another flow, node or problem: nothing held, nothing parked.
    void reset();
    // The reveal count went from `before` to `after`; `lastRevealed` is the
    // last revealed step after the change, `trackerKey` the clue place the
    // canvas was last sent to.
    void countChanged(int before, int after, const std::optional<protocol::Uuid>& lastRevealed,
                      const std::optional<QString>& trackerKey);
    // The canvas moved to the selected step (or found it absent); true when
    // the view must build again.
    bool selectionBroughtIntoView(const std::optional<QString>& trackerKey);
    // A build's clue request key: what to do after its frame.
    [[nodiscard]] AfterFrame onRequestKey(const std::optional<QString>& key) const;
    // After the frame of a parked build: the first key seen is remembered.
    void observe(const QString& key);
    // The clue moved on: its focus requests apply again.
    void unpark();

    [[nodiscard]] bool appliesHighlightFocus() const { return !holdHighlightFocus_ && !parkedSegmentId_; }
    [[nodiscard]] bool isParked() const { return parkedSegmentId_.has_value(); }
    [[nodiscard]] bool hasObserved() const { return observedHighlightKey_.has_value(); }
    [[nodiscard]] const std::optional<protocol::Uuid>& focusSegmentId() const { return focusSegmentId_; }

private:
    std::optional<protocol::Uuid> focusSegmentId_;
    bool holdHighlightFocus_ = false;
    std::optional<protocol::Uuid> parkedSegmentId_;
    // "" when no clue place was known at parking.
    std::optional<QString> parkedHighlightKey_;
    std::optional<QString> observedHighlightKey_;
};

}  // namespace learning
