/*
 * Shows the selected node's edit page in the right pane and keeps the pages of other visited nodes
 * hidden behind it. update() is the build step: it reads the watched providers, chooses between a
 * notice, the loading view, an error and the editors, and has the node's pool entry and widget
 * layer made or reused. Evictions come back through onEvict to dropLayer, which keeps
 * layersByNode_ in step with pool_. Rebinding to another version and jumps to an issue run from
 * microtasks that check alive_ first. A jump waits in requests_ until the page answers it.
 */
#include "node_editor/panel/node_editor_panel.h"

#include "app/shared_views/small_shared_views.h"
#include "content/editor/editor_overlay_toolbar.h"
#include "node_editor/page/node_edit_page.h"
#include "node_editor/panel/issue_navigation.h"
#include "node_editor/panel/missing_node_notice.h"
#include "node_editor/panel/node_editor_panel_header.h"
#include "node_editor/panel/node_editor_panel_selection.h"
#include "node_editor/panel/node_issue_list_view.h"
#include "node_editor/panel/node_warnings.h"
#include "node_editor/panel/node_preview_header_view.h"
#include "app/dialogs/page_context.h"
#include "node_editor/validation/node_validation.h"
#include "platform/async/microtask.h"
#include "platform/async/unawaited.h"
#include "platform/state/container.h"
#include "platform/state/provider_watcher.h"
#include "platform/ui/divider.h"
#include "platform/ui/label.h"
#include "platform/ui/scroll_area.h"
#include "spectrum_editor/session/node_actions/node_actions.h"
#include "spectrum_editor/session/children/child_lookups.h"
#include "spectrum_editor/session/issues/issue_locate_target_provider.h"
#include "spectrum_editor/session/node_actions/workspace_rules.h"
#include "spectrum_editor/session/node_sessions/node_edit_session_stack.h"
#include "spectrum_editor/session/preferences/workspace_layout_notifier.h"
#include "spectrum_editor/session/route/editor_session_providers.h"
#include "spectrum_editor/session/route/route_inputs.h"
#include "spectrum_editor/views/mindmap/workspace/workspace_node_sync.h"
#include "spectrum_editor/views/staging/node_panel_tiles.h"
#include "spectrum_editor/views/workspace/logic/mindmap_workspace_view_model.h"

#include <QStackedLayout>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace node_editor {

namespace {

namespace ui = platform::ui;

// The projection through which update() watches the session stack: only which sessions are open
// counts, not what is typed in them. With sessions 4 and 7 open it gives {4, 7}; when 7 closes it
// gives {4}, and the panel builds again.
std::vector<qint64> sessionSerialsOf(const editor::NodeEditSessionStack& sessions) {
    std::vector<qint64> serials;
    serials.reserve(sessions.size());
    for (const auto& session : sessions) serials.push_back(session->serial);
    return serials;
}

// Null while there is no value, which callers must test for. They also keep the AsyncValue itself
// in a local for as long as they use the returned pointer.
const editor::EditMindmapState* loadedStateOf(const platform::state::AsyncValue<editor::EditMindmapState>& value) {
    return value.valueOrNull();
}

// The panel's save of a confirmed node: written only while the node is
// still in the structure (the failure toast otherwise), then the node is
// selected again and the pane goes back to editing.
NodeEditSave panelSaveOf(platform::state::Container& container, QPointer<QWidget> context) {
    return [&container, context](NodePtr node, std::shared_ptr<editor::NodeEditSeed> seed) -> QCoro::Task<> {
        // Taken before `node` is moved into the commit below, since the id is needed again after
        // the wait.
        const auto nodeId = node->id();
        co_await editor::commitEditedNode(container,
                                          {.node = std::move(node),
                                           .solutionFlows = seed->solutionFlows,
                                           .clearSeed = [seed] { editor::NodeEditSeed::clear(*seed); }},
                                          context, true);
        // The wait can outlast the container, so nothing is read from it before this check. The
        // state is then read afresh, because the commit may have changed it.
        if (container.isDisposed()) co_return;
        const auto value = container.read(editor::editMindmapProvider);
        const auto* state = loadedStateOf(value);
        // The live check refused it and has said so.
        if (!state || !editor::isLiveNode(*state, nodeId)) co_return;
        container.read(editor::workspaceSelectedNodeProvider.notifier())->select(nodeId);
        container.read(editor::workspaceRightPaneProvider.notifier())->setRightPaneToEdit();
    };
}

}  // namespace

