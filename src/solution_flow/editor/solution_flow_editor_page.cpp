/*
 * Lays out a full-page editor with the flow's canvas on the left and the selected segment's fields
 * in a scrolling pane on the right. Widgets call the controller, and its signals lead back here:
 * each change builds the canvas parameters anew, while the pane is rebuilt just when the segment,
 * the clues or an undo demand it, so typing is not interrupted. Fields register under string keys
 * with a shared host, through which jumps and flashes find them. Leaving runs through back or
 * discard, and a result ends the modal that openSolutionFlowEditor awaits.
 */
#include "solution_flow/editor/solution_flow_editor_page.h"

#include "app/dialogs/active_scope.h"
#include "app/dialogs/page_context.h"
#include "app/dialogs/report_error.h"
#include "app/shared_views/small_shared_views.h"
#include "platform/async/frame_scheduler.h"
#include "platform/async/microtask.h"
#include "platform/async/unawaited.h"
#include "platform/state/container.h"
#include "platform/ui/button.h"
#include "platform/ui/card.h"
#include "platform/ui/surface.h"
#include "platform/ui/dialog.h"
#include "platform/ui/label.h"
#include "platform/ui/overlay_host.h"
#include "solution_flow/canvas/canvas_clue_embeds.h"
#include "solution_flow/canvas/solution_flow_canvas.h"
#include "solution_flow/editor/flash_mark.h"
#include "solution_flow/editor/flow_editor_clue_tools.h"
#include "solution_flow/editor/flow_canvas_toolbar.h"
#include "solution_flow/editor/flow_editor_guides.h"
#include "solution_flow/editor/insert_next_guide.h"
#include "app/shared_views/help_topic_card.h"
#include "node_editor/guides/first_enter_guide.h"
#include "platform/state/provider_watcher.h"
#include "solution_flow/model/flow_checks.h"
#include "solution_flow/model/flow_issue_locate.h"
#include "spectrum_editor/session/locate/issue_locate_target.h"
#include "solution_flow/editor/page_segment_host.h"
#include "solution_flow/editor/pane_reveal.h"
#include "solution_flow/model/flow_records.h"
#include "solution_flow/model/proposition_edits.h"
#include "solution_flow/clues/proposition_highlight_overlay.h"
#include "content/format/stored_documents.h"
#include "content/embeds/pending_media_embed_view.h"
#include "content/media/pending_media_notifier.h"
#include "node_editor/actions/docx_import.h"
#include "node_editor/actions/media_insert.h"
#include "node_editor/body/body_rich_field.h"
#include "node_editor/body/docx_import_entry.h"
#include "platform/richtext/rich_text_editor.h"
#include "solution_flow/segments/segment_editor_card.h"
#include "solution_flow/segments/stem_segment_editor.h"
#include "solution_flow/model/flow_editor_lists.h"
#include "solution_flow/model/proposition_origin.h"
#include <QApplication>
#include "spectrum_editor/session/commands/undo_redo_handlers.h"
#include "spectrum_editor/session/scope/editor_scope.h"
#include "spectrum_editor/session/children/child_lookups.h"
#include "spectrum_editor/session/history/edit_mindmap_notifier.h"
#include "spectrum_editor/session/route/editor_session_providers.h"
#include "spectrum_editor/session/state/edit_mindmap_state.h"
#include "spectrum_editor/views/flow_panels/flow_panel_slots.h"
#include "node_editor/children/child_node_manager_view.h"
#include "solution_flow/segments/child_reference_handle.h"
#include "solution_flow/segments/child_reference_rail.h"
#include "solution_flow/segments/flow_editor_side_pane.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QSplitter>
#include <QVBoxLayout>

namespace solution_flow::flow_editor {

namespace ui = platform::ui;

namespace {

// The canvas's part until the author drags the handle: of 1100 px it takes 500.
constexpr double kDefaultCanvasShare = 5.0 / 11.0;

bool isUndoKey(const QKeyEvent& event) { return event.matches(QKeySequence::Undo); }
// Ctrl+Shift+Z is accepted besides the platform's own redo binding. The modifiers are compared for
// equality, so a further modifier such as Alt does not match.
bool isRedoKey(const QKeyEvent& event) {
    return event.matches(QKeySequence::Redo) ||
           (event.key() == Qt::Key_Z && event.modifiers() == (Qt::ControlModifier | Qt::ShiftModifier));
}

// The text comes by value because it is used again when the dialog is built, after the caller may
// have moved on. A page that has gone counts as a refusal.
QCoro::Task<bool> askDelete(QPointer<QWidget> context, model::SegmentDeleteDialogText text) {
    if (!context) co_return false;
    auto body = text.summary;
    // Each block of neighbours appears only when it has lines, with a blank line before its
    // heading. With a summary and downstream lines alone the body is the summary, a blank line,
    // the downstream heading and its lines.
    if (!text.upstreamLines.isEmpty()) body += QStringLiteral("\n\n") + text.upstreamHeading + u'\n' + text.upstreamLines.join(u'\n');
    if (!text.downstreamLines.isEmpty())
        body += QStringLiteral("\n\n") + text.downstreamHeading + u'\n' + text.downstreamLines.join(u'\n');
    const auto answer = co_await ui::showDialog(context, [text, body] {
        auto* dialog = new ui::Dialog(text.title, body);
        dialog->setObjectName(QStringLiteral("segment-delete-dialog"));
        dialog->addCloseAction(text.cancelLabel, ui::ButtonVariant::outline, false);
        dialog->addCloseAction(text.confirmLabel, ui::ButtonVariant::destructive, true);
        return dialog;
    });
    co_return answer.toBool();
}

// The action, then the focus on the page (when it is still there).
QCoro::Task<> focusPageAfter(QPointer<QWidget> page, QCoro::Task<> action) {
    co_await std::move(action);
    if (page) page->setFocus(Qt::OtherFocusReason);
}

QCoro::Task<bool> askDiscard(QPointer<QWidget> context) {
    if (!context) co_return false;
    const auto answer = co_await ui::showDialog(context, [] {
        auto* dialog = new ui::Dialog(QStringLiteral("放弃本次途衡修改"),
                                      QStringLiteral("将回滚到进入途衡页时的内容，本次在途衡里的修改不会保留。") +
                                          QStringLiteral("\n\n") +
                                          QStringLiteral("已在左侧子节点面板新增的结构子节点不会随放弃途衡修改而撤销。"));
        dialog->setObjectName(QStringLiteral("flow-discard-dialog"));
        // Staying closes with false and carries the primary style; leaving closes with true.
        // discardChanges reads true as the wish to leave.
        dialog->addCloseAction(QStringLiteral("继续编辑"), ui::ButtonVariant::primary, false);
        dialog->addCloseAction(QStringLiteral("放弃修改并离开"), ui::ButtonVariant::outline, true);
        return dialog;
    });
    co_return answer.toBool();
}

}  // namespace

SolutionFlowEditorPage::SolutionFlowEditorPage(platform::state::Container& container, Inputs inputs, QWidget* parent)
    : Themed<QWidget>(parent), container_(container), inputs_(std::move(inputs)) {
    setObjectName(QStringLiteral("solution-flow-editor-page"));
    setFocusPolicy(Qt::StrongFocus);
    // The owner is a token compared by address: it marks the undo handlers and the focus scope as
    // this page's, so another page's registration is neither replaced nor cleared. Without one
    // from outside the page makes its own.
    if (!inputs_.owner) inputs_.owner = std::make_shared<int>(0);
    // The prompts run from coroutines that may resume after the page has been destroyed, so they
    // hold a guarded pointer instead of `this`.
    QPointer<QWidget> self(this);
    FlowEditorPrompts prompts{
        .confirmDelete = [self](model::SegmentDeleteDialogText text) { return askDelete(self, std::move(text)); },
        .confirmDiscard = [self] { return askDiscard(self); },
        .toast = [self](const QString& title, const QString& text) {
            if (self) app::dialogs::WidgetPageContext(self).toast(title, text);
        },
        .presentError = [self](std::exception_ptr error) {
            app::dialogs::reportError(error, QStringLiteral("SolutionFlowEditorPage"), app::dialogs::ErrorDisplayMode::toast,
                                      self);
        }};
    controller_ = std::make_unique<SolutionFlowEditorController>(inputs_.flow, inputs_.scopeKind, inputs_.scopeRefId,
                                                                 inputs_.callbacks, std::move(prompts),
                                                                 inputs_.initialSegmentId);
    clueTools_ = std::make_unique<FlowEditorClueTools>(this);
    QPointer<SolutionFlowEditorPage> page(this);
    // The host is shared with the field editors, which are deleted later than the pane lets go of
    // them. Its callbacks therefore check the page on each call and give a null flow when it has
    // gone.
    segmentHost_ = std::make_shared<PageSegmentHost>(PageSegmentHost::Page{
        .onSegmentChanged = [page](SegmentPtr edited) {
            if (page) page->controller().onSegmentEdited(std::move(edited));
        },
        .currentFlow = [page]() -> FlowPtr { return page ? page->controller().flow() : nullptr; }});

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 12, 16, 12);
    column->setSpacing(12);
    auto* header = new QHBoxLayout;
    header->addWidget(new app::shared_views::AppBackButton([this]() -> QCoro::Task<> { co_await back(); }, this));
    auto* title = new ui::Label(QStringLiteral("编辑途衡"), ui::TextRole::titleLarge, ui::ColorRole::foreground, this);
    title->setObjectName(QStringLiteral("flow-editor-title"));
    header->addWidget(title);
    guideCard_ = makeFlowEditorGuideCard(container_, this);
    header->addWidget(guideCard_);
    header->addStretch();
    discard_ = new ui::Button(QStringLiteral("放弃本次途衡修改"), ui::ButtonVariant::destructive, this);
    discard_->setObjectName(QStringLiteral("flow-editor-discard"));
    discard_->setSize(ui::ButtonSize::small);
    connect(discard_, &ui::Button::clicked, this,
            [this] { platform::async::startDetached(discard(), QStringLiteral("SolutionFlowEditorPage.discard")); });
    header->addWidget(discard_);
    column->addLayout(header);

