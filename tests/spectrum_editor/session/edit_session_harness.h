#pragma once

#include "platform/state/state.h"
#include "spectrum_editor/session/history/edit_mindmap_notifier.h"
#include "spectrum_editor/session/state/initial_state.h"

#include <memory>
#include <vector>

// A spectrum in edit inside a real state container, started from a built
// state, with a staging library the test controls through the hooks.
namespace editor::testing {

class StagingHooks : public EditMindmapHooks {
public:
    std::optional<std::vector<Uuid>> staged;
    int selectionChecks = 0;

    [[nodiscard]] std::optional<std::vector<Uuid>> currentPastedNodeIds() const override { return staged; }
    void dropStaleSelection(const EditMindmapState&) override { ++selectionChecks; }
};

class EditSession {
public:
    explicit EditSession(EditMindmapState first);
    explicit EditSession(EditSpectrumPtr loaded);
    ~EditSession();

    [[nodiscard]] EditMindmapNotifier& notifier();
    [[nodiscard]] EditMindmapState state();
    // States published since the start.
    [[nodiscard]] int publications() const { return publications_; }

    std::shared_ptr<StagingHooks> hooks = std::make_shared<StagingHooks>();

private:
    platform::state::AsyncNotifierProvider<EditMindmapNotifier> provider_;
    platform::state::Container container_;
    platform::state::Subscription subscription_;
    int publications_ = 0;
};

}  // namespace editor::testing
