/*
 * Starts a notifier from a ready-made state inside a container, counts the values it publishes,
 * and gives tests the live notifier and its current state.
 */
#include "edit_session_harness.h"

#include "platform/async/microtask.h"

namespace editor::testing {

EditSession::EditSession(EditSpectrumPtr loaded)
    : EditSession(buildInitialEditMindmapState({.loaded = std::move(loaded)})) {}

EditSession::EditSession(EditMindmapState first)
    : provider_(QStringLiteral("editMindmapProvider"), [this, first] {
          return std::make_shared<EditMindmapNotifier>(
              [first](IdMap) -> QCoro::Task<EditMindmapState> { co_return first; }, hooks);
      }) {
    subscription_ = container_.listen(provider_, [this](const platform::state::AsyncValue<EditMindmapState>& value) {
        if (value.hasValue()) ++publications_;
    });
    // Lets the asynchronous build finish so that state() has a value; the reset below keeps this
    // first publication out of the count.
    platform::async::drainMicrotasks();
    publications_ = 0;
}

EditSession::~EditSession() = default;

EditMindmapNotifier& EditSession::notifier() { return *container_.read(provider_.notifier()); }

EditMindmapState EditSession::state() { return container_.read(provider_).value(); }

}  // namespace editor::testing