// Builds the fixed frame. stack_ shows one view at a time: the notice, the loading view, the
// editors or, once a load has failed, an error view added later. Inside the editors, layers_ holds
// one widget per visited node, with missingNotice_ stacked over all of them.
NodeEditorPanel::NodeEditorPanel(platform::state::Container& container, QWidget* parent)
    : QWidget(parent), container_(container) {
    setObjectName(QStringLiteral("node-editor-panel"));
    stack_ = new QStackedLayout(this);
    stack_->setContentsMargins(0, 0, 0, 0);

    noticeBox_ = new QWidget;
    auto* noticeColumn = new QVBoxLayout(noticeBox_);
    notice_ = new ui::Label({}, ui::TextRole::bodyMedium, ui::ColorRole::mutedForeground);
    notice_->setObjectName(QStringLiteral("node-editor-panel-notice"));
    notice_->setAlignment(Qt::AlignCenter);
    noticeColumn->addWidget(notice_, 0, Qt::AlignCenter);
    stack_->addWidget(noticeBox_);

    loading_ = new QWidget;
    loading_->setObjectName(QStringLiteral("node-editor-panel-loading-empty"));
    stack_->addWidget(loading_);

    // The layers and, over them, the notice that locks them while the
    // selected node is not in the current snapshot.
    auto* layersBox = new QWidget;
    auto* layered = new QStackedLayout(layersBox);
    // In the default mode a stacked layout shows only its current widget, and the notice could not
    // lie over an editor that is still seen.
    layered->setStackingMode(QStackedLayout::StackAll);
    layered->setContentsMargins(0, 0, 0, 0);
    layers_ = new QStackedWidget;
    layers_->setObjectName(QStringLiteral("node-editor-panel-layers"));
    layered->addWidget(layers_);
    missingNotice_ = new MissingNodeNotice;
    layered->addWidget(missingNotice_);
    missingNotice_->hide();
    editors_ = new content::editor::EditorOverlayToolbar(container, layersBox, true);
    stack_->addWidget(editors_);

    // Widgets and cached arguments live no longer than the pool entry they belong to.
    pool_.onEvict = [this](const Uuid& nodeId) {
        dropLayer(nodeId);
        previewArgs_.dropPreviewArgsOfNode(nodeId);
    };
    watcher_ = new platform::state::ProviderWatcher(this, container, [this] { update(); });
    // update() works through watcher_, so the pointer is stored first and the refresh asked for
    // afterwards, when the views and onEvict are in place too.
    watcher_->refresh();
}

// alive_ goes false first: microtasks and page callbacks hold their own copy of the pointer and
// then do nothing. onEvict is taken off before the pool is cleared, so that no eviction reaches
// dropLayer while the panel is being torn down.
NodeEditorPanel::~NodeEditorPanel() {
    *alive_ = false;
    pool_.onEvict = nullptr;
    pool_.clear();
}

// Null for a node without a layer, and also once the page widget itself is destroyed, because the
// layer holds it by QPointer.
NodeEditPage* NodeEditorPanel::pageOf(const Uuid& nodeId) const {
    const auto it = layersByNode_.find(nodeId);
    return it == layersByNode_.end() ? nullptr : it->second.page.data();
}

// Two stacks deep: layers_ picks the node, and that node's own stack picks between editor and
// preview. Null while a notice, the loading view or an error is shown in place of the editors.
QWidget* NodeEditorPanel::currentLayer() const {
    if (stack_->currentWidget() != editors_) return nullptr;
    auto* layer = qobject_cast<QStackedWidget*>(layers_->currentWidget());
    return layer ? layer->currentWidget() : nullptr;
}

NodePreviewHeaderView* NodeEditorPanel::previewOf(const Uuid& nodeId) const {
    const auto it = layersByNode_.find(nodeId);
    return it == layersByNode_.end() ? nullptr : it->second.preview.data();
}

NodeEditorPanelHeaderHost* NodeEditorPanel::headerOf(const Uuid& nodeId) const {
    const auto it = layersByNode_.find(nodeId);
    return it == layersByNode_.end() ? nullptr : it->second.header.data();
}