    split_ = new QSplitter(Qt::Horizontal, this);
    split_->setObjectName(QStringLiteral("flow-editor-split"));
    // Neither side can be dragged to nothing: a drag stops at the minimum widths that applySplit
    // sets.
    split_->setChildrenCollapsible(false);
    canvas_ = new canvas::SolutionFlowCanvas({}, split_);
    canvas_->setObjectName(QStringLiteral("flow-editor-canvas"));
    pane_ = new QScrollArea(split_);
    pane_->setObjectName(QStringLiteral("flow-editor-pane"));
    pane_->setWidgetResizable(true);
    pane_->setFrameShape(QFrame::NoFrame);
    pane_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    paneReveal_ = std::make_unique<PaneReveal>(pane_);
    split_->addWidget(canvas_);
    split_->addWidget(pane_);
    column->addWidget(split_, 1);
    connect(split_, &QSplitter::splitterMoved, this, [this] {
        // Sizes set by applySplit are not the author's choice. Without this test a narrow window
        // would overwrite the remembered ratio, and widening it again would not bring the old
        // split back. A drag to 400 and 600 stores 0.4.
        if (applyingSplit_) return;
        const auto sizes = split_->sizes();
        if (sizes.size() == 2) savedRatio_ = splitRatio(sizes[0], double(sizes[0] + sizes[1]));
    });

    connect(controller_.get(), &SolutionFlowEditorController::flowChanged, this, [this] {
        // A traced clue that left the ledger (deleted, undone) is no longer lit.
        if (const auto& lit = highlight_->highlightedId()) {
            const auto& ledger = model::ledgerOf(*controller_->flow());
            if (std::none_of(ledger.begin(), ledger.end(), [&](const model::PropositionPtr& clue) {
                    // The highlight keeps its clue id as text, so the comparison ignores letter
                    // case; a difference in case alone must not end the trace.
                    return clue->id().toString().compare(*lit, Qt::CaseInsensitive) == 0;
                }))
                highlight_->clear();
        }
        // The pane is not rebuilt here, because typing in one of its fields arrives through this
        // same signal and a rebuild would destroy the field under the cursor. refreshClueTools
        // decides whether the change concerns the pane.
        refreshOverlay();
        rebuildCanvas();
        refreshClueTools();
    });
    // An undo or redo changed texts under the open fields: they are built again.
    connect(controller_.get(), &SolutionFlowEditorController::historyStepApplied, this, [this] {
        // Forced, since a history step often leaves the same segment selected and rebuildPane
        // would otherwise keep the open fields. The flash mark sat on the removed card and is
        // applied again afterwards.
        rebuildPane(true);
        applyFlashes();
    });
    connect(controller_.get(), &SolutionFlowEditorController::historyChanged, this, [this] {
        rebuildCanvas();
        // The registered handlers carry canUndo and canRedo as plain values, so they have to be
        // registered again whenever the history moves.
        platform::async::addPostFrameCallback([self = QPointer(this)] {
            if (self) self->registerHandlers();
        });
    });
    connect(controller_.get(), &SolutionFlowEditorController::selectionChanged, this, [this] {
        rebuildCanvas();
        // The pane comes before the flashes: applyFlashes puts its mark on the card that this call
        // has just built.
        rebuildPane();
        applyFlashes();
    });
    connect(flashes_.get(), &FlowEditorFlashes::changed, this, &SolutionFlowEditorPage::applyFlashes);
    // The clue overlay: trace, edit, delete and add clues.
    overlay_ = new clues::PropositionHighlightOverlay({.controller = highlight_, .mode = clues::PropositionHighlightOverlayMode::author});
    overlay_->setObjectName(QStringLiteral("flow-editor-clue-overlay"));
    refreshOverlay();
    highlightListener_ = highlight_->observe([this] {
        rebuildCanvas();
        flashHighlightHost();
    });
    // The highlight may already be tracing a clue when the page opens, and the listener above
    // reports later changes alone, so the present state is looked at once.
    platform::async::addPostFrameCallback([self = QPointer(this)] {
        if (self) self->flashHighlightHost();
    });
    rebuildCanvas();
    rebuildPane();
    buildSidePane();
    // The page's one-line fields come and go with their panels: their keys
    // are looked at on the way to whichever is focused.
    qApp->installEventFilter(this);
    // The guide card follows the first-enter request.
    guideWatcher_ = new platform::state::ProviderWatcher(this, container_, [this] {
        guideCard_->setReplayRequest(guideWatcher_->watch(node_editor::flowEditorGuideRequestProvider));
    });
    // The first reading is asked for here, once guideWatcher_ has been assigned, because the
    // callback goes through that pointer.
    guideWatcher_->refresh();
    // The scope and the handlers are claimed once the page has been shown.
    platform::async::addPostFrameCallback([self = QPointer(this)] {
        if (!self) return;
        // Claimed with the owner token, by which unregisterHandlers later recognises that the
        // scope is still this page's.
        self->container_.read(app::dialogs::activeScopeProvider.notifier())
            ->setActive(app::dialogs::AppFocusScope::solutionFlowEditor, nullptr, self->inputs_.owner);
        self->registerHandlers();
        if (self->inputs_.firstEnterGuide)
            platform::async::startDetached(
                node_editor::checkFirstEnterGuide(self->container_, node_editor::FirstEnterGuideKind::solutionFlowEditor,
                                                  self.data(), [self] { return self && !self->left_; },
                                                  self->guideCancelled_),
                QStringLiteral("SolutionFlowEditorPage.checkFirstEnterGuide"));
        // Where the page was opened for: that field, or the whole card.
        if (const auto initial = self->inputs_.initialSegmentId) {
            if (self->inputs_.initialFieldPath.trimmed().isEmpty())
                self->flashes_->flashSegment(*initial);
            else
                self->revealField(initial, self->inputs_.initialFieldPath);
        }
    });
}

