/*
 * Defines the providers of an editing session and ties the spectrum in edit to its load, its
 * staging library and the selected node. The load feeds both the staging library and the edit
 * state, which watch it and so start again when it changes. Hooks give the edit notifier the
 * current staging ids and let it drop a selection that is no longer visible. Pending media is
 * restored before the first state is handed out, while uploads run on detached.
 */
#include "spectrum_editor/session/route/editor_session_providers.h"

#include "app/dialogs/report_error.h"
#include "platform/async/unawaited.h"
#include "platform/core/failure.h"
#include "spectrum_editor/session/save/mindmap_save_service.h"
#include "spectrum_editor/session/services/session_interfaces.h"
#include "spectrum_editor/session/loading/edit_mindmap_init_notifier.h"
#include "spectrum_editor/session/state/initial_state.h"
#include "spectrum_editor/session/state/visible_nodes.h"


namespace editor {

namespace {

using platform::state::kAutoDispose;

// The hooks of the spectrum in edit, answered through the container of the
// notifier that owns them.
class SessionHooks final : public EditMindmapHooks {
public:
    // Takes a function and not a Ref, so each call asks afresh whether the owning notifier is
    // still mounted; null means it is not.
    explicit SessionHooks(std::function<const platform::state::Ref*()> ref) : ref_(std::move(ref)) {}

    std::optional<std::vector<Uuid>> currentPastedNodeIds() const override {
        const auto* ref = ref_();
        if (!ref) return std::nullopt;
        const auto loaded = ref->read(editMindmapInitProvider);
        // Must come before the read of the staging library, whose build throws while the load has
        // no value. No value here means unknown, which differs from an empty library.
        if (!loaded.hasValue()) return std::nullopt;
        return ref->read(pasteBoardProvider).nodeIds;
    }