QWidget* NodeEditorPanel::issueListOf(const Uuid& nodeId) const {
    const auto it = layersByNode_.find(nodeId);
    return it == layersByNode_.end() || !it->second.header ? nullptr : it->second.header->issueList();
}

std::optional<editor::IssueNavigationRequest> NodeEditorPanel::pendingRequestOf(const Uuid& nodeId) const {
    const auto it = requests_.find(nodeId);
    return it == requests_.end() ? std::nullopt : std::optional(it->second);
}

// isHidden() tells whether the notice itself was hidden, whatever its parents do; isVisible()
// would also be false while the whole panel is off screen.
bool NodeEditorPanel::showsMissingNodeNotice() const {
    return stack_->currentWidget() == editors_ && !missingNotice_->isHidden();
}

void NodeEditorPanel::showNotice(const QString& text) {
    notice_->setText(text);
    stack_->setCurrentWidget(noticeBox_);
}

// Each failure gets a view of its own, as the error is handed over at construction. The previous
// view is deleted after the current event, in case that event is one of its own.
void NodeEditorPanel::showLoadFailure(std::exception_ptr error) {
    if (failed_) failed_->deleteLater();
    failed_ = new app::shared_views::AsyncErrorView(std::move(error));
    stack_->addWidget(failed_);
    stack_->setCurrentWidget(failed_);
}

// All watches come before the first early return, so the panel depends on the same providers
// whichever view it ends up showing. The cases then run from no selection, through no identity and
// no projection yet, to a missing spectrum id; only after these is a page looked up or made.
void NodeEditorPanel::update() {
    ++buildCount_;
    const auto selected = watcher_->watch(editor::workspaceSelectedNodeProvider);
    const auto identity = watcher_->watch(nodeEditorPanelIdentitySelection());
    const auto watched = watcher_->watch(nodeEditorPanelSelection());
    // Only whether and which nodes have drafts; the set itself is read.
    (void)watcher_->watch(workspace::pendingDraftNodeIdsProvider().select(PendingDraftIdsDigest::of));
    const auto pending = container_.read(workspace::pendingDraftNodeIdsProvider());
    const bool previewMode = watcher_->watch(editor::workspaceRightPaneProvider) == editor::WorkspaceRightPaneMode::preview;
    (void)watcher_->watch(editor::issueLocateTargetProvider);
    // Which sessions are open: an editor of a node that another one took
    // over is built again once that one has gone.
    (void)watcher_->watch(editor::nodeEditSessionStackProvider.select(sessionSerialsOf));
    if (const auto* value = watched.valueOrNull()) lastSelection_ = *value;
    // Another view's locate target, or a new spectrum in edit for a waiting one.
    if (identity.hasValue()) scheduleLocate();
    if (!selected) {
        // The pool and the sessions stay; only nothing is shown.
        showNotice(QStringLiteral("请选择一个节点开始编辑"));
        return;
    }
    const auto* identityValue = identity.valueOrNull();
    // Tested before lastSelection_, so an identity that failed to load shows its error even when
    // an older projection is at hand.
    if (!identityValue) {
        if (identity.hasError())
            showLoadFailure(identity.error());
        else
            stack_->setCurrentWidget(loading_);
        return;
    }
    // Reached only before the first projection has arrived, since lastSelection_ is replaced but
    // never reset.
    if (!lastSelection_) {
        stack_->setCurrentWidget(loading_);
        return;
    }
    const auto& selection = *lastSelection_;
    const auto& state = selection.state;
    scheduleBindingCheck(identityValue->spectrumVersion(), !pending.empty());
    const auto spectrumId = selection.spectrumId();
    if (!spectrumId) {
        showNotice(QStringLiteral("题谱信息缺失"));
        return;
    }

    const auto& nodeId = selected->nodeId;
    const auto live = state.findNode(nodeId);
    const auto* known = pool_.find(nodeId);
    // The snapshot's node wins; without it the one kept in the pool entry is used. After an undone
    // creation `live` is null while `known` still holds the node, so its editor can stay.
    const auto shown = live ? live : known ? known->previewArgs.node : nullptr;
    if (!shown) {
        // Never seen and not in the snapshot: nothing to edit at all.
        layers_->setCurrentIndex(-1);
    } else {
        // Its content is older than what that editor gave the map: the node
        // is edited again from the map, never from the older content.
        const bool superseded = live && editorLostItsSession(nodeId);
        // Only the widgets go here. The pool entry stays, ensureEntry is told below not to keep
        // its old arguments, and layerFor then builds a new page.
        if (superseded) dropLayer(nodeId);
        // Asks the pool to keep the entry's arguments while the node has a pending draft or was
        // edited since the last save, so that a newer snapshot does not take the place of what is
        // being edited. A superseded editor is the exception, as its content is the older one.
        const auto keepArgs =
            !superseded && (pending.contains(nodeId) ||
                            container_.read(editor::editMindmapProvider.notifier())->nodesEditedSinceSave.contains(nodeId));
        // Before the first binding bound_ is empty and -1 is passed as the version, here and to
        // ensureEntry.
        const auto& args =
            previewArgs_.previewArgsFor(state, shown, *spectrumId, bound_.value_or(-1), selection.fingerprint.text());
        const auto& entry = pool_.ensureEntry(args, bound_.value_or(-1), keepArgs, nodeId);
        // Evictions go through onEvict to dropLayer, so they are settled before a layer is chosen
        // for show. The shown node is added to the pending set and also named by itself, so the
        // policy knows of it when it weighs the pool against the capacity of 6.
        pool_.applySizePolicy(state.snapshot().changedNodeIds(), SessionPoolMode::observe, pending.with(nodeId), nodeId,
                              kPoolCapacity);
        layers_->setCurrentWidget(layerFor(entry));
        showMode(entry, previewMode);
        // Handed over on each build, an empty request included, so a page made just now still gets
        // a jump stored earlier. The answer carries `seq`, by which onNavigationHandled knows the
        // request.
        if (auto* page = layersByNode_[nodeId].page.data())
            page->setLocateRequest(pendingRequestOf(nodeId), [this, alive = alive_, nodeId](std::int64_t seq) {
                if (*alive) onNavigationHandled(nodeId, seq);
            });
        // A live node is checked with its current draft rather than as the snapshot has it; a node
        // gone from the snapshot is checked as last known.
        refreshIssueList(state, *spectrumId, live ? editor::currentDraftOf(container_, live) : shown);
    }
    // A node gone from the snapshot (an undone creation, say) keeps its
    // editor, locked under the notice until a redo brings it back.
    const bool missing = !live;
    missingNotice_->setVisible(missing);
    missingNotice_->raise();
    // The notice takes the taps, but keys go to whichever field has the focus; disabling the
    // layers stops those too.
    layers_->setEnabled(!missing);
    stack_->setCurrentWidget(editors_);
}