SolutionFlowEditorPage::~SolutionFlowEditorPage() {
    *guideCancelled_ = true;
    // The callbacks are cut before the members go: first the highlight listener, then the field
    // host, then the controller with its frames and dialogs. Otherwise a late report could reach a
    // page that is half destroyed.
    highlightListener_.close();
    segmentHost_->detach();
    controller_->detach();
    // A regular leave has already withdrawn the handlers; this covers a page that was destroyed
    // without one.
    if (!left_) unregisterHandlers();
}

void SolutionFlowEditorPage::registerHandlers() {
    auto notifier = container_.read(::editor::undoRedoHandlersProvider.notifier());
    const auto current = container_.read(::editor::undoRedoHandlersProvider);
    // Handlers with another owner stay in place, so a deferred registration cannot take undo away
    // from a page that has claimed it since. Handlers without an owner, or this page's own, are
    // replaced.
    if (current && current->owner && current->owner != inputs_.owner) return;
    QPointer<SolutionFlowEditorPage> self(this);
    auto handlers = std::make_shared<::editor::UndoRedoHandlers>();
    handlers->onUndo = [self]() -> QCoro::Task<> {
        if (self) self->controller().undo();
        co_return;
    };
    handlers->onRedo = [self]() -> QCoro::Task<> {
        if (self) self->controller().redo();
        co_return;
    };
    // Copied at this moment and not asked for later, which is why historyChanged leads to a new
    // registration.
    handlers->canUndo = controller_->canUndo();
    handlers->canRedo = controller_->canRedo();
    handlers->owner = inputs_.owner;
    notifier->set(std::move(handlers));
}

void SolutionFlowEditorPage::unregisterHandlers() {
    const auto current = container_.read(::editor::undoRedoHandlersProvider);
    // Handlers and scope are tested separately, because another page may have taken over one of
    // them and not the other.
    if (current && current->owner == inputs_.owner) container_.read(::editor::undoRedoHandlersProvider.notifier())->clear();
    const auto scope = container_.read(app::dialogs::activeScopeProvider);
    if (scope.focusNode == inputs_.owner)
        container_.read(app::dialogs::activeScopeProvider.notifier())->setActive(app::dialogs::AppFocusScope::none);
}

segments::ChildReferenceRail* SolutionFlowEditorPage::childRail() const {
    // Null while there is no side pane, or while its child is something other than the rail.
    return sidePane_ ? qobject_cast<segments::ChildReferenceRail*>(sidePane_->child()) : nullptr;
}

std::optional<workspace::ChildNodeManagerSheetRequest> SolutionFlowEditorPage::childRequest() const {
    // Describes the edited node for the child manager, read anew on each call so that it shows the
    // present draft. Nothing comes back without a node, with a disposed container, before a
    // spectrum is loaded, or when the node has left it.
    if (!inputs_.nodeId || container_.isDisposed()) return std::nullopt;
    const auto state = container_.read(::editor::editMindmapProvider.notifier())->currentState();
    if (!state || !state->spectrum()) return std::nullopt;
    const auto node = ::editor::SpectrumNodeLookup(container_).nodeById(*inputs_.nodeId);
    if (!node) return std::nullopt;
    auto args = ::editor::buildPreviewContentArgs(*state, state->spectrum()->id().value_or(0), node);
    return workspace::ChildNodeManagerSheetRequest{.args = args,
                                                   .resolved = node,
                                                   .draft = ::editor::currentDraftOf(container_, node),
                                                   .index = args.index,
                                                   .nodeId = node->id()};
}

void SolutionFlowEditorPage::buildSidePane() {
    // A section's flow links no children: no rail.
    if (inputs_.scopeKind != models::SolutionFlowScopeKind::problem || !inputs_.nodeId) return;
    QPointer<SolutionFlowEditorPage> self(this);
    // The rail comes from a factory, so it and its lookup are made when the side pane asks for
    // them. The guarded pointer gives a null widget if that happens after the page has gone.
    sidePane_ = new segments::FlowEditorSidePane(
        [self]() -> QWidget* {
            if (!self) return nullptr;
            auto& container = self->container_;
            // The dereference holds because buildSidePane returned above for a page without a
            // node.
            const auto nodeId = *self->inputs_.nodeId;
            return new segments::ChildReferenceRail(
                {.container = &container,
                 .lookup = std::make_shared<::editor::SpectrumNodeLookup>(container),
                 .nodeId = nodeId,
                 .node = ::editor::SpectrumNodeLookup(container).nodeById(nodeId),
                 .args =
                     [self] {
                         // The arguments are fetched when the rail asks, not stored with it, so a
                         // child added or a draft changed meanwhile is included. Empty arguments
                         // stand in when the page or the node is gone.
                         if (!self) return ::editor::PreviewContentArgs{};
                         const auto request = self->childRequest();
                         return request ? request->args : ::editor::PreviewContentArgs{};
                     },
                 .closeSideSheet = self->closeSideSheet_});
        },
        segments::ChildReferenceHandle::kHeight, this);
}

void SolutionFlowEditorPage::openChildNode(const ::editor::NodePtr& child) {
    // The child's page, whose "编辑节点" edits it with the flow check.
    const auto request = childRequest();
    if (!child || !request) return;
    // A copy of the current node's arguments is pointed at the child and starts at problem 0. The
    // header button gets the unchanged request beside the child, since it still needs the parent's
    // data.
    auto args = request->args;
    args.node = child;
    args.initialProblemIndex = 0;
    platform::async::startDetached(
        ::editor::pushChildNodeEditorPage(
            this, {.args = args,
                   .headerItems =
                       [request = *request, child](platform::state::Container& container, const std::any&) {
                           return std::vector<QWidget*>{node_editor::children::buildChildNodeEditButton(container, request, child)};
                       }}),
        QStringLiteral("SolutionFlowEditorPage.openChildNode"));
}

QCoro::Task<> SolutionFlowEditorPage::prepareClose() {
    // The slot is shared with the rail and may be empty, which means there is nothing to close.
    // back and discard wait for it first, so the commit or the question does not start while the
    // sheet is still closing.
    if (*closeSideSheet_) co_await (*closeSideSheet_)();
}

