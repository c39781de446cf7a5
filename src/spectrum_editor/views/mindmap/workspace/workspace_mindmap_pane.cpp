/*
 * Shows the workspace's mind map, an onboarding page when there are no nodes to show, or a blank
 * page while there is no edit state. A change in a watched provider leads to update(), which first
 * tries refreshCards() to redraw a few cards and otherwise builds a full view configuration.
 * built_ remembers what the map was last drawn from, and both paths compare against it and must
 * keep it in step. The node builders and line resolvers given to the view own shared, immutable
 * inputs, so a later build cannot change them underneath.
 */
#include "spectrum_editor/views/mindmap/workspace/workspace_mindmap_pane.h"

#include "platform/async/frame_scheduler.h"
#include "platform/async/unawaited.h"
#include "platform/state/provider_watcher.h"
#include "spectrum_editor/session/issues/issue_jump.h"
#include "spectrum_editor/session/issues/issue_locate_target_provider.h"
#include "spectrum_editor/session/node_actions/workspace_rules.h"
#include "platform/ui/theme_lookup.h"
#include "spectrum_editor/session/index/mind_map_index.h"
#include "spectrum_editor/session/node_sessions/node_edit_session_stack.h"
#include "spectrum_editor/session/preferences/workflow_marks.h"
#include "spectrum_editor/session/preferences/workspace_layout_notifier.h"
#include "spectrum_editor/session/route/editor_session_providers.h"
#include "spectrum_editor/session/route/rollback_provider.h"
#include "spectrum_editor/session/route/route_inputs.h"
#include "spectrum_editor/views/mindmap/canvas/mindmap_view.h"
#include "spectrum_editor/views/mindmap/paint/mindmap_colors.h"
#include "app/state/problem_id_mapping.h"
#include "spectrum_editor/views/mindmap/workspace/empty_tree_onboarding.h"
#include "spectrum_editor/views/mindmap/workspace/node_warning_source.h"
#include "spectrum_editor/views/mindmap/workspace/workspace_card_changes.h"
#include "spectrum_editor/views/mindmap/workspace/workspace_edit_buttons.h"
#include "spectrum_editor/views/mindmap/workspace/workspace_mindmap_node.h"
#include "spectrum_editor/views/workspace/logic/branch_line_spec.h"
#include "spectrum_editor/views/workspace/logic/edit_state_fingerprint.h"
#include "spectrum_editor/views/workspace/logic/structure_edge_state.h"
#include "spectrum_editor/views/workspace/logic/workspace_mindmap_display.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QStackedLayout>
#include <QVBoxLayout>

#include <algorithm>
#include <unordered_set>

namespace workspace {
namespace {

constexpr int kMapTopPadding = 50;

// The structure as last loaded or synced, strict.
std::shared_ptr<const editor::MindMapIndex> baselineIndexOf(const editor::EditMindmapState& state) {
    // Without a spectrum there is no baseline, and callers must accept null.
    if (!state.spectrum()) return nullptr;
    editor::MindMapIndex::BuildArgs args;
    args.spectrum = state.spectrum();
    args.strictRoots = true;
    try {
        // A spectrum from which no index can be built also gives null, so the map is still drawn,
        // only without a baseline to compare with.
        return std::make_shared<const editor::MindMapIndex>(editor::MindMapIndex::build(args));
    } catch (const std::exception&) {
        return nullptr;
    }
}

}  // namespace

WorkspaceMindmapPane::WorkspaceMindmapPane(platform::state::Container& container, QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("workspace-mindmap-pane"));
    stack_ = new QStackedLayout(this);
    stack_->setContentsMargins(0, 0, 0, 0);
    // The order in which pages are added is their index: 0 blank, 1 onboarding, 2 map. showsMap(),
    // showsOnboarding() and the setCurrentIndex calls in update() rely on these numbers.
    blank_ = new QWidget;
    stack_->addWidget(blank_);
    auto* onboardingPage = new QWidget;
    auto* centred = new QVBoxLayout(onboardingPage);
    onboarding_ = new EmptyTreeOnboarding;
    // Centred by stretches, not by alignment: an aligned item gets the
    // height its wrapped lines need at the whole pane's width, which cuts
    // off the lines that wrap at its own narrower width.
    auto* across = new QHBoxLayout;
    across->addStretch(1);
    across->addWidget(onboarding_);
    across->addStretch(1);
    centred->addStretch(1);
    centred->addLayout(across);
    centred->addStretch(1);
    stack_->addWidget(onboardingPage);
    auto* mapPage = new QWidget;
    auto* padded = new QVBoxLayout(mapPage);
    padded->setContentsMargins(0, kMapTopPadding, 0, 0);
    view_ = new mindmap::canvas::MindmapView(&container);
    padded->addWidget(view_);
    stack_->addWidget(mapPage);
    watcher_ = new platform::state::ProviderWatcher(this, container, [this] { update(); });
    // Comes last because update() uses the stack, the view and watcher_ itself.
    watcher_->refresh();
}