// All four conditions must hold. A page still without content has nothing to lose, one that holds
// its session is the editor in charge, and an open session elsewhere means the other editor is
// still at work, so this one is not replaced yet.
bool NodeEditorPanel::editorLostItsSession(const Uuid& nodeId) const {
    const auto* editPage = pageOf(nodeId);
    return editPage && editPage->hasContent() && !editPage->holdsNodeSession() &&
           !editor::openSessionOfNode(container_, nodeId);
}

// Reuses the node's widget while the view key is unchanged, which is what keeps text and scroll
// position across switches. Another key throws the old widget away and builds a new stack around a
// scroll view, whose column holds the header, a divider, the optional sibling order and the page.
QWidget* NodeEditorPanel::layerFor(const NodeEditorSessionEntry& entry) {
    auto& layer = layersByNode_[entry.nodeId];
    if (layer.widget && layer.viewKey == entry.viewKey) return layer.widget;
    if (layer.widget) {
        layers_->removeWidget(layer.widget);
        layer.widget->deleteLater();
    }
    auto* modes = new QStackedWidget;
    auto* scroll = new ui::ScrollArea;
    scroll->setObjectName(entry.viewKey);
    scroll->setWidgetResizable(true);
    auto* column = new QWidget;
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    const auto& node = entry.previewArgs.node;
    const auto kind = node ? std::optional(node->kind()) : std::nullopt;
    auto& container = container_;
    // The getter below can be called long after this build, so it holds a copy and the container,
    // not the entry or the panel.
    const auto args = entry.previewArgs;
    auto* header = new NodeEditorPanelHeaderHost(
        container_, {.spectrumId = entry.previewArgs.spectrumId,
                     .args = entry.previewArgs,
                     .selection = editor::WorkspaceSelectedNode{entry.nodeId},
                     // The node as its session edits it now.
                     .argsGetter = [&container, args]() -> std::optional<editor::PreviewContentArgs> {
                         // With nothing returned, NodeTitleLink falls back on the arguments it was
                         // built with.
                         if (container.isDisposed() || !args.node) return std::nullopt;
                         auto current = args;
                         current.node = editor::currentDraftOf(container, args.node);
                         return current;
                     },
                     .isSection = kind == protocol::models::ServerNodeKind::section,
                     .isProblem = kind == protocol::models::ServerNodeKind::problem,
                     .isDirectory = kind == protocol::models::ServerNodeKind::directory});
    layout->addWidget(header);
    auto* divider = new ui::Divider;
    layout->addWidget(divider);
    // Where the node stands among its siblings, while the structure is the author's own.
    if (node && container_.read(editor::editorCapabilitiesProvider).canEditStructure) {
        // A plain read, not a watch: whether the order row is there is decided when the layer is
        // built and stays so until the layer is made again.
        const auto value = container_.read(editor::editMindmapProvider);
        if (const auto* state = loadedStateOf(value)) {
            auto* order = new workspace::NodePanelChangeOrderAction(container_, node,
                                                                    editor::firstParentOf(*state, entry.nodeId));
            auto* inset = new QWidget;
            auto* insetColumn = new QVBoxLayout(inset);
            insetColumn->setContentsMargins(16, 8, 16, 0);
            insetColumn->addWidget(order);
            layout->addWidget(inset);
        }
    }
    auto* page = new NodeEditPage(container_, {.args = std::make_shared<const PreviewContentArgs>(entry.previewArgs),
                                               .onSave = panelSaveOf(container_, this),
                                               .embedded = true,
                                               .closeOnConfirm = false,
                                               // Pages are made only for the node on show.
                                               .active = true});
    // The header is built before the page, so the two can be tied together only now.
    header->followTitleOf(page);
    layout->addWidget(page);
    layout->addStretch(1);
    scroll->setWidget(column);
    modes->addWidget(scroll);
    layers_->addWidget(modes);
    // `layer` refers into the map, so this stores the new record. It replaces all of the old one:
    // issueKey is empty again, and refreshIssueList fills the new header even when the warnings
    // are the same as before.
    layer = {.viewKey = entry.viewKey, .widget = modes, .editor = scroll, .page = page, .preview = nullptr,
             .header = header};
    return modes;
}

