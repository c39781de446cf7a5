/*
 * Opens the flow editor page for one scope and decides what its closing means to the caller. One
 * function turns a request into a snapshot, a shown flow, a config and a scope; the next binds
 * that scope to the container's draft bridge, puts a guard around the callbacks and awaits the
 * registered opener. The guard and the code after the await share one edited flag, so an unchanged
 * stored flow is neither committed nor reported.
 */
#include "node_editor/actions/solution_flow_launch.h"

#include "platform/state/container.h"
#include "spectrum_editor/session/commit/commit_flows.h"

#include <QDebug>

namespace node_editor::actions {

namespace {

// Built on the first call, so a registration made during static initialisation finds it ready. It
// stays empty until then, and a later registration replaces the earlier one.
SolutionFlowEditorOpener& openerSlot() {
    static SolutionFlowEditorOpener opener;
    return opener;
}

}  // namespace

void registerSolutionFlowEditorOpener(SolutionFlowEditorOpener opener) { openerSlot() = std::move(opener); }
const SolutionFlowEditorOpener& solutionFlowEditorOpener() { return openerSlot(); }

FlowPtr draftFlowOfScope(const NodeEditSeed& draft, const editor::ProblemIdMapping& mapping,
                         models::SolutionFlowScopeKind kind, const QString& scopeRefId) {
    return solution_flow::model::findScopeFlow(draft.solutionFlows, mapping, kind, scopeRefId);
}

namespace {

QCoro::Task<> nothingToWrite() { co_return; }

// The page hands its flow back on every leave, in the form it opened it
// (clue list normalised, empty merges collapsed). A stored flow the author
// never changed is no edit of the node: it stays out of the draft and the
// page counts as closed without a result.
struct UntouchedFlowGuard {
    bool stored = false;
    // Shared, because the callbacks hold copies of the guard: a plain bool set in one copy would
    // stay false in the others.
    std::shared_ptr<bool> edited = std::make_shared<bool>(false);

    void wrap(SolutionFlowDraftCallbacks& callbacks) const {
        // The capture copies the old callback before the assignment replaces it, so the wrapper
        // calls the bridge's callback and not itself.
        callbacks.onFlowChanged = [inner = callbacks.onFlowChanged, edited = edited](FlowPtr flow) {
            *edited = true;
            if (inner) inner(std::move(flow));
        };
        callbacks.onCommit = [inner = callbacks.onCommit, untouched = *this](FlowPtr flow) -> QCoro::Task<> {
            // Tested when the commit is called, not when it is wrapped, so a change made meanwhile
            // lets the commit through.
            if (untouched.holds() || !inner) return nothingToWrite();
            return inner(std::move(flow));
        };
    }
    // With no flow at opening this is false even without an edit, so a new flow is still committed
    // as it stands.
    [[nodiscard]] bool holds() const { return stored && !*edited; }
};

}  // namespace

QCoro::Task<SolutionFlowEditorResult> openFlowEditorWithDraftCallbacks(platform::state::Container& container,
                                                                       FlowDraftScope scope, SolutionFlowPanelState state,
                                                                       FlowEditorLaunch launch) {
    const auto& opener = solutionFlowEditorOpener();
    if (!opener) {
        qWarning().noquote() << QStringLiteral("openSolutionFlowEditor: no flow editor page is registered");
        co_return SolutionFlowEditorResult{};
    }
    auto callbacks = buildSolutionFlowDraftCallbacks(scope, container.read(solutionFlowDraftBridgeProvider));
    // Read before `state` is moved into the opener below; afterwards the flow pointer would be
    // null and the guard would never hold.
    const UntouchedFlowGuard untouched{.stored = state.flow != nullptr};
    untouched.wrap(callbacks);
    // Copied out because `launch` is moved away; the QPointer turns null once its widget is
    // destroyed.
    const auto context = launch.context;
    const auto result = co_await opener(callbacks, std::move(state), scope.scopeKind, scope.scopeRefId, std::move(launch));
    // A view gone while the page was open counts as a close without result.
    if (!context || !result) co_return SolutionFlowEditorResult{};
    // An unedited stored flow that closes with `changed` true still gives an empty result; a
    // discard is passed on.
    if (untouched.holds() && !result->discarded) co_return SolutionFlowEditorResult{};
    co_return *result;
}

QCoro::Task<SolutionFlowEditorResult> openSolutionFlowPanel(platform::state::Container& container,
                                                            SolutionFlowEditorLaunch request, FlowEditorLaunch launch) {
    const auto resolved = request.source.resolveFlow();
    // Taken from the resolved flow before its media are rewritten below. The draft is dereferenced
    // here, so it must not be null.
    auto snapshot = captureFlowDraftEntry(request.mediaIndex, request.pendingUploadIds, request.scopeKind,
                                          request.scopeRefId, resolved, *request.nodeDraft);
    SolutionFlowPanelState state{.flow = resolved, .focusRequest = request.focusRequest};
    if (state.flow && !request.mediaOwnerId.trimmed().isEmpty())
        state.flow = editor::rewriteFlowMedia(state.flow, request.mediaIndex, request.mediaOwnerId);

    auto config = std::make_shared<SolutionFlowPanelConfig>();
    config->nodeDraft = request.nodeDraft;
    config->nodeId = request.nodeId;
    config->scopeKind = request.scopeKind;
    config->scopeRefId = request.scopeRefId;
    config->mediaOwnerId = request.mediaOwnerId;
    // The snapshot is moved into the scope further down, so these two fields must be copied first.
    config->preexistingUploadKeys = snapshot.preexistingUploadKeys;
    config->entryMediaIndex = snapshot.entryMediaIndex;
    config->aliases = request.aliases;
    config->onDraftWritten = request.onDraftWritten;
    config->mediaState = request.mediaState;
    config->onMediaReferenced = request.onMediaReferenced;
    config->removePendingUpload = request.removePendingUpload;
    config->removeMediaIndexes = request.removeMediaIndexes;
    config->currentMediaIndex = request.currentMediaIndex;

    FlowDraftScope scope{.nodeId = request.nodeId,
                         .scopeKind = request.scopeKind,
                         .scopeRefId = request.scopeRefId,
                         .snapshot = std::move(snapshot),
                         .nodeDraft = request.nodeDraft,
                         .config = config};
    co_return co_await openFlowEditorWithDraftCallbacks(container, std::move(scope), std::move(state), std::move(launch));
}

}  // namespace node_editor::actions
