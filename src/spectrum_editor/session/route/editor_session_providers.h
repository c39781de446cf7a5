#pragma once

#include "platform/state/async_notifier.h"
#include "platform/state/notifier.h"
#include "spectrum_editor/session/history/edit_mindmap_notifier.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace editor {

// The staging library (暂存库) of the spectrum in edit: its node ids in order,
// without duplicates, and the spectrum id.
struct PasteBoardState {
    std::vector<Uuid> nodeIds;
    std::int64_t spectrumId = 0;
    friend bool operator==(const PasteBoardState&, const PasteBoardState&) = default;
};

class PasteBoardNotifier : public platform::state::Notifier<PasteBoardState> {
public:
    // From the loaded record's pastedNodes; a StateError
    // "EditSpectrum.spectrumId is null" without a spectrum id.
    PasteBoardState build() override;
    // The ids without duplicates, first place kept.
    void replaceFromEditSpectrum(const std::vector<Uuid>& ids);
    // Takes the id out, and repeats as replaceFromEditSpectrum does; ids it
    // has already made free of repeats are not checked again.
    void removeId(const Uuid& id);
    [[nodiscard]] PasteBoardState current() const { return state(); }

private:
    // The ids are free of repeats (the loaded record's may not be).
    bool unique_ = false;
};

extern const platform::state::NotifierProvider<PasteBoardNotifier> pasteBoardProvider;

LORVAN_ENUM(WorkspaceRightPaneMode, edit, preview)

class WorkspaceRightPaneNotifier : public platform::state::Notifier<WorkspaceRightPaneMode> {
public:
    WorkspaceRightPaneMode build() override { return WorkspaceRightPaneMode::edit; }
    void set(WorkspaceRightPaneMode mode) { setState(mode); }
    void setRightPaneToEdit() { setState(WorkspaceRightPaneMode::edit); }
};

extern const platform::state::NotifierProvider<WorkspaceRightPaneNotifier> workspaceRightPaneProvider;

struct WorkspaceSelectedNode {
    Uuid nodeId;
    friend bool operator==(const WorkspaceSelectedNode&, const WorkspaceSelectedNode&) = default;
};

class WorkspaceSelectedNodeNotifier : public platform::state::Notifier<std::optional<WorkspaceSelectedNode>> {
public:
    std::optional<WorkspaceSelectedNode> build() override { return std::nullopt; }
    void select(const Uuid& nodeId) { setState(WorkspaceSelectedNode{nodeId}); }
    // No selection, and the right pane back to edit.
    void clear();
};

extern const platform::state::NotifierProvider<WorkspaceSelectedNodeNotifier> workspaceSelectedNodeProvider;

// The spectrum in edit of the open route, started from the load.
class SessionEditMindmapNotifier : public EditMindmapNotifier {
public:
    SessionEditMindmapNotifier();

private:
    QCoro::Task<EditMindmapState> startFromLoad(IdMap previousDetachedParentIds);
    // The ready uploads, then the binding a synchronisation cut short may
    // still owe (MindmapSaveService::bindPendingMediaAfterOpen).
    static QCoro::Task<> uploadPendingMedia(platform::state::Ref ref);
};

extern const platform::state::AsyncNotifierProvider<SessionEditMindmapNotifier> editMindmapProvider;

// Keeps the load and the spectrum in edit alive for as long as the route's
// scope is.
class EditMindmapSessionScopeNotifier : public platform::state::Notifier<bool> {
public:
    bool build() override;
};

extern const platform::state::NotifierProvider<EditMindmapSessionScopeNotifier> editMindmapSessionScopeProvider;

}  // namespace editor