// Builds the whole parameter set from the present state and hands it over in one call. Nothing is
// patched from outside, so whatever the canvas should show has to be set here, and a change of
// state shows after the next call.
void SolutionFlowEditorPage::rebuildCanvas() {
    const auto& flow = controller_->flow();
    canvas::SolutionFlowCanvasParams p;
    p.segments = flow->segments();
    p.edges = flow->edges();
    p.ledger = flow->propositionLedger().value_or(std::vector<model::PropositionPtr>{});
    if (!inputs_.stemDeltaJson.isEmpty()) p.stemQuestion = inputs_.stemDeltaJson;
    p.stepLabels = controller_->stepLabels();
    p.selectedSegmentId = controller_->selectedSegmentId();
    for (const auto& segment : flow->segments()) {
        // Every segment starts with 0, so one without edges still has an entry. Edges A to B and A
        // to C give A an out-degree of 2 and B and C an in-degree of 1 each; an edge end that
        // names no segment is skipped.
        p.inDegrees[segment->id()] = 0;
        p.outDegrees[segment->id()] = 0;
    }
    for (const auto& edge : flow->edges()) {
        if (auto it = p.inDegrees.find(edge->toSegmentId()); it != p.inDegrees.end()) ++it->second;
        if (auto it = p.outDegrees.find(edge->fromSegmentId()); it != p.outDegrees.end()) ++it->second;
    }
    QPointer<SolutionFlowEditorPage> self(this);
    // The callbacks reach the controller through the guarded page, since the canvas keeps them
    // between rebuilds.
    p.onSelectSegment = [self](const Uuid& id) {
        if (self) self->controller().selectSegment(id);
    };
    p.onInsertSegment = [self](const Uuid& anchor, bool parallel, bool narrative) {
        if (self) self->controller().insertSegment(anchor, parallel, narrative);
    };
    if (inputs_.nodeId) {
        // The children a segment links to, as the spectrum in edit holds them.
        auto* container = &container_;
        p.childLookup = [container](const Uuid& id) { return ::editor::SpectrumNodeLookup(*container).nodeById(id); };
        p.onOpenChildNode = [self](const ::editor::NodePtr& child) {
            if (self) self->openChildNode(child);
        };
    }
    p.onDeleteSegment = [self](const Uuid& id) {
        if (self)
            platform::async::startDetached(self->controller().deleteSegment(id),
                                           QStringLiteral("SolutionFlowEditorPage.deleteSegment"));
    };
    if (const auto& inserted = controller_->insertedSegmentId()) {
        // A new step is fitted and centred once, by its key.
        p.focusSegmentId = inserted;
        p.focusMode = model::FlowFocusViewportMode::fitCenter;
        // The key is the same on every later rebuild for this segment, which lets the canvas tell
        // a repeated parameter from a new request.
        p.focusKey = QStringLiteral("pending:") + inserted->toString();
    }
    p.readOnly = false;
    p.embedBuilders = mediaEmbedBuilders();
    p.highlightController = highlight_;
    if (!overlayPlaced_) {
        // The canvas takes the overlay into its corner once and keeps it.
        p.cornerOverlay = overlay_;
        overlayPlaced_ = true;
    }
    {
        // A traced clue brings its current occurrence into view once.
        const auto target = model::resolveHighlightFocus(*flow, tracker_->lastKey, *highlight_);
        model::applyHighlightFocus(target, tracker_,
                                   highlight_->highlightedId().has_value() && !highlight_->occurrences().empty());
        // A focus request for an inserted segment, set above, takes precedence over that of the
        // trace.
        if (target.viewportRequest && target.viewportRequest->segment && !controller_->insertedSegmentId()) {
            p.focusSegmentId = target.viewportRequest->segment;
            p.focusMode = target.viewportRequest->mode;
            p.focusKey = target.viewportRequest->key;
        }
    }
    p.selectedIsStemAnalysis = p.selectedSegmentId && controller_->isStemSegment(*p.selectedSegmentId);
    p.historyRevision = controller_->historyRevision();
    p.canUndo = controller_->canUndo();
    p.canRedo = controller_->canRedo();
    p.onUndo = [self] {
        if (self) self->controller().undo();
    };
    p.onRedo = [self] {
        if (self) self->controller().redo();
    };
    p.revealSegmentId = revealSegmentId_;
    // The issues button: the check's findings and the two notices.
    const auto report = model::validateSolutionFlow(flow, validationOptions());
    p.warningIssues = model::collectWarningIssues(report.issueReport.issues);
    p.mustFixIssues = report.mustFix;
    p.legacyTopologyNoEdges = model::needsStructureMigration(*flow);
    // Reported for a problem's flow that was handed in from outside; a page that opened on the
    // default flow does not show this notice.
    p.missingStemHead = inputs_.scopeKind == models::SolutionFlowScopeKind::problem && inputs_.flow &&
                        !model::problemFlowHasStemHead(*flow);
    p.issuesButtonMemory = issuesMemory_;
    p.onLocateIssue = [self](const ::editor::ValidationIssue& issue) {
        if (!self) return;
        const auto& flow = *self->controller().flow();
        // Three outcomes: a segment leads to its field, a warning without a segment but with a
        // clue leads to the overlay, and one with neither goes on with its path alone, which
        // revealField follows when it names the propositions.
        const auto segment = model::segmentOfWarning(flow, issue);
        // A warning about one clue opens the overlay on that clue, also when
        // its path names none (the unplaced clue's).
        if (const auto clue = segment ? std::nullopt : model::ledgerClueOfWarning(flow, issue)) {
            // The clue travels as a path in the ledger's form, from which revealField reads the id
            // back, so both kinds of target take the same way.
            self->revealField(std::nullopt, QStringLiteral("propositionLedger.") + clue->toString());
            return;
        }
        self->revealField(segment, issue.locator.fieldPath);
    };
    p.onLocateMustFix = [self](const ::editor::PropositionReferenceIssue& issue) {
        if (!self) return;
        const auto ref = model::propositionRefOfIssue(issue);
        // The locator goes along so that the flash can point at the single piece of evidence and
        // not just at the field.
        self->revealField(issue.segmentId, model::propositionRefFieldPath(ref.field), model::premiseEvidenceLocator(ref));
    };
    p.onRepairFlow = [self] {
        if (self) self->controller().migrateStructure();
    };
    {
        auto* container = &container_;
        p.insertNextGuide = [container, self]() { return checkInsertNextGuideOnce(*container, QPointer<QWidget>(self.data())); };
        p.onInsertNextGuideShown = [container] { markInsertNextGuideCompleted(*container); };
    }
    // Names the viewport by kind of scope and reference: a section with reference 42 gives
    // "edit:section:42". The kind is part of the key, so a section and a problem with equal
    // references stay apart.
    p.viewportKey = QStringLiteral("edit:") +
                    (inputs_.scopeKind == models::SolutionFlowScopeKind::section ? QStringLiteral("section")
                                                                                  : QStringLiteral("problem")) +
                    u':' + inputs_.scopeRefId;
    canvas_->setParams(std::move(p));
}

void SolutionFlowEditorPage::rebuildPane(bool force) {
    const auto segment = controller_->selectedSegment();
    // The segment is already open, so its editors stay as they are, with cursor, selection and
    // focus. Callers whose change has to show in the open fields pass force.
    if (!force && segment && ((card_ && card_->segmentId() == segment->id()) ||
                              (stem_ && stem_->segmentId() == segment->id())))
        return;
    // Remembers which clues this pane was built from; refreshClueTools compares against it to
    // decide whether the pane is out of date.
    clueToolsLedger_ = model::ledgerOf(*controller_->flow());
    // The same segment built again (a draft, an undo) keeps where the author
    // had scrolled to.
    const bool sameSegment = segment && ((card_ && card_->segmentId() == segment->id()) ||
                                         (stem_ && stem_->segmentId() == segment->id()));
    // Read before the old widget is taken out, since that changes the bar's range. It is put back
    // a frame later, when the new content has been laid out and the range can hold the value
    // again.
    const int keptScroll = pane_->verticalScrollBar()->value();
    if (sameSegment)
        platform::async::addPostFrameCallback([pane = QPointer<QScrollArea>(pane_), keptScroll] {
            if (pane) pane->verticalScrollBar()->setValue(keptScroll);
        });
    // Deleted later and not at once: a rebuild can start from a callback of a widget inside the
    // old content, such as the confirmation of a stem draft, and that widget must outlive its own
    // call.
    if (auto* old = pane_->takeWidget()) old->deleteLater();
    card_ = nullptr;
    stem_ = nullptr;
    auto* holder = new QWidget;
    // The card follows the pane's width; only the height scrolls.
    holder->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    auto* column = new QVBoxLayout(holder);
    column->setContentsMargins(6, 0, 0, 0);
    if (!segment) {
        auto* hint = new ui::Label(QStringLiteral("请选择左侧解题步骤后进行编辑"), ui::TextRole::bodyMedium,
                                   ui::ColorRole::mutedForeground, holder);
        hint->setObjectName(QStringLiteral("flow-editor-pane-hint"));
        hint->setAlignment(Qt::AlignCenter);
        column->addSpacing(24);
        column->addWidget(hint);
        column->addStretch();
        pane_->setWidget(holder);
        return;
    }
    // Both conditions are needed: without a registered stem builder the head falls through to the
    // ordinary card below, which is told through stemHead that it shows the head.
    if (controller_->isStemSegment(segment->id()) && clues::flowClueTools().buildStemSegmentEditor) {
        column->addWidget(buildStemEditor(segment, holder));
        pane_->setWidget(holder);
        return;
    }
    const auto& flow = controller_->flow();
    // The zero-based place in the flow's list, which the label lookup takes beside the segment.
    int position = 0;
    for (std::size_t i = 0; i < flow->segments().size(); ++i)
        if (flow->segments()[i]->id() == segment->id()) position = int(i);
    // The clue context captures the segment's id and does not ask for the selection, because these
    // fields keep belonging to this segment when the selection moves on. Without fieldMedia both
    // media callbacks are null. canDelete is fixed at build time; deleteSegment tests the number
    // of segments again.
    card_ = new segments::SegmentEditorCard({.segment = segment,
                                             .label = model::stepLabelOf(controller_->stepLabels(), *segment, position),
                                             .stemHead = controller_->isStemSegment(segment->id()),
                                             .canDelete = flow->segments().size() > 1,
                                             .builders = fieldEmbedBuilders(flow, segment->id()),
                                             .clueContext =
                                                 [this, id = segment->id()](segments::SegmentField field) {
                                                     return clueTools_->contextFor(id, field);
                                                 },
                                             .host = segmentHost_,
                                             .onInsertMedia = inputs_.fieldMedia
                                                                  ? std::function<void(segments::SegmentField, bool)>(
                                                                        [this](segments::SegmentField field, bool video) {
                                                                            if (card_)
                                                                                insertFieldMedia(card_->field(field), video);
                                                                        })
                                                                  : nullptr,
                                             .onImportDocx = inputs_.fieldMedia
                                                                 ? std::function<void(segments::SegmentField)>(
                                                                       [this](segments::SegmentField field) {
                                                                           if (card_) importIntoField(card_->field(field));
                                                                       })
                                                                 : nullptr},
                                            holder);
    column->addWidget(card_);
    // The deletion runs detached, since its dialog outlasts the click; the controller checks for
    // itself that it is still alive when the answer comes.
    connect(card_, &segments::SegmentEditorCard::deleteRequested, this, [this](Uuid id) {
        platform::async::startDetached(controller_->deleteSegment(id), QStringLiteral("SolutionFlowEditorPage.deleteSegment"));
    });
    pane_->setWidget(holder);
}

