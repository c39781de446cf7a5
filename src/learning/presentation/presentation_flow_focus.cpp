/*
 * Decides when a lit clue may move the viewport again after a step was shown or hidden.
 * countChanged() and selectionBroughtIntoView() hold or park the focus; onRequestKey() only
 * answers what the caller should do after the frame, through observe() or unpark().
 */
#include "learning/presentation/presentation_flow_focus.h"

namespace learning {

void PresentationFlowFocus::reset() {
    focusSegmentId_.reset();
    holdHighlightFocus_ = false;
    parkedSegmentId_.reset();
    parkedHighlightKey_.reset();
    observedHighlightKey_.reset();
}

void PresentationFlowFocus::countChanged(int before, int after, const std::optional<protocol::Uuid>& lastRevealed,
                                         const std::optional<QString>& trackerKey) {
    if (after > before) {
        focusSegmentId_ = lastRevealed;
        holdHighlightFocus_ = focusSegmentId_.has_value();
        parkedSegmentId_.reset();
        parkedHighlightKey_.reset();
        observedHighlightKey_.reset();
        return;
    }
    if (after == before) return;
    // Several hides in a row keep the first parked step and its key. If there is neither a focus
    // nor a revealed step, nothing is parked and only the hold remains.
    if (!parkedSegmentId_) {
        parkedSegmentId_ = focusSegmentId_ ? focusSegmentId_ : lastRevealed;
        if (parkedSegmentId_) {
            parkedHighlightKey_ = trackerKey.value_or(QString());
            observedHighlightKey_.reset();
        }
    }
    focusSegmentId_.reset();
    holdHighlightFocus_ = true;
}

// Turns the pending focus into a parked one; without a focus nothing changes and no new build is
// needed.
bool PresentationFlowFocus::selectionBroughtIntoView(const std::optional<QString>& trackerKey) {
    if (!focusSegmentId_) return false;
    parkedSegmentId_ = focusSegmentId_;
    parkedHighlightKey_ = trackerKey.value_or(QString());
    observedHighlightKey_.reset();
    focusSegmentId_.reset();
    holdHighlightFocus_ = false;
    return true;
}

PresentationFlowFocus::AfterFrame PresentationFlowFocus::onRequestKey(const std::optional<QString>& key) const {
    if (!parkedSegmentId_ || !key || !parkedHighlightKey_) return AfterFrame::nothing;
    if (parkedHighlightKey_->isEmpty()) {
        // Parked before any clue place was known: the first key seen after
        // parking is the clue as it stood, only a later one is a change.
        if (!observedHighlightKey_) return AfterFrame::observe;
        // Parked with an empty key, "a" is first observed, "a" again does nothing, and "b"
        // unparks.
        return *key != *observedHighlightKey_ ? AfterFrame::unpark : AfterFrame::nothing;
    }
    return *key != *parkedHighlightKey_ ? AfterFrame::unpark : AfterFrame::nothing;
}

void PresentationFlowFocus::observe(const QString& key) {
    if (parkedSegmentId_ && !observedHighlightKey_) observedHighlightKey_ = key;
}

void PresentationFlowFocus::unpark() {
    parkedSegmentId_.reset();
    parkedHighlightKey_.reset();
    observedHighlightKey_.reset();
    holdHighlightFocus_ = false;
}

}  // namespace learning
