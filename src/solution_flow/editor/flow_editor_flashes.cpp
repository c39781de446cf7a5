/*
 * Each mark is an optional value with its own one-shot timer: setting one stores the value, starts
 * the timer and emits `changed`, and the timer's end empties it and emits again. Clearing cancels
 * the timer first and emits only if a mark was there.
 */
#include "solution_flow/editor/flow_editor_flashes.h"

namespace solution_flow::flow_editor {

namespace {

// The callback keeps a bare reference and pointer, so `slot` must live as long as `owner`.
template <class T>
void flash(std::optional<T>& slot, T value, platform::async::OneShotTimer& timer, FlowEditorFlashes* owner) {
    slot = std::move(value);
    timer.start(FlowEditorFlashes::kFlashTime, [&slot, owner] {
        slot.reset();
        emit owner->changed();
    });
    emit owner->changed();
}

}  // namespace

void FlowEditorFlashes::flashSegment(const Uuid& segmentId) { flash(segment_, segmentId, segmentTimer_, this); }

void FlowEditorFlashes::flashField(Field field) { flash(field_, std::move(field), fieldTimer_, this); }

void FlowEditorFlashes::flashProposition(const Uuid& clueId) { flash(proposition_, clueId, propositionTimer_, this); }

void FlowEditorFlashes::clearProposition() {
    propositionTimer_.cancel();
    if (!proposition_) return;
    proposition_.reset();
    emit changed();
}

void FlowEditorFlashes::clearForReveal() {
    fieldTimer_.cancel();
    propositionTimer_.cancel();
    if (!field_ && !proposition_) return;
    field_.reset();
    proposition_.reset();
    emit changed();
}

}  // namespace solution_flow::flow_editor