    void dropStaleSelection(const EditMindmapState& state) override {
        const auto* ref = ref_();
        if (!ref) return;
        const auto selected = ref->read(workspaceSelectedNodeProvider);
        if (!selected) return;
        const auto& snapshot = state.snapshot();
        // The live staging library counts first; the ids recorded in the state stand in when it
        // cannot be read.
        const auto staged = currentPastedNodeIds().value_or(state.pastedNodeIds().vector());
        const auto visible = collectVisibleNodeIds(snapshot.nodes(), IdSet::of(staged),
                                                   IdSet::of(snapshot.removedNodes().vector()),
                                                   snapshot.rootNodeOrder().vector());
        if (!visible.contains(selected->nodeId))
            ref->read(workspaceSelectedNodeProvider.notifier())->clear();
    }

private:
    std::function<const platform::state::Ref*()> ref_;
};

}  // namespace

const platform::state::NotifierProvider<PasteBoardNotifier> pasteBoardProvider{QStringLiteral("pasteBoardProvider"),
                                                                               kAutoDispose};
// Unnamed in the catalogue: a display name only.
const platform::state::NotifierProvider<WorkspaceRightPaneNotifier> workspaceRightPaneProvider{
    QStringLiteral("(workspace right pane)")};
const platform::state::NotifierProvider<WorkspaceSelectedNodeNotifier> workspaceSelectedNodeProvider{
    QStringLiteral("workspaceSelectedNodeProvider")};
// A failed load stays failed until something asks for it again; it is not retried by itself.
const platform::state::AsyncNotifierProvider<SessionEditMindmapNotifier> editMindmapProvider{
    QStringLiteral("editMindmapProvider"), {platform::state::Lifetime::autoDispose, platform::state::Retry::never}};
const platform::state::NotifierProvider<EditMindmapSessionScopeNotifier> editMindmapSessionScopeProvider{
    QStringLiteral("editMindmapSessionScopeProvider"), kAutoDispose};

PasteBoardState PasteBoardNotifier::build() {
    const auto loaded = ref().watch(editMindmapInitProvider);
    const auto* value = loaded.valueOrNull();
    // Throws instead of giving an empty library, so readers must make sure the load has a value
    // first.
    if (!value || !value->record) throw platform::StateError(QStringLiteral("editMindmapInitProvider is not loaded"));
    const auto& record = *value->record;
    // The record's own id wins, then that of its spectrum: with no record id and a spectrum id of
    // 42, the result is 42. With neither, the build fails.
    const auto spectrumId = record.spectrumId() ? record.spectrumId()
                            : record.spectrum() ? record.spectrum()->id()
                                                : std::nullopt;
    if (!spectrumId) throw platform::StateError(QStringLiteral("EditSpectrum.spectrumId is null"));
    // The loaded ids are taken as they come and may repeat, so the list counts as not unique until
    // it has been replaced once.
    unique_ = false;
    return {record.pastedNodes(), *spectrumId};
}

void PasteBoardNotifier::replaceFromEditSpectrum(const std::vector<Uuid>& ids) {
    auto next = state();
    // Each id at its first place; found repeats by a sorted copy, since a
    // hash node per id was most of a removal from a long staging library.
    next.nodeIds = IdSet::of(ids).ids();
    unique_ = true;
    setState(std::move(next));
}

void PasteBoardNotifier::removeId(const Uuid& id) {
    auto ids = state().nodeIds;
    // Removes every occurrence of the id. An id not in the list leaves the state unset, so
    // listeners are not told of a change.
    if (std::erase(ids, id) == 0) return;
    // The first removal also clears repeats: [a, b, a] without b is [a, a], which is stored as
    // [a]. Later removals skip that work, because taking ids out of a unique list keeps it unique.
    if (!unique_) {
        replaceFromEditSpectrum(ids);
        return;
    }
    auto next = state();
    next.nodeIds = std::move(ids);
    setState(std::move(next));
}

void WorkspaceSelectedNodeNotifier::clear() {
    setState(std::nullopt);
    // The right pane goes back to editing together with the selection, so it does not stay on a
    // node no longer selected.
    ref().read(workspaceRightPaneProvider.notifier())->setRightPaneToEdit();
}

SessionEditMindmapNotifier::SessionEditMindmapNotifier()
    : EditMindmapNotifier([this](IdMap previous) { return startFromLoad(std::move(previous)); },
                          std::make_shared<SessionHooks>([this]() -> const platform::state::Ref* {
                              // Checked at the time of each call, since the hooks are shared
                              // objects and could be asked after the notifier has been unmounted.
                              return isMounted() ? &ref() : nullptr;
                          })) {}

QCoro::Task<EditMindmapState> SessionEditMindmapNotifier::startFromLoad(IdMap previousDetachedParentIds) {
    // Watching the future makes a new load start this notifier again; a failed load is thrown here
    // and fails the start.
    const LoadedEditSpectrum loaded = co_await ref().watch(editMindmapInitProvider.future());
    if (!loaded.record || !loaded.record->spectrum())
        throw platform::StateError(QStringLiteral("The loaded EditSpectrum has no spectrum."));
    auto first = buildInitialEditMindmapState({.loaded = loaded.record,
                                               .remoteBaseline = loaded.remoteBaseline,
                                               .pendingNodeIds = IdSet::of(loaded.pendingNodeIds),
                                               .previousDetachedParentIds = std::move(previousDetachedParentIds)});
    // The load waits for the pending media's restore only: the uploads that
    // follow may wait for a balance or a large video, and the spectrum opens
    // meanwhile. Without a pending-media service there is none.
    auto* media = pendingMediaService();
    const auto spectrumId = loaded.record->spectrum()->id();
    // The notifier may have been unmounted during the load, and its ref is needed for the restore;
    // the same holds for the check after the restore.
    if (media && spectrumId && isMounted()) {
        co_await media->restore(ref(), *spectrumId);
        if (isMounted()) platform::async::startDetached(uploadPendingMedia(ref()), QStringLiteral("uploadReadyPendingMedia"));
    }
    co_return first;
}

// Takes its own Ref because it runs detached and may outlast the start that launched it.
QCoro::Task<> SessionEditMindmapNotifier::uploadPendingMedia(platform::state::Ref ref) {
    auto* media = pendingMediaService();
    if (!media) co_return;
    try {
        co_await media->uploadReady(ref);
    } catch (...) {
        // A balance error shows its message; the records stay ready.
        app::dialogs::reportError(std::current_exception(), QStringLiteral("EditMindmapNotifier.uploadReadyPendingMedia"));
    }
    // Reached after a failed upload too, since the error was reported and not passed on. The check
    // is needed because the upload may end after the session has closed.
    if (ref.isMounted()) co_await ref.read(mindmapSaveServiceProvider.notifier())->bindPendingMediaAfterOpen();
}

// The value carries nothing: watching the two providers keeps them in use for as long as this
// scope is, so an auto-disposed edit state is not dropped between its other readers.
bool EditMindmapSessionScopeNotifier::build() {
    (void)ref().watch(editMindmapInitProvider);
    (void)ref().watch(editMindmapProvider);
    return true;
}

}  // namespace editor