// Leaving the preview mode clears the previews of all layers, not just the shown one, since
// several nodes may have been previewed in turn. Each layer turns back to its editor before its
// preview is taken out of the stack.
void NodeEditorPanel::showMode(const NodeEditorSessionEntry& entry, bool preview) {
    if (!preview) {
        for (auto& [nodeId, layer] : layersByNode_) {
            if (!layer.preview) continue;
            if (layer.widget) {
                layer.widget->setCurrentWidget(layer.editor);
                layer.widget->removeWidget(layer.preview);
            }
            layer.preview->deleteLater();
            layer.preview = nullptr;
        }
        return;
    }
    auto& layer = layersByNode_[entry.nodeId];
    if (!layer.widget) return;
    // Made by the first build in preview mode; later builds in that mode find it and only bring it
    // to the front.
    if (!layer.preview) {
        auto& container = container_;
        layer.preview = new NodePreviewHeaderView(container_, entry.previewArgs, [&container] {
            if (!container.isDisposed()) container.read(editor::workspaceRightPaneProvider.notifier())->setRightPaneToEdit();
        });
        layer.widget->addWidget(layer.preview);
    }
    layer.widget->setCurrentWidget(layer.preview);
}

void NodeEditorPanel::dropLayer(const Uuid& nodeId) {
    const auto it = layersByNode_.find(nodeId);
    if (it == layersByNode_.end()) return;
    // Deleted after the current event, once nothing of this build uses it.
    if (it->second.widget) {
        // Taking a widget out of a QStackedWidget does not delete it, so the deletion is asked for
        // separately.
        layers_->removeWidget(it->second.widget);
        it->second.widget->deleteLater();
    }
    // Has to stay last: rebind passes a reference to this element's own key, which is gone after
    // the erase.
    layersByNode_.erase(it);
}