platform::richtext::EmbedBuilderList SolutionFlowEditorPage::fieldEmbedBuilders(const FlowPtr&,
                                                                              const Uuid& segmentId) const {
    // The node editor's builders, with the clue cards drawn over this flow's
    // ledger as the canvas draws them; a tap on one opens its title editor.
    return clueTools_->fieldBuilders(mediaEmbedBuilders(), segmentId);
}

platform::richtext::EmbedBuilderList SolutionFlowEditorPage::mediaEmbedBuilders() const {
    const auto& media = inputs_.fieldMedia;
    // Without upload state there is nothing pending to draw, and the builders given at launch are
    // enough.
    if (!media || !media->media) return inputs_.embedBuilders;
    // This opening's own, then those an earlier opening handed on.
    auto uploads = media->media->uploads();
    // Uploads handed on by an earlier opening count when both node and kind of text match. An
    // embed already in the list is skipped: own uploads a and b with a shared list of b and c make
    // a, b, c.
    if (!container_.isDisposed())
        for (const auto& upload : container_.read(content::media::pendingMediaProvider).uploads)
            if (upload.nodeId == media->nodeId && upload.deltaType == media->deltaType &&
                std::none_of(uploads.begin(), uploads.end(),
                             [&](const auto& known) { return known.embedUuid == upload.embedUuid; }))
                uploads.push_back(upload);
    // The builders may outlive the upload state, so the removal holds it weakly and does nothing
    // once it has gone.
    auto builders = content::embeds::pendingMediaEmbedBuilders(
        uploads, [state = std::weak_ptr(media->media)](const QString& embedUuid) {
            if (const auto alive = state.lock()) alive->removeEmbed(embedUuid);
        });
    builders.insert(builders.end(), inputs_.embedBuilders.begin(), inputs_.embedBuilders.end());
    return builders;
}

// Exchanges the builders in the fields that are open instead of rebuilding the pane, so a finished
// upload shows up without taking the cursor out of the text.
void SolutionFlowEditorPage::refreshMediaBuilders() {
    rebuildCanvas();
    if (card_) card_->refreshClueTools(fieldEmbedBuilders(controller_->flow(), card_->segmentId()));
    if (stem_ && stem_->explanation())
        stem_->explanation()->editor()->setEmbedBuilders(fieldEmbedBuilders(controller_->flow(), stem_->segmentId()));
}

void SolutionFlowEditorPage::insertFieldMedia(node_editor::body::BodyRichField* view, bool isVideo) {
    if (!view || !inputs_.fieldMedia) return;
    QPointer<SolutionFlowEditorPage> self(this);
    // The lambda captures nothing and takes all it needs as parameters. A coroutine's parameters
    // are copied into its frame, while captures live in the lambda object, which is gone once this
    // function returns and the insertion is still waiting.
    auto run = [](QPointer<SolutionFlowEditorPage> self, node_editor::actions::RichTextFieldContext context,
                  std::shared_ptr<platform::richtext::RichTextController> controller, bool isVideo) -> QCoro::Task<> {
        auto page = std::make_shared<app::dialogs::WidgetPageContext>(self.data());
        const bool inserted = co_await node_editor::actions::insertMediaIntoFlowField(
            std::move(context), std::move(controller), page, [self] { return self && !self->left_; }, isVideo);
        // A cancelled insertion changes nothing on show. After a real one the new embed needs its
        // builder, provided the page is still there.
        if (inserted && self) self->refreshMediaBuilders();
    };
    platform::async::startDetached(run(self, *inputs_.fieldMedia, view->controller(), isVideo),
                                   QStringLiteral("SolutionFlowEditorPage.insertFieldMedia"));
}

void SolutionFlowEditorPage::importIntoField(node_editor::body::BodyRichField* view) {
    const auto& media = inputs_.fieldMedia;
    // Without a field or upload state there is nowhere to put the imported pictures, so nothing
    // starts.
    if (!view || !media) return;
    QPointer<SolutionFlowEditorPage> self(this);
    // The written field reports its change itself; its new pictures show
    // once their builders are there.
    auto context = node_editor::actions::segmentBodyImportContext(
        media->deltaType, media->nodeId,
        [self] {
            if (self) self->refreshMediaBuilders();
        },
        media->media, media->spectrumId, view->controller(), media->problemContentId, media->problemContentTempId);
    node_editor::body::startFieldDocxImport(view, std::move(context), container_);
}

void SolutionFlowEditorPage::refreshClueTools() {
    // Typing changes the flow on every key: the cards and clue rows follow
    // only when the clues themselves changed.
    const auto& ledger = model::ledgerOf(*controller_->flow());
    if (ledger == clueToolsLedger_) return;
    // The focus test goes by the whole stem editor, so a cursor in any of its fields holds the
    // rebuild back. With no focused widget at all the test is false and the rebuild runs.
    if (stem_) {
        // The stem editor lists the segment's clues: built again, unless the
        // author is typing its explanation.
        if (!stem_->isAncestorOf(QApplication::focusWidget())) rebuildPane(true);
        // When the rebuild was held back clueToolsLedger_ keeps its old value, so the next change
        // of the flow finds the difference again and gets another chance. A rebuild that ran has
        // stored the new one itself.
        return;
    }
    if (!card_) return;
    // The card is updated in place: its builders and clue rows change while the text editors, and
    // with them the cursor, stay.
    clueToolsLedger_ = ledger;
    card_->refreshClueTools(fieldEmbedBuilders(controller_->flow(), card_->segmentId()));
}

