#pragma once

#include "platform/state/notifier.h"
#include "spectrum_editor/session/common/records.h"

#include <QString>

#include <qcoro/qcorotask.h>

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace platform::async {
class Completion;
}
namespace app::dialogs {
class PageContext;
}

namespace editor {

class EditMindmapState;
class SessionEditMindmapNotifier;

struct MindmapSyncOutcome;
struct NodeEditSession;

enum class SessionDraftCommitStatus { committed, skipped, gateFailed };
struct SessionDraftCommitResult {
    SessionDraftCommitStatus status = SessionDraftCommitStatus::skipped;
    // The first must-fix message of a failed flow check; none for warnings
    // that were not confirmed.
    std::optional<QString> message;
};

struct PendingDraftsResult {
    std::vector<Uuid> committedNodeIds;
    std::vector<Uuid> blockedNodeIds;
    std::optional<QString> firstBlockingMessage;
};

// The service behind the editor's "保存" and "同步": the local save into the
// cache, the solidification of the undo history, and the synchronisation
// with the server. One per container; it keeps nothing between calls but
// the busy flags that keep a command from running twice at once.
class MindmapSaveService : public platform::state::Notifier<int> {
public:
    using Page = std::shared_ptr<app::dialogs::PageContext>;

    int build() override { return 0; }

    // --- Save ---
    QCoro::Task<> runSaveCommand(Page page);
    [[nodiscard]] bool isSaving() const { return saving_; }
    QCoro::Task<bool> solidifyHistory(Page page);
    bool ensureNoUnsolidifiedNodes(const QString& actionWord, const Page& page);
    // The open node editors' drafts committed into the mind map. Without
    // open node edit sessions nothing is to commit.
    QCoro::Task<PendingDraftsResult> collectPendingDrafts(Page page);
    // One open editor's draft written into the mind map as one undoable
    // step, after its field drafts were flushed and its flows checked; with
    // `onlyWhenPending` only for a node among the snapshot's pending ids.
    QCoro::Task<SessionDraftCommitResult> commitSessionDraft(std::shared_ptr<const NodeEditSession> session,
                                                             bool onlyWhenPending = false, Page page = {},
                                                             bool acceptFlowWarnings = false);
    // Before the program quits: every open editor's draft into the mind map.
    // No one is left to confirm a flow's warnings, so they are accepted (the
    // node still lists them); a flow that must be fixed first stays out.
    QCoro::Task<> commitDraftsBeforeQuit();
    // The node's open session committed when the node is pending; then, in
    // the errata mode, the unsaved mark cleared, else a silent local save.
    // True when a draft was committed.
    QCoro::Task<bool> commitOpenSessionOfNode(Uuid nodeId);
    // The same, one at a time per node: a call waits for the node's commit
    // in flight before it starts.
    QCoro::Task<bool> commitNodeSessionSerialized(Uuid nodeId);
    QCoro::Task<> saveLocal(bool silent, Page page = {});
    // Never fails; a failure is logged.
    QCoro::Task<> saveLocalSilently();
    // The page lifecycle's save (inactive, hidden, paused: detached false;
    // detached: true): nothing while a version conflict waits or nothing is
    // unsaved; one in flight at a time, whose failure is swallowed when
    // detached.
    QCoro::Task<> silentSaveLocalIfDirty(bool detached = false);

    // --- Synchronisation ---
    QCoro::Task<> sync(bool force = false, Page page = {});
    [[nodiscard]] static bool syncCommandEnabled(const platform::state::Ref& ref);
    // After the uploads that follow a load of the spectrum: problems a
    // synchronisation gave their first content ids, where the program ended
    // (or the route closed) before the round that stores their placeholders
    // as object-store references (bindPendingMedia), get that round now.
    // Nothing while a synchronisation runs: its own round follows its
    // uploads. With other changes waiting for the author's 同步 the binding
    // only joins them, saved locally, so that nothing is synchronised the
    // author did not ask for.
    QCoro::Task<> bindPendingMediaAfterOpen();

private:
    [[nodiscard]] std::optional<EditMindmapState> currentState() const;
    [[nodiscard]] std::shared_ptr<SessionEditMindmapNotifier> editNotifier() const;
    void setSyncing(bool syncing) const;
    QCoro::Task<std::optional<std::int64_t>> loadAuthorBalance() const;
    QCoro::Task<> handleSyncBalance(int requiredPoints, Page page);
    QCoro::Task<> handleMediaBalance(int requiredPoints, Page page);
    QCoro::Task<> writeAfterAcceptedSync(Page page);
    // The snapshot the server accepted made the spectrum in edit, written
    // to the cache, and the loaded record read again.
    QCoro::Task<> applyAcceptedSync(MindmapSyncOutcome outcome, Page page);
    // After the uploads of a synchronisation that gave the nodes' problems
    // their first content ids: problems saved before they had one still
    // hold their upload placeholders on the server, and one more round
    // stores them with their object-store references. A failure is a
    // toast; the nodes stay changed.
    QCoro::Task<> bindPendingMedia(std::vector<Uuid> nodeIds, Page page);
    // The binding of those nodes in place of the current step, not
    // undoable; false when nothing was bound.
    bool applyPendingMediaBinding(const std::vector<Uuid>& nodeIds);

    bool saving_ = false;
    // Synchronisations between their start and their last round.
    int syncsRunning_ = 0;
    QCoro::Task<bool> checkSessionFlowsForCommit(const NodeEditSession& session, const NodePtr& node, Page page,
                                                 bool acceptWarnings, std::optional<QString>& message);

    std::shared_ptr<platform::async::Completion> silentInFlight_;
    // Node id text -> the end of that node's commit in flight.
    std::map<QString, std::shared_ptr<platform::async::Completion>> commitsInFlight_;
};

extern const platform::state::NotifierProvider<MindmapSaveService> mindmapSaveServiceProvider;

}  // namespace editor