void NodeEditorPanel::scheduleBindingCheck(std::optional<std::int64_t> version, bool pendingDrafts) {
    if (bindingCheckScheduled_) return;
    bindingCheckScheduled_ = true;
    // Never during a build: the check may throw every page away.
    platform::async::scheduleMicrotask([this, alive = alive_, version, pendingDrafts] {
        if (!*alive) return;
        // Lowered before the check runs, because rebind ends in update(), which must be able to
        // schedule the next check.
        bindingCheckScheduled_ = false;
        if (checkBinding(bound_, version, pendingDrafts) == SpectrumBindingResetAction::apply) rebind(version);
    });
}

void NodeEditorPanel::refreshIssueList(const editor::EditMindmapState& state, std::int64_t spectrumId,
                                       const NodePtr& node) {
    const auto it = layersByNode_.find(node->id());
    if (it == layersByNode_.end() || !it->second.header) return;
    auto& layer = it->second;
    auto warnings = nodeWarningsIn(container_, state, state.mindMapIndex(), *node);
    const auto prefixes = problemTitlePrefixesOf(*node);
    const auto markers = state.violationMarkers();
    // Captures by value, since the list view keeps this function after the method has returned,
    // when `state` may be gone.
    const auto targetOf = [spectrumId, markers](const editor::ValidationIssue& issue) {
        return std::optional(issueLocateTargetOf(issue, spectrumId, markers));
    };
    // Rebuilt only when what it shows changes: a rebuild of the panel for an
    // unrelated reason keeps the rows (and a row's focus).
    QStringList key;
    // One record per warning: the message, 0x1F and, if a jump is possible, the target's
    // signature, with 0x1E between records. Message A with signature S followed by a B without a
    // jump gives A 0x1F S 0x1E B 0x1F. A warning that gains a jump thus changes the key though its
    // text stays the same.
    for (const auto& issue : warnings)
        key << shownIssueMessage(issue, prefixes) + QChar(0x1F) +
                   (canLocateIssueTarget(targetOf(issue), node->id()) ? targetOf(issue)->signature() : QString());
    const QString joined = key.join(QChar(0x1E));
    // An equal key is not enough: if there are warnings but the header holds no list, one is built
    // anyway.
    if (joined == layer.issueKey && (layer.header->issueList() || warnings.empty())) return;
    layer.issueKey = joined;
    if (warnings.empty()) {
        layer.header->setIssueList(nullptr);
        return;
    }
    const auto nodeId = node->id();
    layer.header->setIssueList(new NodeIssueListView(
        {.issues = std::move(warnings),
         .prefixes = prefixes,
         .targetOf = targetOf,
         .canLocate = [nodeId](const std::optional<editor::IssueLocateTarget>& target) {
             return canLocateIssueTarget(target, nodeId);
         },
         .locate = [this, alive = alive_](const editor::IssueLocateTarget& target) {
             if (*alive) handleLocateTarget(target, false);
         }}));
}

// Several builds before the microtask runs lead to one locate, and the target is read when it
// runs, so the latest one counts. The delay also keeps the selecting and the provider writes of a
// jump out of the middle of update().
void NodeEditorPanel::scheduleLocate() {
    if (locateScheduled_) return;
    locateScheduled_ = true;
    platform::async::scheduleMicrotask([this, alive = alive_] {
        if (!*alive) return;
        locateScheduled_ = false;
        if (container_.isDisposed()) return;
        handleLocateTarget(container_.read(editor::issueLocateTargetProvider), true);
    });
}

void NodeEditorPanel::clearTargetLater() {
    platform::async::scheduleMicrotask([this, alive = alive_] {
        if (*alive && !container_.isDisposed()) container_.read(editor::issueLocateTargetProvider.notifier())->clear();
    });
}