// Starts the pending jump to an issue's target, once for each target. update() calls this on each
// run that has a state, so the signature of the last target handled is kept to stop repeats.
void WorkspaceMindmapPane::locate(bool dualWide, std::optional<std::int64_t> spectrumId) {
    const auto target = watcher_->watch(editor::issueLocateTargetProvider);
    if (!target || dualWide) {
        // Forgetting the signature here lets the same target be handled again if it returns later
        // or the window becomes narrow.
        lastSignature_.clear();
        return;
    }
    // A target for another spectrum is left alone, and so is a spectrum that has no id yet.
    if (!spectrumId || target->spectrumId != *spectrumId) return;
    const QString signature = target->signature();
    if (signature == lastSignature_) return;
    // Stored before the work is scheduled, so another update() before the callback runs does not
    // schedule it twice.
    lastSignature_ = signature;
    const QPointer<WorkspaceMindmapPane> self(this);
    platform::state::Container* container = &watcher_->container();
    // Put off until after the frame, so the action does not run in the middle of update().
    platform::async::addPostFrameCallback([self, container] {
        // The pane is tested first; once it is gone the container pointer is not touched.
        if (!self || container->isDisposed()) return;
        platform::async::startDetached(editor::applyPendingWorkspaceAction(self, *container,
                                                                           [self] {
                                                                               // With the signature cleared, the next update() may
                                                                               // try the same target again.
                                                                               if (self) self->lastSignature_.clear();
                                                                           }),
                                       QStringLiteral("WorkspaceMindmapPane.locate"));
    });
}

bool WorkspaceMindmapPane::showsMap() const { return stack_->currentIndex() == 2; }
bool WorkspaceMindmapPane::showsOnboarding() const { return stack_->currentIndex() == 1; }