void SolutionFlowEditorPage::refreshOverlay() {
    // Typing changes the flow on every key; the overlay follows the clues.
    const auto& flow = controller_->flow();
    const auto& ledger = model::ledgerOf(*flow);
    // Until the canvas has taken the overlay the inputs are set on every call; from then on just a
    // changed ledger gets through. The flow inside the inputs can thus be older than the
    // controller's.
    if (overlay_ && overlayPlaced_ && ledger == overlayLedger_) return;
    overlayLedger_ = ledger;
    QPointer<SolutionFlowEditorPage> self(this);
    const auto host = clueTools_->host();
    clues::PropositionHighlightOverlayInputs inputs{
        .controller = highlight_,
        .ledger = ledger,
        .flow = flow,
        .mode = clues::PropositionHighlightOverlayMode::author,
        .onCreateClue =
            [self](const QString& title) {
                if (!self) return;
                // The flow is read from the controller at the moment of the click. The one
                // captured for the overlay does not follow typing, and adding the clue to it would
                // lose the texts written since.
                auto& controller = self->controller();
                auto added = model::addPropositionFromOverlay(controller.flow(),
                                                              content::format::documentFromStoredText(title));
                // A title that yields no clue leaves history and flow as they were.
                if (!added) return;
                // Recorded before the flow is set, as with the other operations, so the rebuild
                // that setFlow causes already finds undo available.
                controller.recordHistoryEntry(std::move(added->entry));
                controller.setFlow(added->flow);
            },
    };
    // Edit and delete come with the clue tools. Their dialogs hand the focus
    // back to the button that opened them, which the panel's rebuild has
    // removed: the page takes it, so that Ctrl+Z steps the history.
    const auto& tools = clues::flowClueTools();
    // The tool is copied into the callback. When it is not registered the callback stays empty,
    // and the overlay is given no edit action.
    if (const auto edit = tools.editPropositionContent)
        inputs.onEditClue = [self, host, edit](const model::PropositionPtr& clue) {
            platform::async::startDetached(focusPageAfter(QPointer<QWidget>(self.data()), edit(host, clue)),
                                           QStringLiteral("SolutionFlowEditorPage.editPropositionContent"));
        };
    if (const auto remove = tools.deleteProposition)
        inputs.onDeleteClue = [self, host, remove](const model::PropositionPtr& clue) {
            platform::async::startDetached(focusPageAfter(QPointer<QWidget>(self.data()), remove(host, clue)),
                                           QStringLiteral("SolutionFlowEditorPage.deleteProposition"));
        };
    if (overlay_) overlay_->setInputs(std::move(inputs));
}

QWidget* SolutionFlowEditorPage::buildStemEditor(const SegmentPtr& segment, QWidget* parent) {
    const auto& flow = controller_->flow();
    const auto id = segment->id();
    QPointer<SolutionFlowEditorPage> self(this);
    // The editor comes from a registered tool and is known here as a plain widget. The flow is
    // captured with the test for where a clue starts, so that test answers for the state this
    // editor was built from, until the next rebuild.
    auto* built = clues::flowClueTools().buildStemSegmentEditor(
        {.segment = segment,
         .label = model::stepLabelOf(controller_->stepLabels(), *segment, 0),
         .stemDeltaJson = inputs_.stemDeltaJson,
         .clues = model::propositionsForSegment(*segment, model::ledgerOf(*flow)),
         .startsHere =
             [flow, id](const segments::ClueRecord& clue) { return model::propositionOriginSegmentId(*flow, *clue) == id; },
         .builders = fieldEmbedBuilders(flow, id),
         .pendingDraftText = pendingDraftText_,
         .draftSeq = draftSeq_,
         .onExtract =
             [self](const platform::richtext::Delta& stem, platform::richtext::Selection selection) {
                 if (self) self->extractStemSelection(stem, selection);
             },
         .onConfirmDraft =
             [self](QString text) {
                 if (self) self->confirmStemDraft(text);
             },
         .onCancelDraft =
             [self] {
                 if (self) self->cancelStemDraft();
             },
         .host = segmentHost_,
         .explanationClues = clueTools_->stemExplanationContext(
             id, QStringLiteral("stem:") + id.toString() + QStringLiteral(":explanation"),
             model::propositionsForSegment(*segment, model::ledgerOf(*flow))),
         .onInsertMedia = inputs_.fieldMedia ? std::function<void(bool)>([self](bool video) {
             if (self && self->stem_) self->insertFieldMedia(self->stem_->explanation(), video);
         })
                                             : nullptr,
         .onImportDocx = inputs_.fieldMedia ? std::function<void()>([self] {
             if (self && self->stem_) self->importIntoField(self->stem_->explanation());
         })
                                            : nullptr});
    // The cast leaves stem_ null when the tool returns another type of widget; the widget is still
    // shown, but reveals and flashes that go through stem_ do not find it.
    stem_ = qobject_cast<segments::StemSegmentEditor*>(built);
    if (built) built->setParent(parent);
    return built;
}

void SolutionFlowEditorPage::extractStemSelection(const platform::richtext::Delta& stem,
                                                  platform::richtext::Selection selection) {
    const auto draft = model::extractStemClueDraft(stem, selection);
    // A selection that gives no draft ends here, so a draft proposed earlier stays as it is.
    if (!draft) return;
    pendingDraftText_ = *draft;
    // A new number for each draft gives its widget a name of its own: the third is looked for as
    // "stem-pending-draft-3", so the reveal cannot land on the old pane's draft, which is still
    // waiting for its deletion.
    ++draftSeq_;
    rebuildPane(true);
    // The draft sits below the stem, which may be taller than the pane.
    revealStemPart(QStringLiteral("stem-pending-draft-") + QString::number(draftSeq_));
}

void SolutionFlowEditorPage::revealStemPart(const QString& objectName) {
    // The widget is searched by name through stem_ at each step and not held, as another rebuild
    // may replace it on the way. With a viewport of 600 and a part of 100 its top ends 0.08 * 500
    // = 40 px below the viewport's.
    paneReveal_->reveal(
        [self = QPointer(this), objectName]() -> QWidget* {
            return self && self->stem_ ? self->stem_->findChild<QWidget*>(objectName) : nullptr;
        },
        0.08);
}

void SolutionFlowEditorPage::confirmStemDraft(const QString& text) {
    const auto confirmation = model::confirmStemClueDraft(controller_->flow(), text, controller_->selectedSegmentId());
    // A draft that makes no text stays for the author to mend.
    if (!confirmation.clearsDraft) return;
    // Cleared before setFlow, because setFlow can rebuild the pane through flowChanged, and that
    // pane would show the finished draft again.
    pendingDraftText_.reset();
    // A draft can be used up without a new clue; then neither history nor flow changes and just
    // the draft row disappears.
    if (confirmation.created) {
        controller_->recordHistoryEntry(confirmation.created->entry);
        controller_->setFlow(confirmation.created->flow);
    }
    // Forced even after setFlow: the rebuild from there is held back while the focus is inside the
    // stem editor, which is where a draft is written, and it does not happen at all when no clue
    // was created.
    rebuildPane(true);
    revealStemPart(QStringLiteral("stem-proposition-list"));
}

void SolutionFlowEditorPage::cancelStemDraft() {
    pendingDraftText_.reset();
    rebuildPane(true);
}

void SolutionFlowEditorPage::locatePropositionRef(const model::PropositionRef& ref) {
    if (!ref.segId) {
        // A reference inside another clue's content: that clue, in the overlay.
        if (ref.hostPropId && overlay_) overlay_->expand(ref.hostPropId);
        return;
    }
    // Selecting rebuilds the pane before it returns, so the lookups below go by the fields of the
    // new card. If the segment was already selected its open fields serve.
    controller_->selectSegment(*ref.segId);
    const auto group = ::editor::flowFieldGroupOfPath(model::propositionRefFieldPath(ref.field));
    const QString key = group ? fieldKeyOfGroup(*ref.segId, *group) : QString();
    // A reference in a part without a field of its own ends with the segment selected.
    if (key.isEmpty()) return;
    // The field as its editor registered it with the page.
    if (auto* editor = segmentHost_->editorOf(key)) editor->setFocus(Qt::OtherFocusReason);
    if (auto* section = segmentHost_->sectionOf(key)) pane_->ensureWidgetVisible(section);
}

