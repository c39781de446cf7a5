#pragma once

#include "app/state/provider_catalogue.h"
#include "node_editor/actions/editor_media_state.h"
#include "platform/async/timer.h"
#include "platform/state/provider.h"
#include "spectrum_editor/session/commit/problem_content_aliases.h"
#include "spectrum_editor/session/node_sessions/node_edit_session.h"

#include <QSet>
#include <QString>
#include <QStringList>

#include <qcoro/qcorotask.h>

#include <functional>
#include <map>
#include <memory>
#include <optional>

namespace platform::state {
class Ref;
}

// How the flow editor's changes reach the node being edited: every change
// of one scope (a problem's or a section's flow) is written into the node
// draft 400 ms after the last one, a newer change stopping an older write
// that has not finished, and a commit writes at once. A discard puts the
// draft and the media back as they were when the editor opened.
namespace node_editor::actions {

using editor::FlowPtr;
using editor::NodeEditSeed;
namespace models = protocol::models;

// One opening of the flow editor: where its flow goes and how its media are
// handed on to the node's editor.
struct SolutionFlowPanelConfig {
    std::shared_ptr<NodeEditSeed> nodeDraft;
    protocol::Uuid nodeId;
    models::SolutionFlowScopeKind scopeKind = models::SolutionFlowScopeKind::problem;
    QString scopeRefId;
    // The problem content id, or the node id for a section; empty for a
    // problem not yet saved (its media embeds are then left as they are).
    QString mediaOwnerId;
    QSet<QString> preexistingUploadKeys;
    CosIndexList entryMediaIndex;
    std::optional<editor::ProblemContentAliases> aliases;
    std::function<void()> onDraftWritten;
    std::shared_ptr<EditorMediaState> mediaState = std::make_shared<EditorMediaState>();
    std::function<void(const ReferencedMedia&)> onMediaReferenced;
    std::function<void(const QString& embedId)> removePendingUpload;
    std::function<void(const QSet<QString>& keys)> removeMediaIndexes;
    std::function<CosIndexList()> currentMediaIndex;
};
using PanelConfigPtr = std::shared_ptr<const SolutionFlowPanelConfig>;

struct FlowDraftEntry {
    PanelConfigPtr config;
    FlowPtr flow;
};

// The state the discard goes back to, taken when the editor opens.
struct FlowDraftEntrySnapshot {
    models::SolutionFlowScopeKind scopeKind = models::SolutionFlowScopeKind::problem;
    QString scopeRefId;
    bool hadDraftFlow = false;
    FlowPtr entryFlow;  // a deep copy; null for none
    QSet<QString> preexistingUploadKeys;
    CosIndexList entryMediaIndex;
};

struct FlowDraftScope {
    protocol::Uuid nodeId;
    models::SolutionFlowScopeKind scopeKind = models::SolutionFlowScopeKind::problem;
    QString scopeRefId;
    FlowDraftEntrySnapshot snapshot;
    std::shared_ptr<NodeEditSeed> nodeDraft;
    PanelConfigPtr config;
};

// What the flow editor page calls; built for one opening.
struct SolutionFlowDraftCallbacks {
    std::function<void(FlowPtr flow)> onFlowChanged;
    std::function<QCoro::Task<>(FlowPtr flow)> onCommit;
    std::function<QCoro::Task<>()> onDiscard;
    // Forgets the media inserted since the last hand-on (before a discard).
    std::function<void()> onExit;
};

// The node id's text, "::", "problem" or "section", "::", the trimmed
// scope ref id.
[[nodiscard]] QString scopedSolutionFlowKey(const protocol::Uuid& nodeId, models::SolutionFlowScopeKind kind,
                                            const QString& scopeRefId);
// The flows without those of the scope (kind and trimmed ref id).
[[nodiscard]] std::vector<FlowPtr> flowsOutsideScope(const std::vector<FlowPtr>& flows,
                                                     models::SolutionFlowScopeKind kind, const QString& scopeRefId);
// The flow filed into the draft, always last: with a media owner its
// pending media embeds rewritten against `mediaIndex` first; with aliases
// every problem flow under any of the problem's ids replaced and the new one
// filed under the canonical id, else the scope's flows replaced.
void writeFlowIntoDraft(const CosIndexList& mediaIndex, const QString& mediaOwnerId,
                        const std::optional<editor::ProblemContentAliases>& aliases, const FlowPtr& flow,
                        NodeEditSeed& draft, models::SolutionFlowScopeKind kind, const QString& scopeRefId);
// The draft left with no flow of the snapshot's scope (under aliases, none
// under any of the problem's ids).
void restoreSessionFlowsToEntry(const SolutionFlowPanelConfig& config, const FlowDraftEntrySnapshot& snapshot,
                                NodeEditSeed& draft);
// Releases what this opening handed on and was not there at entry, then
// empties its media state.
void settleFlowEditorMedia(const SolutionFlowPanelConfig& config);
// The draft's own flow of the scope, else `resolved`, each as a deep copy.
[[nodiscard]] FlowDraftEntrySnapshot captureFlowDraftEntry(const CosIndexList& mediaIndex,
                                                           const QSet<QString>& preexistingUploadKeys,
                                                           models::SolutionFlowScopeKind kind, const QString& scopeRefId,
                                                           const FlowPtr& resolved, const NodeEditSeed& draft);

class SolutionFlowDraftBridge : public std::enable_shared_from_this<SolutionFlowDraftBridge> {
public:
    static constexpr std::chrono::milliseconds kDebounce{400};