// Sorts the target out before anything moves. None, or one without a node, resets the signature;
// one of another spectrum is left alone; one that cannot be resolved raises the toast. What
// remains is remembered by its signature and carried out in a microtask.
void NodeEditorPanel::handleLocateTarget(std::optional<editor::IssueLocateTarget> target, bool clearAfter) {
    if (!target) {
        locateSignature_.reset();
        return;
    }
    if (!target->hasNodeTarget()) {
        if (clearAfter) clearTargetLater();
        locateSignature_.reset();
        return;
    }
    const auto value = container_.read(editor::editMindmapProvider);
    const auto* state = loadedStateOf(value);
    const auto spectrumId = state && state->spectrum() ? state->spectrum()->id() : std::nullopt;
    // With a target in spectrum 12 while 7 is loaded, nothing is cleared or remembered, so a build
    // that follows the change to 12 can try the same target again.
    if (!spectrumId || *spectrumId != target->spectrumId) return;
    const QString signature = target->signature();
    // The signature is set when a jump is scheduled and reset once it has run, so builds in
    // between do not start it twice.
    if (locateSignature_ == signature) return;
    const auto resolved = editor::resolveIssueLocateTargetInState(*state, *target);
    if (!resolved) {
        editor::showNodeSaveFailedToast(this);
        if (clearAfter) clearTargetLater();
        locateSignature_.reset();
        return;
    }
    locateSignature_ = signature;
    const auto& [node, problemIndex] = *resolved;
    const auto clamped = editor::clampIndexToLength(static_cast<int>(node->problems().size()), problemIndex);
    // Target and node id are copied, as `resolved` and `state` end with this call.
    platform::async::scheduleMicrotask([this, alive = alive_, target = *target, nodeId = node->id(), clamped, clearAfter] {
        if (*alive) executeLocate(target, nodeId, clamped, clearAfter);
    });
}

void NodeEditorPanel::executeLocate(const editor::IssueLocateTarget& target, const Uuid& nodeId,
                                    std::optional<int> problemIndex, bool clearAfter) {
    if (container_.isDisposed()) return;
    auto requests = requests_;
    // Stored before the node is selected, so a build brought about by the selection already finds
    // the request for the page.
    requests[nodeId] = editor::navigationRequestFor(target, ++locateSeq_, problemIndex);
    requests_ = std::move(requests);
    // Not awaited: the selection below goes ahead while the layout is still changing.
    platform::async::startDetached(container_.read(editor::workspaceLayoutProvider.notifier())->setDual(),
                                   QStringLiteral("NodeEditorPanel.locate: dual layout"));
    container_.read(editor::workspaceSelectedNodeProvider.notifier())->select(nodeId);
    container_.read(editor::workspaceRightPaneProvider.notifier())->setRightPaneToEdit();
    const auto pending = container_.read(editor::issueLocateTargetProvider);
    if (clearAfter || (pending && pending->signature() != target.signature()))
        container_.read(editor::issueLocateTargetProvider.notifier())->clear();
    locateSignature_.reset();
    // requests_ is a plain member that no provider reports. If the node was already selected and
    // in edit mode, this call is what gets the request to its page.
    update();
}

void NodeEditorPanel::onNavigationHandled(const Uuid& nodeId, std::int64_t seq) {
    const auto it = requests_.find(nodeId);
    // When request 5 has been replaced by 6, a late answer for 5 finds requestId 6 and is dropped,
    // and 6 keeps waiting for its own.
    if (it == requests_.end() || it->second.requestId != seq) return;
    // Copied out, because `it` is no longer valid once requests_ is replaced below.
    const auto request = it->second;
    auto requests = requests_;
    requests.erase(nodeId);
    requests_ = std::move(requests);
    if (!pageShowsLocatedPlace(request)) app::dialogs::WidgetPageContext(this).toast(locatedToastText(request));
}

// bound_ changes first, so that the closing update() builds for the new version. Arguments, pool
// and layers all go, the loop taking whatever layers are left after the pool is cleared. requests_
// is kept, so a jump still waiting reaches the new page of its node.
void NodeEditorPanel::rebind(std::optional<std::int64_t> version) {
    bound_ = version;
    previewArgs_.clear();
    locateSignature_.reset();
    pool_.clear();
    while (!layersByNode_.empty()) dropLayer(layersByNode_.begin()->first);
    if (!container_.isDisposed()) container_.read(editor::workspaceRightPaneProvider.notifier())->setRightPaneToEdit();
    update();
}

}  // namespace node_editor