// Turns a segment and a field group into the key under which the field's editor registers. Group
// "narrative" of segment S gives "segment:S:narrative", and for the stem "stem:S:explanation", the
// form buildStemEditor uses as well; the two have to change together. An unknown group gives an
// empty key, which callers take as no field.
QString SolutionFlowEditorPage::fieldKeyOfGroup(const Uuid& segmentId, const QString& group) const {
    const QString id = segmentId.toString();
    if (group == QLatin1String("derivation") || group == QLatin1String("output"))
        return QStringLiteral("segment:") + id + u':' + group;
    if (group == QLatin1String("narrative"))
        // The stem-analysis segment keeps its narrative as the explanation.
        return controller_->isStemSegment(segmentId) ? QStringLiteral("stem:") + id + QStringLiteral(":explanation")
                                                     : QStringLiteral("segment:") + id + QStringLiteral(":narrative");
    return {};
}

::editor::FlowValidationOptions SolutionFlowEditorPage::validationOptions() const {
    // Default options serve wherever the node cannot be read: a flow without a node, a disposed
    // container, no state, or a node that has been removed. The check itself still runs.
    if (!inputs_.nodeId || container_.isDisposed()) return {};
    const auto state = container_.read(::editor::editMindmapProvider.notifier())->currentState();
    if (!state) return {};
    const auto node = ::editor::SpectrumNodeLookup(container_).nodeById(*inputs_.nodeId);
    return node ? model::buildFlowValidationOptions(&*state, *node) : ::editor::FlowValidationOptions{};
}

void SolutionFlowEditorPage::revealField(std::optional<Uuid> segmentId, const QString& fieldPath,
                                         std::optional<::editor::IssueFieldLocator> locator) {
    // The number identifies this jump. A second jump within the same frame raises it, and the
    // first one's callback then finds another number and leaves focus and flash alone.
    const int reveal = ++revealCount_;
    flashes_->clearForReveal();
    const QString path = fieldPath.trimmed();
    // A path that belongs to no group stands for itself, and an empty one stays empty, which
    // consumeFieldFocus takes as the whole segment.
    const QString group = ::editor::flowFieldGroupOfPath(path).value_or(path);
    if (!segmentId) {
        if (model::isPropositionFieldPath(path) || model::isPropositionFieldPath(group))
            (void)openPropositionOverlay(model::ledgerClueIdOfPath(path));
        return;
    }
    // Set before the canvas is rebuilt below, as the rebuild copies it into the parameters.
    revealSegmentId_ = segmentId;
    // selectSegment returns without a signal when the segment is already selected, so the canvas
    // would not learn of the reveal; it is rebuilt directly in that case.
    if (controller_->selectedSegmentId() == segmentId)
        rebuildCanvas();
    else
        controller_->selectSegment(segmentId);
    // The card of the segment has been laid out by the next frame.
    platform::async::addPostFrameCallback([self = QPointer(this), id = *segmentId, group, locator, reveal] {
        if (self && reveal == self->revealCount_) self->consumeFieldFocus(id, group, locator);
    });
}

void SolutionFlowEditorPage::consumeFieldFocus(const Uuid& segmentId, const QString& group,
                                               const std::optional<::editor::IssueFieldLocator>& locator) {
    if (group == QLatin1String("propositions")) {
        // The overlay may not be placed yet: one more try a frame later.
        if (!openPropositionOverlay())
            platform::async::addPostFrameCallback([self = QPointer(this)] {
                if (self) (void)self->openPropositionOverlay();
            });
        return;
    }
    if (group.isEmpty()) {
        flashes_->flashSegment(segmentId);
        return;
    }
    const QString key = fieldKeyOfGroup(segmentId, group);
    // A group without a registered section is not scrolled to, but it still flashes. The reveal
    // holds the section guarded, so a pane rebuilt during the animation ends the movement instead
    // of leaving a dangling pointer.
    if (QWidget* section = key.isEmpty() ? nullptr : segmentHost_->sectionOf(key))
        paneReveal_->reveal([section = QPointer<QWidget>(section)]() -> QWidget* { return section; }, 0.2);
    flashes_->flashField({.segmentId = segmentId, .group = group, .locator = locator});
}

bool SolutionFlowEditorPage::openPropositionOverlay(std::optional<Uuid> clueId) {
    // The flash is set before the overlay is tested, so it is in place even when the overlay
    // cannot be opened yet. The result tells whether the overlay really stands open, which
    // consumeFieldFocus uses to try once more.
    if (clueId) flashes_->flashProposition(*clueId);
    if (!overlay_ || !overlay_->isVisible()) return false;
    overlay_->expand(clueId);
    return overlay_->isExpanded();
}

void SolutionFlowEditorPage::flashHighlightHost() {
    // A traced occurrence inside another clue's content: that clue's row
    // flashes. Only a flash of this rule is taken back when the trace moves
    // on, so a jump's own flash stays its 2 s.
    const auto& occurrences = highlight_->occurrences();
    const int index = highlight_->index();
    std::optional<Uuid> host;
    // The index is tested against the list because a trace can have a clue and no occurrence, and
    // then there is no host to flash.
    if (highlight_->highlightedId() && index >= 0 && index < int(occurrences.size()))
        host = occurrences[std::size_t(index)].hostPropId;
    if (host) {
        const auto& ledger = model::ledgerOf(*controller_->flow());
        // The occurrences may still name a clue that has since been deleted; such a host counts as
        // none.
        if (std::none_of(ledger.begin(), ledger.end(), [&](const auto& clue) { return clue->id() == *host; }))
            host.reset();
    }
    // The clue flashed here is remembered. If the trace flashed A and a jump then flashes B,
    // moving the trace on finds B where A is remembered and leaves B's flash running.
    if (host) {
        highlightFlash_ = host;
        flashes_->flashProposition(*host);
    } else if (highlightFlash_ && flashes_->proposition() == highlightFlash_) {
        highlightFlash_.reset();
        flashes_->clearProposition();
    }
}

void SolutionFlowEditorPage::applyFlashes() {
    if (overlay_) overlay_->setFlashedClue(flashes_->proposition());
    // The old mark goes at once, before a new one is made, so two marks do not lie over each
    // other. Whatever the result below, the previous flash is no longer shown.
    if (flashMark_) delete flashMark_.data();
    const auto selected = controller_->selectedSegmentId();
    if (!selected) return;
    QWidget* whole = card_ ? static_cast<QWidget*>(card_) : static_cast<QWidget*>(stem_);
    QWidget* target = nullptr;
    // A field's flash counts just for the selected segment, since no other segment's fields are on
    // show. It also outranks a flash of the whole segment, which is used when no field is
    // flashing.
    if (const auto& field = flashes_->field(); field && field->segmentId == *selected) {
        // A group the card shows no field of (the match claims) marks the card.
        // The field's frame is marked, as a focused field's would be.
        const QString key = fieldKeyOfGroup(*selected, field->group);
        auto* editor = key.isEmpty() ? nullptr : segmentHost_->editorOf(key);
        target = editor ? ui::nearestAncestor<ui::Card>(editor) : nullptr;
        // A group without a key, an editor that is not registered, or one outside a card falls
        // back to the whole segment, so the jump still leaves a visible sign.
        if (!target) target = whole;
    } else if (flashes_->segment() == selected && !flashes_->field()) {
        target = whole;
    }
    if (target) flashMark_ = new FlashMark(target);
}

void SolutionFlowEditorPage::applySplit() {
    const int whole = split_->width() - split_->handleWidth();
    // Before the first layout there is no width to divide, and the ratios below would divide by
    // zero.
    if (whole <= 0) return;
    // Minimum widths of 250 and 300 px need 550 together; below that both shrink by the same
    // factor. A width of 275 gives d = 0.5 and minimums of 125 and 150.
    const double d = std::min(whole / 550.0, 1.0);
    const double low = 250 * d / whole;
    const double high = 1 - 300 * d / whole;
    // At 1100 px the share may lie between 0.227 and 0.727. At 550 and below both limits are 250 /
    // 550, and rounding can put low a trace above high; std::clamp needs ordered bounds, hence min
    // and max.
    const double share = std::clamp(savedRatio_.value_or(kDefaultCanvasShare), std::min(low, high), std::max(low, high));
    canvas_->setMinimumWidth(int(250 * d));
    pane_->setMinimumWidth(int(300 * d));
    // Marks the sizes as set by the page, so that the splitterMoved handler does not store the
    // limited share as the author's.
    applyingSplit_ = true;
    const int first = int(std::lround(share * whole));
    split_->setSizes({first, whole - first});
    applyingSplit_ = false;
}