    ~SolutionFlowDraftBridge();

    int bumpRevision(const QString& key);
    [[nodiscard]] int revision(const QString& key) const;
    void scheduleDraftPersist(FlowPtr flow, PanelConfigPtr config);
    void cancelPending(const QString& key);
    // Never fails: a failing persist is logged.
    QCoro::Task<> enqueuePersist(QString key, FlowDraftEntry entry);
    QCoro::Task<> replaceDraft(FlowPtr flow, QString key, PanelConfigPtr config);
    QCoro::Task<> flushKey(QString key);
    QCoro::Task<> flushAll();
    QCoro::Task<> waitForPersist(QString key);
    QCoro::Task<> discardToEntrySnapshot(FlowDraftScope scope);
    // The provider went: timers cancelled, every revision raised so that
    // queued jobs stop; the chain is left to finish.
    void dispose();

    [[nodiscard]] bool hasTimer(const QString& key) const { return timers_.contains(key); }
    [[nodiscard]] bool hasChain(const QString& key) const { return chain_.contains(key); }

private:
    struct Link;
    QCoro::Task<> persistJob(QString key, int rev, FlowDraftEntry entry);
    void dropTimer(const QString& key);
    void fireTimer(QString key);

    // Insertion-ordered: flushAll takes keys in order of first appearance.
    std::map<QString, std::unique_ptr<platform::async::OneShotTimer>> timers_;
    QStringList timerOrder_;
    std::map<QString, FlowDraftEntry> pending_;
    std::map<QString, std::shared_ptr<Link>> chain_;
    QStringList chainOrder_;
    std::map<QString, int> revisions_;
    bool disposed_ = false;
    // The key of the opening that changed last: a burst of changes comes
    // from one opening, whose config (immutable) names one scope.
    PanelConfigPtr lastConfig_;
    QString lastKey_;
};

[[nodiscard]] std::shared_ptr<SolutionFlowDraftBridge> makeSolutionFlowDraftBridge(platform::state::Ref& ref);
// One bridge per state container, kept for the run.
inline const platform::state::Provider<std::shared_ptr<SolutionFlowDraftBridge>> solutionFlowDraftBridgeProvider{
    QStringLiteral("solutionFlowDraftBridgeProvider"), makeSolutionFlowDraftBridge,
    app::state::catalogueOptions("solutionFlowDraftBridgeProvider")};

// The page's callbacks bound to the bridge and the scope.
[[nodiscard]] SolutionFlowDraftCallbacks buildSolutionFlowDraftCallbacks(const FlowDraftScope& scope,
                                                                         std::shared_ptr<SolutionFlowDraftBridge> bridge);

}  // namespace node_editor::actions