// Each exit leaves one page current. The cheap path is tried before the display is built, and
// built_ is written only after the view has its new configuration.
void WorkspaceMindmapPane::update() {
    auto& container = watcher_->container();
    const auto capabilities = watcher_->watch(editor::editorCapabilitiesProvider);
    const auto fingerprint = watcher_->watch(editStateFingerprintSelection());
    const auto layout = watcher_->watch(editor::workspaceLayoutProvider);
    const auto rollback = watcher_->watch(editor::rollbackProvider);
    const auto selection = watcher_->watch(editor::workspaceSelectedNodeProvider);
    // A node edit session that opens, closes or changes changes its node's look.
    const auto sessions = watcher_->watch(editor::nodeEditSessionStackProvider);
    const EditStateFingerprint* print = fingerprint.valueOrNull();
    if (!print) {
        // built_ stays as it was, but showsMap() is now false, so the next build cannot take the
        // cheap path or be limited to changed cards.
        stack_->setCurrentIndex(0);
        return;
    }
    // Made shared because the node inputs and the line resolver keep the state after this method
    // returns.
    auto state = std::make_shared<const editor::EditMindmapState>(print->state);
    const auto spectrumId = state->spectrum() ? state->spectrum()->id() : std::nullopt;
    const bool dual = layout.layout != editor::WorkspaceLayout::single;
    locate(dual && window() && editor::isWideLayout(window()->width()), spectrumId);

    WorkspaceMindmapNodeInputs inputs;
    // Flags and remarks are stored per spectrum id, so a spectrum without an id gets neither.
    if (capabilities.canUseWorkflowFlags && spectrumId) {
        const auto flags = watcher_->watch(editor::workflowFlagsProvider(*spectrumId));
        if (const auto* ids = flags.valueOrNull())
            for (const QString& id : *ids) inputs.flags.insert(id);
        const auto remarks = watcher_->watch(editor::workflowRemarksProvider(*spectrumId));
        if (const auto* entries = remarks.valueOrNull())
            for (const auto& [id, text] : *entries) inputs.remarks[id] = text;
    }
    inputs.rollback = rollback;
    inputs.capabilities = capabilities;
    inputs.sync = readWorkspaceNodeSyncLookups(container);
    if (nodeWarningSource()) inputs.problemIdMapping = container.read(app::state::problemIdMappingProvider);
    // At this point `inputs` has only flags, remarks, rollback, capabilities, sync and the problem
    // id mapping. refreshCards() may read just these; the rest is filled in below for a full
    // build.
    if (refreshCards(print->hashes, layout, inputs, selection, sessions)) return;
    const WorkspaceMindmapDisplay display = buildWorkspaceMindmapDisplay(rollback, *state);
    if (!display.hasShownNodes(*state)) {
        stack_->setCurrentIndex(1);
        return;
    }
    inputs.editState = state;
    inputs.rollbackView = display.rollback;
    inputs.index = display.index;
    inputs.draftIdSets = display.draftIdSets;
    if (display.overlay) inputs.ghostIds = display.overlay->ghostIds;
    inputs.dualLayout = layout.layout != editor::WorkspaceLayout::single;
    inputs.selection = selection;

    mindmap::canvas::MindmapViewConfig config;
    config.index = display.index;
    config.type = mindmap::canvas::MindmapType::edit;
    // `inputs` is moved from here, so later code must read `shared`. The node builder, the line
    // resolver and built_ all hold this one object.
    auto shared = std::make_shared<const WorkspaceMindmapNodeInputs>(std::move(inputs));
    config.nodeBuilder = nodeBuilderOver(shared);
    // The rollback view colours by diff status and sets no line resolver, so the baseline is
    // needed only in the other branch.
    if (display.rollback) {
        config.diffStatuses = rollback.highlights;
    } else {
        // The baseline changes only with the spectrum record (a load or a sync).
        if (baseline_.spectrum != state->spectrum()) baseline_ = {state->spectrum(), baselineIndexOf(*state)};
        // A local copy, so the resolver holds the index itself and does not reach into the pane's
        // cache, which a later build may replace.
        auto baseline = baseline_.index;
        config.lineSpecResolver = [state, shared, baseline](QWidget* context, const editor::NodePtr& parent,
                                                           const editor::NodePtr& child)
            -> std::optional<mindmap::layout::StructureEdgeStyle> {
            if (!parent || !child) return std::nullopt;
            // Looked up at each call from the palette of the widget being drawn, so a theme change
            // does not need a new resolver.
            const platform::ui::Theme& theme = *platform::ui::themeForPalette(context->palette());
            StructureSyncInput sync;
            // Both raw pointers stay valid because the lambda owns the shared pointers behind
            // them; the baseline may be null.
            sync.displayIndex = shared->index.get();
            sync.baselineIndex = baseline.get();
            sync.pendingNodeIds = state->snapshot().pendingNodeIds();
            BranchLineInputs in;
            in.childId = child->id();
            in.childKind = child->kind();
            in.edgeState = structureEdgeVisualState(sync, child->id(), parent->id());
            in.mutedForeground = mindmap::paint::toArgb(theme.colors.mutedForeground);
            in.destructive = mindmap::paint::toArgb(theme.colors.destructive);
            return workspaceBranchLineSpec(in);
        };
    }
    // Only the cards an edit can change are built again; on a large map a
    // whole rebuild would take many frames.
    if (built_ && showsMap()) config.changedSinceLast = workspaceCardChanges(*built_->inputs, *shared);
    config.onboarding = new AddRootNodeButton(container);
    view_->setConfig(std::move(config));
    stack_->setCurrentIndex(2);
    // Replaced only now, since the comparison with the previous inputs above still needed the old
    // value.
    built_ = Built{print->hashes, layout, shared, sessions};
}