void SolutionFlowEditorPage::paintEvent(QPaintEvent*) {
    // A full page: nothing of the node editor below shows through.
    QPainter painter(this);
    painter.fillRect(rect(), theme().colors.background);
}

void SolutionFlowEditorPage::resizeEvent(QResizeEvent* event) {
    Themed<QWidget>::resizeEvent(event);
    // The share is worked out again from the saved ratio and not from the current sizes, so
    // narrowing and widening the window returns to the same split.
    applySplit();
}

bool SolutionFlowEditorPage::event(QEvent* event) {
    // Outside a field the undo keys are the structure history's: taken
    // before any window-wide shortcut sees them.
    if (event->type() == QEvent::ShortcutOverride) {
        const auto& key = static_cast<QKeyEvent&>(*event);
        // Accepting the override makes Qt deliver the key as an ordinary key press instead of
        // triggering a shortcut, and keyPressEvent then handles it. Keys taken here and keys
        // handled there have to match, or an accepted key would do nothing.
        if (isUndoKey(key) || isRedoKey(key) || key.key() == Qt::Key_Escape) {
            event->accept();
            return true;
        }
    }
    return Themed<QWidget>::event(event);
}

bool SolutionFlowEditorPage::eventFilter(QObject* watched, QEvent* event) {
    // A one-line field of the page with nothing of its own to undo (the
    // clue overlay's quick add, which takes the focus back after a dialog)
    // leaves the undo keys to the structure history.
    if (event->type() != QEvent::KeyPress) return Themed<QWidget>::eventFilter(watched, event);
    auto* field = qobject_cast<QLineEdit*>(watched);
    // Fields outside the page, such as those in dialogs, keep their keys; the type of widget is
    // tested first because the filter sees every key press in the application.
    if (!field || !isAncestorOf(field)) return Themed<QWidget>::eventFilter(watched, event);
    const auto& key = static_cast<QKeyEvent&>(*event);
    // As long as the field has typing of its own to take back, the key goes to the field.
    // Returning true afterwards keeps the field from handling the same key a second time.
    if (isUndoKey(key) && !field->isUndoAvailable()) {
        controller_->undo();
        return true;
    }
    if (isRedoKey(key) && !field->isRedoAvailable()) {
        controller_->redo();
        return true;
    }
    return Themed<QWidget>::eventFilter(watched, event);
}

void SolutionFlowEditorPage::keyPressEvent(QKeyEvent* event) {
    if (isUndoKey(*event)) {
        controller_->undo();
    } else if (isRedoKey(*event)) {
        controller_->redo();
    } else if (event->key() == Qt::Key_Escape) {
        // An open segment-type menu takes the Escape meant for it.
        auto* toolbar = qobject_cast<FlowCanvasToolbar*>(canvas_->toolbarWidget());
        // Without a toolbar of this type, or without an open menu, Escape leaves the page. That
        // goes through back, so it commits the flow and does not discard it.
        if (!toolbar || !toolbar->closeTypeMenu())
            platform::async::startDetached(back(), QStringLiteral("SolutionFlowEditorPage.back"));
    } else {
        Themed<QWidget>::keyPressEvent(event);
        return;
    }
    // Accepted so that the key does not travel on to the parent widgets; keys not handled here
    // have already gone to the base class.
    event->accept();
}

QCoro::Task<> SolutionFlowEditorPage::back() {
    QPointer<SolutionFlowEditorPage> self(this);
    co_await prepareClose();
    // The page may have been destroyed while the sheet was closing, and controller_ belongs to the
    // page, so the pointer is tested before it is used.
    if (!self) co_return;
    // The frame in progress ends before the flow is read for the commit.
    const auto result = co_await controller_->close(false);
    // After a failed commit the result is empty and leave does nothing: the page stays open with
    // its flow.
    if (self) leave(result);
}

QCoro::Task<> SolutionFlowEditorPage::discard() {
    QPointer<SolutionFlowEditorPage> self(this);
    co_await prepareClose();
    if (!self) co_return;
    // An empty result means the author chose to go on, or that the discard failed; in both cases
    // the page stays.
    const auto result = co_await controller_->discardChanges();
    if (self) leave(result);
}

void SolutionFlowEditorPage::leave(const std::optional<SolutionFlowEditorResult>& result) {
    if (!result || left_) return;
    // Set before anything else: a second result, say from Escape pressed twice, returns above, the
    // destructor does not withdraw the handlers again, and guides or insertions still waiting see
    // that the page is closed.
    left_ = true;
    unregisterHandlers();
    // Comes last, because the callback closes the modal that holds the page.
    if (inputs_.onLeave) inputs_.onLeave(*result);
}

QCoro::Task<std::optional<SolutionFlowEditorResult>> openSolutionFlowEditor(
    SolutionFlowDraftCallbacks callbacks, node_editor::actions::SolutionFlowPanelState state,
    models::SolutionFlowScopeKind scopeKind, QString scopeRefId, node_editor::actions::FlowEditorLaunch launch) {
    if (!launch.context || !launch.container) co_return std::nullopt;
    auto* host = ui::OverlayHost::of(launch.context);
    // The size of the overlay host becomes the page's minimum size below, so the modal covers it
    // entirely; without a host the size is invalid and sets no useful minimum.
    const QSize area = host ? host->size() : QSize();
    // Shared with the page's callback, which fills it before closing the modal. It stays empty
    // when the modal ends in another way, and the caller then receives no result.
    auto outcome = std::make_shared<std::optional<SolutionFlowEditorResult>>();
    auto* container = launch.container;
    auto pageRef = std::make_shared<QPointer<QWidget>>();
    SolutionFlowEditorPage::Inputs inputs{.flow = state.flow,
                                          .scopeKind = scopeKind,
                                          .scopeRefId = scopeRefId,
                                          .initialSegmentId = state.focusRequest ? state.focusRequest->segmentId
                                                                                 : std::nullopt,
                                          .initialFieldPath =
                                              state.focusRequest ? state.focusRequest->fieldPath : QString(),
                                          .callbacks = std::move(callbacks),
                                          .embedBuilders = launch.embedBuilders,
                                          .stemDeltaJson = launch.stemDeltaJson,
                                          .onLeave =
                                              [outcome, pageRef](SolutionFlowEditorResult result) {
                                                  *outcome = result;
                                                  // The page is built after this callback, inside
                                                  // showModal, so the callback reaches it through a
                                                  // shared slot that the builder fills.
                                                  if (*pageRef) ui::closeModalOf(*pageRef);
                                              },
                                          .owner = std::make_shared<int>(0),
                                          .nodeId = launch.nodeId.isNil() ? std::nullopt
                                                                           : std::optional<Uuid>(launch.nodeId),
                                          .fieldMedia = launch.fieldMedia,
                                          .firstEnterGuide = true};
    // Neither a click beside the page nor the modal's own Escape closes it: both would bypass the
    // commit. The page handles Escape itself in keyPressEvent.
    ui::ModalOptions options{.barrierDismissible = false, .escapeCloses = false, .margin = 0};
    co_await ui::showModal(
        launch.context,
        [container, inputs = std::move(inputs), pageRef, area]() mutable -> QWidget* {
            // The page reaches the spectrum in edit through the editor scope.
            auto* scope = ::editor::editorScopeOverrides(*container);
            // Created first and then placed under the scope widget, which is what the modal
            // receives and shows.
            auto* page = new SolutionFlowEditorPage(*container, std::move(inputs));
            *pageRef = page;
            scope->setChild(page);
            scope->setMinimumSize(area);
            return scope;
        },
        options);
    co_return *outcome;
}

}  // namespace solution_flow::flow_editor