// The builder owns its inputs but holds the container by raw pointer, so the container must
// outlive it.
mindmap::canvas::MindmapNodeBuilder WorkspaceMindmapPane::nodeBuilderOver(
    std::shared_ptr<const WorkspaceMindmapNodeInputs> inputs) const {
    platform::state::Container* c = &watcher_->container();
    return [c, inputs](QWidget* context, const editor::NodePtr& node, const editor::NodePtr& parent) {
        // A root has no parent in the drawn tree and is passed as its own host.
        return buildWorkspaceMindmapNode(context, *c, *inputs, node, parent ? parent : node);
    };
}

// Tries to redraw only the cards touched by a move of the selection or a change of sessions.
// Returns false, with built_ unchanged, when that is not enough, and update() then does the full
// build.
bool WorkspaceMindmapPane::refreshCards(const EditStateFingerprint::Hashes& fingerprint,
                                        const editor::WorkspaceLayoutState& layout,
                                        const WorkspaceMindmapNodeInputs& inputsNow,
                                        const std::optional<editor::WorkspaceSelectedNode>& selection,
                                        const editor::NodeEditSessionStack& sessions) {
    // Needs a map that is on screen and was drawn from the same state and layout; otherwise nodes
    // or lines may differ too.
    if (!built_ || !showsMap() || built_->fingerprint != fingerprint || !(built_->layout == layout)) return false;
    const auto& drawn = *built_->inputs;
    // These can change the look of cards that the selection and sessions do not point to, so a
    // difference is left to the full build.
    if (!(drawn.capabilities == inputsNow.capabilities) || !(drawn.rollback == inputsNow.rollback) ||
        drawn.flags != inputsNow.flags || drawn.remarks != inputsNow.remarks)
        return false;
    // A tap moves the selection, and the wide pane's editor opens the node's
    // session: only the cards of those nodes change, and a whole rebuild of
    // a large map would take many frames.
    std::unordered_set<editor::Uuid> changed;
    const auto& before = built_->inputs->selection;
    if (before != selection) {
        if (before) changed.insert(before->nodeId);
        if (selection) changed.insert(selection->nodeId);
    }
    // Tells whether a session is missing from a stack. With stacks [A, B] before and [A, C] now,
    // the two loops below add the nodes of C and B but not that of A.
    const auto unlisted = [](const editor::NodeEditSessionStack& stack, const editor::NodeEditSessionPtr& session) {
        return std::find(stack.begin(), stack.end(), session) == stack.end();
    };
    for (const auto& session : sessions)
        if (session && unlisted(built_->sessions, session)) changed.insert(session->nodeId());
    for (const auto& session : built_->sessions)
        if (session && unlisted(sessions, session)) changed.insert(session->nodeId());
    // A copy, not a change in place: builders already handed out still share the old inputs. The
    // index, state and id sets carry over from the last build.
    auto inputs = std::make_shared<WorkspaceMindmapNodeInputs>(*built_->inputs);
    inputs->selection = selection;
    inputs->sync = inputsNow.sync;
    inputs->problemIdMapping = inputsNow.problemIdMapping;
    // The view can refuse; built_ must not have been touched by then, as the full build still
    // compares against what is really drawn.
    if (!view_->refreshCards(changed, nodeBuilderOver(inputs))) return false;
    built_->inputs = std::move(inputs);
    // Without this, the next call would compare with outdated sessions and mark the same nodes
    // again.
    built_->sessions = sessions;
    return true;
}

}  // namespace workspace
