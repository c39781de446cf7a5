/*
 * Runs the page where one node's title, body and problems are edited and saved. updateFromState
 * follows the content provider and shows a skeleton, an error or the editors, which are built
 * once. That build also arranges, for after the frame, the session push, the baseline and the
 * viewport report. An edit takes a fingerprint, compares it with the baseline, marks the spectrum
 * in edit and may schedule the delayed commit. confirmNodeEdit flushes drafts, builds the node,
 * checks its flows and passes node and seed to onSave. Work that resumes later first tests that
 * the page still exists.
 */
#include "node_editor/page/node_edit_page.h"

#include "app/dialogs/page_context.h"
#include "app/shared_views/skeletons.h"
#include "app/shared_views/small_shared_views.h"
#include "content/editor/app_quill_controller.h"
#include "content/editor/node_title_rich_field.h"
#include "content/embeds/author_todo_embed_builder.h"
#include "content/embeds/todo_edit_dialog.h"
#include "content/format/plain_text.h"
#include "content/format/scope_references.h"
#include "content/format/stored_documents.h"
#include "content/formulas/math_embed_builder.h"
#include "node_editor/fields/issue_evidence_locate.h"
#include "node_editor/fields/locate_violation_in_editor.h"
#include "node_editor/page/confirm_flow_warnings.h"
#include "node_editor/page/node_body_editor.h"
#include "node_editor/page/node_edit_content_access.h"
#include "node_editor/page/node_edit_leave.h"
#include "node_editor/page/node_edit_viewport.h"
#include "node_editor/problem/problem_editor_state.h"
#include "platform/async/frame_scheduler.h"
#include "platform/async/unawaited.h"
#include "platform/core/failure.h"
#include "platform/richtext/rich_text_controller.h"
#include "platform/richtext/rich_text_editor.h"
#include "platform/state/container.h"
#include "platform/state/ignoring_disposed_container.h"
#include "platform/state/provider_watcher.h"
#include "platform/ui/button.h"
#include "platform/ui/dialog.h"
#include "platform/ui/label.h"
#include "app/state/problem_id_mapping.h"
#include "spectrum_editor/session/edited_node/session_flow_alignment.h"
#include "spectrum_editor/session/flows/solution_flow_save_check.h"
#include "spectrum_editor/session/node_sessions/node_edit_session_stack.h"
#include "spectrum_editor/session/route/editor_session_providers.h"
#include "spectrum_editor/session/save/flow_check_dialogs.h"
#include "spectrum_editor/session/state/edit_mindmap_state.h"

#include <QDebug>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include <utility>

namespace node_editor {

namespace models = protocol::models;
namespace ui = platform::ui;

// Tracking is tested first, so even a pending node keeps a disabled button until its baseline is
// taken. After that a pending node offers the save though nothing differs from the baseline. With
// neither pending nor dirty, a page offers a press that writes nothing, and an embedded editor
// offers none.
NodeEditorConfirmState confirmStateOf(const NodeEditorSessionDirtyState& dirty, bool pending, bool embedded) {
    static constexpr NodeEditorConfirmState kDisabled{};
    static constexpr NodeEditorConfirmState kLeaveOnly{NodeEditorConfirmButtonVariant::outlineEnabled, true,
                                                       NodeEditorConfirmPressSemantics::zeroWritePop};
    static constexpr NodeEditorConfirmState kSave{NodeEditorConfirmButtonVariant::primaryEnabled, true,
                                                  NodeEditorConfirmPressSemantics::commitSave};
    if (!dirty.tracking) return kDisabled;
    const bool wantsSave = pending || dirty.dirty;
    if (wantsSave) return kSave;
    return embedded ? kDisabled : kLeaveOnly;
}

// A null node and a node of any other kind both count as a problem.
NodeKindClass kindClassOf(const NodePtr& node) {
    if (node && node->kind() == models::ServerNodeKind::section) return NodeKindClass::section;
    if (node && node->kind() == models::ServerNodeKind::directory) return NodeKindClass::directory;
    return NodeKindClass::problem;
}

namespace {

QString titleHintOf(NodeKindClass kind) {
    switch (kind) {
        case NodeKindClass::section: return QStringLiteral("请输入精讲标题");
        case NodeKindClass::directory: return QStringLiteral("请输入导学标题");
        case NodeKindClass::problem: break;
    }
    return QStringLiteral("请输入题型标题");
}

QString bodyLabelOf(NodeKindClass kind) {
    switch (kind) {
        case NodeKindClass::section: return QStringLiteral("精讲内容");
        case NodeKindClass::directory: return QStringLiteral("导学引导语");
        case NodeKindClass::problem: break;
    }
    return QStringLiteral("题目内容");
}

// The error's text, cut with an ellipsis after two lines.
QString twoLines(const QString& text) {
    // Three lines "a", "b", "c" come out as "a" and "b…"; a text of two lines is returned
    // untouched. Long lines are not shortened.
    const auto lines = text.split(u'\n');
    if (lines.size() <= 2) return text;
    return lines.mid(0, 2).join(u'\n') + QStringLiteral("…");
}

// Takes the guarded pointer by value, so the coroutine owns it: if the page has gone before the
// flush starts, the task simply finishes.
QCoro::Task<> flushPageDrafts(QPointer<NodeEditPage> page) {
    if (page) co_await page->preSaveNodeEdit();
}

}  // namespace

// seed_ is set even when no seed was passed in, so the methods below dereference it without a
// test. The same object is shared with the session and with onSave, and changes to its flows show
// in both.
NodeEditPage::NodeEditPage(platform::state::Container& container, NodeEditPageInputs inputs, QWidget* parent)
    : Themed<QWidget>(parent),
      container_(container),
      inputs_(std::move(inputs)),
      contentKey_{inputs_.args},
      editorNodeKey_(Uuid::v4().toString()),
      seed_(inputs_.seed ? inputs_.seed : std::make_shared<editor::NodeEditSeed>()),
      titleHolder_(std::make_shared<editor::LiveTitle>()),
      locateRequest_(inputs_.locateRequest) {
    setObjectName(QStringLiteral("node-edit-page"));
    column_ = new QVBoxLayout(this);
    column_->setContentsMargins(16, 12, 16, 24);
    column_->setSpacing(8);
    viewport_ = new NodeEditViewport(this, editorNodeKey_, inputs_.embedded);
    watcher_ = new platform::state::ProviderWatcher(this, container_, [this] { updateFromState(); });
    // Comes last because updateFromState, the watcher's callback, adds views to column_ and uses
    // viewport_; both must be set before it first runs.
    watcher_->refresh();
}

NodeEditPage::~NodeEditPage() {
    *alive_ = false;
    // At once, though the session leaves the stack only later: from here on
    // it holds no draft for anyone who still walks the stack.
    *sessionOpen_ = false;
    // The title's listener captures this, so it is dropped while the page's members still stand.
    titleSubscription_ = {};
    // Let go of the content before it is invalidated, so nothing rebuilds it.
    delete watcher_;
    watcher_ = nullptr;
    // The body watches the problems' editor states: it goes before they are
    // released, so that nothing rebuilds them (or the content they read).
    delete body_;
    body_ = nullptr;
    // Adds the problems of the latest content to the keys collected by fingerprints and saves, so
    // that editor states opened some other way are released as well.
    if (content_)
        for (const auto& problem : content_->problems) usedProblemKeys_.insert(problemKeyOf(problem));
    // The container may be disposed before the page or before the microtask below runs. Both
    // therefore go through this weak handle, and the microtask captures nothing of the page.
    const auto weak = container_.weak();
    platform::state::ignoringDisposedContainer([&] {
        (void)weak.read(editor::nodeEditSessionStackPinRegistryProvider);
        // The problems' editor states go first: they read the content.
        for (const auto& problemKey : usedProblemKeys_) {
            const ProblemEditorKey key{inputs_.args, problemKey};
            if (container_.exists(problemEditorProvider(key))) container_.invalidate(problemEditorProvider(key));
        }
        if (container_.exists(editContentProvider(contentKey_))) container_.invalidate(editContentProvider(contentKey_));
    });
    // Unset when the content was never shown, in which case there is no session to remove.
    if (!pushedSession_) return;
    // After the current event: a caller may be walking the stack right now.
    // Only this page's session: a newer editor of the node (the panel
    // rebinding, a page opened again) has replaced it with its own.
    platform::async::scheduleMicrotask([weak, pushed = *pushedSession_] {
        platform::state::ignoringDisposedContainer([&] {
            weak.read(editor::nodeEditSessionStackProvider.notifier())->removeSession(pushed.first, pushed.second);
        });
    });
}

// Also false while no content is loaded.
bool NodeEditPage::isSectionLike() const {
    return content_ && kindClassOf(content_->node) != NodeKindClass::problem;
}

// Dereferences nodeId_, so it may be called only after buildContent has set it.
std::shared_ptr<NodeEditorSessionDirtyNotifier> NodeEditPage::dirtyNotifier() const {
    return container_.read(nodeEditorSessionDirtyProvider(*nodeId_).notifier());
}

// Answers false while the spectrum in edit has no value, the same as for a node that is not
// pending.
bool NodeEditPage::isPending() const {
    if (!nodeId_) return false;
    const auto edit = container_.read(editor::editMindmapProvider);
    const auto* state = edit.valueOrNull();
    return state && state->snapshot().pendingNodeIds().contains(*nodeId_);
}

// Runs again on changes of what it watches, so each branch has to stand being repeated.
void NodeEditPage::updateFromState() {
    if (!inputs_.args || !inputs_.args->node) {
        clearColumn();
        return;
    }
    const auto value = watcher_->watch(editContentProvider(contentKey_));
    // The value is asked for before the error: if both are present, the editors stay up and the
    // error is not shown.
    if (const auto* content = value.valueOrNull()) {
        // Only the first value builds editors. Later ones replace content_ alone, so the title
        // controller and body keep what the author typed, and the baseline and session are not set
        // up twice.
        if (!contentBuilt_)
            buildContent(*content);
        else
            content_ = *content;
    } else if (value.hasError()) {
        showError(value.error(), value.stackTrace());
        return;
    } else {
        showSkeleton();
        return;
    }
    // The dirty state lives while the page watches it; the pending flag
    // comes from the spectrum in edit.
    (void)watcher_->watch(nodeEditorSessionDirtyProvider(*nodeId_));
    (void)watcher_->watch(editor::editMindmapProvider);
    refreshConfirmButton();
    scheduleRecompute();
}

void NodeEditPage::clearColumn() {
    // deleteLater rather than delete, as this can run while an event of the old view is still
    // being handled.
    if (stateView_) {
        stateView_->deleteLater();
        stateView_ = nullptr;
    }
    shown_ = Shown::nothing;
}

void NodeEditPage::showSkeleton() {
    // Repeated loading updates keep the skeleton that is already up instead of building a new one
    // each time.
    if (shown_ == Shown::skeleton) return;
    clearColumn();
    // content_ is not loaded at this point, so the kind comes from the node the page was opened
    // with; updateFromState has checked that it is there.
    const auto kind = kindClassOf(inputs_.args->node);
    stateView_ = new QWidget(this);
    stateView_->setObjectName(QStringLiteral("node-edit-skeleton"));
    auto* layout = new QVBoxLayout(stateView_);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    layout->addWidget(new ui::Label(QStringLiteral("标题"), ui::TextRole::label, ui::ColorRole::mutedForeground));
    layout->addWidget(new app::shared_views::SkeletonLine(160, 14));
    layout->addSpacing(8);
    layout->addWidget(new ui::Label(bodyLabelOf(kind), ui::TextRole::label, ui::ColorRole::mutedForeground));
    layout->addWidget(new app::shared_views::SkeletonLine(std::nullopt, 14));
    layout->addStretch(1);
    column_->addWidget(stateView_);
    shown_ = Shown::skeleton;
}

void NodeEditPage::showError(std::exception_ptr error, const platform::StackTrace& stack) {
    clearColumn();
    stateView_ = new app::shared_views::AsyncErrorView(error, stack, this);
    stateView_->setObjectName(QStringLiteral("node-edit-error"));
    column_->addWidget(stateView_);
    shown_ = Shown::error;
}

// Sets content_, nodeId_ and contentBuilt_ before anything else, because the fingerprint, the
// after-frame steps and applyLocateRequest further down depend on them.
void NodeEditPage::buildContent(const NodeContentState& content) {
    clearColumn();
    content_ = content;
    nodeId_ = content.node->id();
    contentBuilt_ = true;
    const auto kind = kindClassOf(content.node);

    stateView_ = new QWidget(this);
    stateView_->setObjectName(QStringLiteral("node-edit-content"));
    auto* layout = new QVBoxLayout(stateView_);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);

    titleController_ = content::editor::createAppQuillController(content::format::documentFromStoredText(content.title));
    titleField_ = new content::editor::NodeTitleRichField(
        titleController_,
        {.placeholder = titleHintOf(kind),
         .editable = inputs_.active,
         .builders = {std::make_shared<content::formulas::MathEmbedBuilder>(),
                      content::embeds::editableAuthorTodoEmbedBuilder(container_)},
         .openTodoEditor =
             [](QWidget* context, std::shared_ptr<platform::richtext::RichTextController> controller) {
                 platform::async::startDetached(content::embeds::showTodoEditDialog(context, std::move(controller)),
                                                QStringLiteral("the title's to-do insert"));
             }},
        stateView_);
    layout->addWidget(titleField_);
    // The holder gets the title before the first edit, since the session reads its title text from
    // the holder and not from the page.
    titleHolder_->value = titleJson();
    titleSubscription_ = titleController_->addListener([this](const platform::richtext::ControllerChange& change) {
        // A notification with an empty delta left the text as it was and is not an edit.
        if (change.change.isEmpty()) return;
        // The holder is updated first, so that whatever onContentChanged sets off already finds
        // the new title in it.
        titleHolder_->value = titleJson();
        onContentChanged(titleField_);
    });

    // The factory may be unset or return null. body_ then stays null, and the fingerprint falls
    // back to the stored content and the problems' editor states.
    if (const auto& factory = nodeBodyEditorFactory()) {
        body_ = factory({.container = &container_,
                         .args = inputs_.args,
                         .content = content,
                         .seed = seed_,
                         .editorNodeKey = editorNodeKey_,
                         .active = inputs_.active,
                         .embedded = inputs_.embedded},
                        stateView_);
        if (body_) {
            layout->addWidget(body_);
            connect(body_, &NodeBodyEditor::contentChanged, this, [this] { onContentChanged(body_); });
        }
    }

    confirmButton_ = new ui::Button(QStringLiteral("确定"), ui::ButtonVariant::outline, stateView_);
    confirmButton_->setObjectName(QStringLiteral("node-edit-confirm"));
    confirmButton_->setMinimumWidth(160);
    connect(confirmButton_, &ui::Button::clicked, this,
            [this] { platform::async::startDetached(confirmNodeEdit(), QStringLiteral("NodeEditPage.confirm")); });
    auto* buttonRow = new QHBoxLayout;
    buttonRow->addStretch(1);
    buttonRow->addWidget(confirmButton_);
    buttonRow->addStretch(1);
    layout->addSpacing(8);
    layout->addLayout(buttonRow);
    layout->addStretch(1);
    column_->addWidget(stateView_);
    shown_ = Shown::content;

    // Taken now but stored as the baseline only after the frame. An edit made in between therefore
    // counts as a change instead of slipping into the baseline.
    initialFingerprint_ = currentFingerprint();
    pushSessionAfterFrame();
    takeBaselineAfterFrame();
    reportViewportAfterFrame();
    // Serves a request that arrived before the content did, whether through the constructor or
    // setLocateRequest.
    applyLocateRequest();
    emit contentShown();
}

void NodeEditPage::setLocateRequest(std::optional<editor::IssueNavigationRequest> request,
                                    std::function<void(std::int64_t)> onHandled) {
    locateRequest_ = std::move(request);
    onLocateHandled_ = std::move(onHandled);
    applyLocateRequest();
}

void NodeEditPage::applyLocateRequest() {
    // Remembering the id keeps one request from running twice: if request 7 was handled when the
    // content was built, passing 7 again does nothing, while 8 is carried out.
    if (!contentBuilt_ || !content_ || !locateRequest_ || handledLocateId_ == locateRequest_->requestId) return;
    // Copied because locateRequest_ can be replaced before the callback below runs.
    const auto request = *locateRequest_;
    handledLocateId_ = request.requestId;
    if (!isSectionLike() && request.problemIndex) {
        const int target = initialProblemIndex(*request.problemIndex, static_cast<int>(content_->problems.size()));
        // The problem is switched only if another one is current, so the provider is not disturbed
        // for nothing.
        if (target != content_->currentIndex) container_.read(editContentProvider(contentKey_).notifier())->selectProblem(target);
    }
    // The flag turns false when the destructor starts and expires once the members are gone; the
    // callbacks test for both.
    std::weak_ptr<bool> alive = alive_;
    // After the frame: the problem's tab shows by then.
    platform::async::addPostFrameCallback([this, alive, request] {
        if (alive.expired() || !*alive.lock()) return;
        // Locating in a flow has to be awaited, so locateInFlow reports the request as handled
        // itself and this callback stops here.
        if (fields::targetsSolutionFlow(request) && body_) {
            platform::async::startDetached(locateInFlow(request), QStringLiteral("NodeEditPage.locateInFlow"));
            return;
        }
        if (const auto locator = fields::effectiveLocatorOf(request)) {
            const auto key = fields::violationFieldDisplayKey(*locator).value_or(QString());
            if (key == QStringLiteral("node.title") && titleField_) {
                // If the evidence is not found in the title's text, the author is still told that
                // the title is the place meant.
                if (!fields::locateViolationInEditor(*titleField_->editor(), *locator))
                    app::dialogs::WidgetPageContext(this).toast(QStringLiteral("已定位到标题"),
                                                                QString::fromUtf16(fields::kEvidenceNotFound));
            } else if (body_) {
                body_->locateIssue(*locator, key);
            }
        }
        // Reached without a locator too: a request that points nowhere is still reported, so its
        // sender is not left waiting.
        if (onLocateHandled_) onLocateHandled_(request.requestId);
    });
}

// The request is taken by value, as a reference could dangle across the wait. body_ and flowFocus
// are dereferenced untested; the caller checks targetsSolutionFlow and body_ first.
QCoro::Task<> NodeEditPage::locateInFlow(editor::IssueNavigationRequest request) {
    std::weak_ptr<bool> alive = alive_;
    co_await body_->locateFlow(*request.flowFocus);
    if (alive.expired() || !*alive.lock()) co_return;
    if (onLocateHandled_) onLocateHandled_(request.requestId);
}

QString NodeEditPage::titleJson() const {
    return titleController_ ? editor::normalizedTitleJson(titleController_->document()) : QString();
}

// Each call copies content_ as it is now, so an access kept across a content update would read old
// content. Its callback captures this, which means it must not outlive the page. The keys it
// records are the ones the destructor releases.
NodeEditContentAccess NodeEditPage::contentAccess() const {
    if (!content_) throw platform::StateError(QStringLiteral("The node's content is not loaded"));
    return NodeEditContentAccess({.container = &container_,
                                  .args = inputs_.args,
                                  .content = *content_,
                                  .sectionLike = isSectionLike(),
                                  .title = titleController_,
                                  .body = body_,
                                  .onProblemKeyUsed = [this](const ProblemEditorKey& key) {
                                      usedProblemKeys_.insert(key.problemKey);
                                  }});
}

// Serves both the session's draft and the confirm button, so the two build the node in the same
// way.
NodePtr NodeEditPage::buildEditedNode() const { return contentAccess().buildEditedNode(seed_.get()); }

// Before the content is loaded only the title is filled in. Otherwise the body editor, if there is
// one, supplies both the intro and the problems. Without it a section or directory gives its
// stored intro, and any other node gives its problems one by one.
NodeEditFingerprint NodeEditPage::currentFingerprint() const {
    NodeEditFingerprint fingerprint;
    fingerprint.titleJson = titleJson();
    if (!content_) return fingerprint;
    const auto& node = *content_->node;
    // Absent tags and an empty list compare as equal.
    fingerprint.tags = node.tags().value_or(std::vector<QString>{});
    if (body_) {
        fingerprint.bodyJson = body_->bodyJson();
        fingerprint.problems = body_->problemFingerprints(seed_->solutionFlows);
    } else if (isSectionLike()) {
        fingerprint.bodyJson = content::format::normalizeDeltaJsonText(node.introBody());
    } else {
        // A problem whose editors hold its documents is read from them.
        for (const auto& problem : content_->problems) {
            const ProblemEditorKey key{inputs_.args, problemKeyOf(problem)};
            usedProblemKeys_.insert(key.problemKey);
            std::optional<LiveProblemTexts> live;
            // Tested before the read so that taking a fingerprint does not create an editor state.
            // Where there is none, or it has not loaded, the stored texts are used.
            if (container_.exists(problemEditorProvider(key))) {
                const auto editorState = container_.read(problemEditorProvider(key));
                if (const auto* state = editorState.valueOrNull())
                    live = LiveProblemTexts{.contentJson = normalizedDeltaJson(state->contentController->document()),
                                            .answerJson = normalizedDeltaJson(state->answerController->document())};
            }
            fingerprint.problems.push_back(problemFingerprintOf(problem, seed_->solutionFlows, live));
        }
    }
    // Because the seed is part of the comparison, a new child link or a changed flow makes the
    // node dirty without any text being touched.
    fingerprint.seed = seedFingerprintOf(*seed_);
    return fingerprint;
}

// The session holds the page only through a guarded pointer, so a session that outlives it yields
// a null draft node and an empty flush. Its title text still works then, because it reads the
// shared holder.
void NodeEditPage::pushSessionAfterFrame() {
    auto session = std::make_shared<editor::NodeEditSession>();
    session->seed = seed_;
    session->node = content_->node;
    QPointer<NodeEditPage> self(this);
    session->draftNode = [self]() -> NodePtr { return self ? self->buildEditedNode() : nullptr; };
    const auto holder = titleHolder_;
    session->titleText = [holder] { return content::format::deltaJsonToPlainText(holder->value.value_or(QString())); };
    session->titleHolder = titleHolder_;
    session->flushDrafts = [self] { return flushPageDrafts(self); };
    session->serial = editor::nextNodeEditSessionSerial();
    session->open = sessionOpen_;
    // Id and serial together name this very session, as two editors of one node share the id; the
    // destructor removes by this pair.
    pushedSession_ = std::pair{session->nodeId(), session->serial};
    std::weak_ptr<bool> alive = alive_;
    platform::async::addPostFrameCallback([this, alive, session] {
        if (alive.expired() || !*alive.lock()) return;
        // The push replaces the node's other sessions; any error of it is ignored.
        try {
            // The node's draft is this page's again, if another editor had it.
            *sessionOpen_ = true;
            container_.read(editor::nodeEditSessionStackProvider.notifier())->push(session);
        } catch (...) {
        }
    });
}

void NodeEditPage::reportViewportAfterFrame() {
    // The viewport may be gone by the time the frame is done. attach comes before the first
    // report.
    QPointer<NodeEditViewport> viewport(viewport_);
    platform::async::addPostFrameCallback([viewport] {
        if (!viewport) return;
        viewport->attach();
        viewport->reportViewport();
    });
}

void NodeEditPage::takeBaselineAfterFrame() {
    std::weak_ptr<bool> alive = alive_;
    const auto nodeId = *nodeId_;
    platform::async::addPostFrameCallback([this, alive, nodeId] {
        // Skips the work if the page now shows another node or if this node already has its
        // baseline, which a second run would overwrite.
        if (alive.expired() || !*alive.lock() || nodeId_ != nodeId || baselineNodeId_ == nodeId) return;
        auto dirty = dirtyNotifier();
        // With title "A" at build and "AB" by now, "A" becomes the baseline and the recompute
        // below reports the node as dirty.
        dirty->setBaseline(*initialFingerprint_);
        baselineNodeId_ = nodeId;
        const auto current = currentFingerprint();
        dirty->recompute(current);
        // An editor state that kept changes from an earlier visit shows at once.
        if (dirty->isDirtyAgainst(current)) {
            container_.read(editor::editMindmapProvider.notifier())->markNodeContentTouched(nodeId);
            // No field caused this mark, so there is no focus to give back.
            markOnce(nullptr);
        }
        refreshConfirmButton();
    });
}

// Calls within one frame share one recompute, and the last argument wins: after three keystrokes
// only the third fingerprint is compared. A call without one drops a fingerprint taken earlier,
// and a fresh one is then taken in the callback.
void NodeEditPage::scheduleRecompute(std::optional<NodeEditFingerprint> taken) {
    recomputeFingerprint_ = std::move(taken);
    if (recomputeScheduled_ || !nodeId_) return;
    recomputeScheduled_ = true;
    std::weak_ptr<bool> alive = alive_;
    platform::async::addPostFrameCallback([this, alive] {
        if (alive.expired() || !*alive.lock()) return;
        // Cleared before the recompute, because a change of the dirty state brings the page back
        // through updateFromState, which must be able to schedule again. This settles, as the
        // state is set only when dirty flips.
        recomputeScheduled_ = false;
        auto taken = std::exchange(recomputeFingerprint_, std::nullopt);
        // Asked again here, since another editor may have taken over the node's session while this
        // waited.
        if (holdsNodeSession()) dirtyNotifier()->recompute(taken ? *taken : currentFingerprint());
    });
}

void NodeEditPage::onContentChanged(QWidget* focus) {
    // The node's dirty state is one per node: only its session's editor sets it.
    if (!nodeId_ || !holdsNodeSession()) return;
    // One fingerprint serves both the scheduled recompute and the test below, so a keystroke does
    // not pay for it twice.
    const auto current = currentFingerprint();
    scheduleRecompute(current);
    // The published state lags until after the frame, so the fresh fingerprint is tested instead.
    // Text typed back to the baseline stops here without a mark or a commit, but the recompute
    // already scheduled can still clear the dirty flag.
    if (!dirtyNotifier()->isDirtyAgainst(current)) return;
    container_.read(editor::editMindmapProvider.notifier())->markNodeContentTouched(*nodeId_);
    markOnce(focus);
    bridgeStep();
}

// The draft is marked only once in the page's life. Focus is noted before the mark and restored
// after the frame if the field lost it meanwhile.
void NodeEditPage::markOnce(QWidget* focus) {
    if (markedOnce_) return;
    markedOnce_ = true;
    const bool hadFocus = focus && focus->hasFocus();
    container_.read(editor::editMindmapProvider.notifier())->markNodeDraftEdited();
    if (!hadFocus) return;
    QPointer<QWidget> field(focus);
    platform::async::addPostFrameCallback([field] {
        if (field && !field->hasFocus()) field->setFocus();
    });
}

// Schedules a commit only for a page that is not embedded, has a baseline and whose node is
// pending. onContentChanged calls it after its marks, so the pending set is read as they left it.
void NodeEditPage::bridgeStep() {
    if (inputs_.embedded || !nodeId_) return;
    if (!container_.read(nodeEditorSessionDirtyProvider(*nodeId_)).tracking || !isPending()) return;
    container_.read(pendingDraftToHistoryBridgeProvider.notifier())->schedule(*nodeId_);
}

void NodeEditPage::refreshConfirmButton() {
    if (!confirmButton_ || !nodeId_) return;
    const auto next = confirmStateOf(container_.read(nodeEditorSessionDirtyProvider(*nodeId_)), isPending(),
                                     inputs_.embedded);
    confirmButton_->setVariant(next.variant == NodeEditorConfirmButtonVariant::primaryEnabled ? ui::ButtonVariant::primary
                                                                                              : ui::ButtonVariant::outline);
    // busy_ disables the button without entering confirmState_, so a running save alone does not
    // emit confirmStateChanged.
    confirmButton_->setEnabled(next.enabled && !busy_);
    if (next == confirmState_) return;
    confirmState_ = next;
    emit confirmStateChanged();
}

// Brings open drafts into the data a save reads: first the flow drafts, then the body's. Either
// wait can outlast the page, hence the repeated test of self.
QCoro::Task<> NodeEditPage::preSaveNodeEdit() {
    QPointer<NodeEditPage> self(this);
    if (const auto& flush = flowDraftFlusher()) co_await flush(container_);
    if (!self) co_return;
    if (body_) co_await body_->flushDrafts();
    // Without flows there is nothing to align, and the problems need not be read.
    if (!self || !content_ || seed_->solutionFlows.empty()) co_return;
    // The flows kept to the node's problems as they are now, under their
    // saved ids.
    const auto access = contentAccess();
    const editor::ProblemIdMapping mapping(container_.read(app::state::problemIdMappingProvider));
    // Aligned only after both flushes, so the problem entries already contain what the body's
    // drafts held.
    editor::NodeEditSeed::setSolutionFlows(
        *seed_, editor::alignSessionFlowsWithProblems(seed_->solutionFlows, mapping, access.problemEntries()));
}

namespace {

// The flows of the seed checked before the save: must-fix items stop it
// (the flows stay as they were), warnings are confirmed by the author (the
// flows are kept normalised whatever the answer).
QCoro::Task<bool> validateNodeFlows(QPointer<QWidget> page, const NodePtr& node, editor::NodeEditSeed& seed) {
    // Nothing to check counts as passed.
    if (seed.solutionFlows.empty()) co_return true;
    editor::FlowValidationOptions options;
    // The child ids come from the node about to be written, not from the one that was loaded.
    options.childNodeIds.emplace(node->childrenIds().begin(), node->childrenIds().end());
    const auto check = editor::SolutionFlowSaveCheck::build(options, seed.solutionFlows);
    const auto dialogs = editor::flowCheckDialogs();
    // Blocking holds even when no page or dialogs are there to show the reasons; only the message
    // is skipped.
    if (check.isBlocking()) {
        if (page && dialogs) {
            app::dialogs::WidgetPageContext context(page);
            co_await dialogs->showViolations(context, check.fixRecords);
        }
        co_return false;
    }
    editor::NodeEditSeed::setSolutionFlows(seed, check.flows);
    if (!check.hasWarnings()) co_return true;
    // Warnings need an answer, so without a page to ask on the save does not go ahead.
    if (!page) co_return false;
    const auto answer = co_await confirmFlowWarnings(page, QStringList(check.warnings.begin(), check.warnings.end()));
    // A dismissed question gives no value and counts as a refusal.
    co_return answer.value_or(false);
}

}  // namespace

// Acts on the state the button last showed. Leaving writes nothing, saving goes through flush,
// build, check and onSave in that order, and a disabled state does nothing.
QCoro::Task<> NodeEditPage::confirmNodeEdit() {
    QPointer<NodeEditPage> self(this);
    auto& container = container_;
    if (confirmState_.semantics == NodeEditorConfirmPressSemantics::zeroWritePop) {
        const auto spectrumId = resolveEditSpectrumId(container, *inputs_.args);
        const auto check = co_await checkPendingUploadsBeforeLeave(QPointer<QWidget>(this), container, spectrumId);
        // Leaving takes the author's consent, a page that still exists and closeOnConfirm; without
        // the last the press ends with the uploads question.
        if (check.mayLeave && self && inputs_.closeOnConfirm) ui::closeModalOf(this);
        co_return;
    }
    // busy_ turns away a second call while a save is still awaited, even if it does not come from
    // the button.
    if (confirmState_.semantics != NodeEditorConfirmPressSemantics::commitSave || busy_) co_return;
    busy_ = true;
    refreshConfirmButton();
    std::exception_ptr failure;
    try {
        co_await preSaveNodeEdit();
        if (!self) co_return;
        // Built after preSaveNodeEdit so that the flushed drafts are in it. The seed travels
        // beside it and carries the flows as validateNodeFlows leaves them.
        const auto node = buildEditedNode();
        if (co_await validateNodeFlows(QPointer<QWidget>(this), node, *seed_) && self) {
            co_await inputs_.onSave(node, seed_);
            if (self) {
                // Reached only if onSave did not throw: a failed save keeps the old baseline, so
                // the edit still counts as unsaved.
                dirtyNotifier()->setBaseline(currentFingerprint());
                // The node holds the edit now: a page that goes leaves no
                // draft of its own behind.
                if (inputs_.closeOnConfirm) {
                    *sessionOpen_ = false;
                    // The flag is lowered before closing, so whoever looks at the session during
                    // the close finds no draft. If closeModalOf reports false, the page stays and
                    // its draft counts again.
                    if (!ui::closeModalOf(this)) *sessionOpen_ = true;
                }
            }
        }
    } catch (...) {
        failure = std::current_exception();
    }
    // A failure is logged even if the page has gone; the toast needs the page and is shown only
    // while it exists.
    if (failure) {
        qWarning().noquote() << QStringLiteral("NodeEditPage save failed: ") + platform::describeException(failure);
        qWarning().noquote() << platform::stackTraceOf(failure).toString();
        if (self)
            app::dialogs::WidgetPageContext(this).toast(QStringLiteral("保存失败"),
                                                        twoLines(platform::describeException(failure)));
    }
    if (!self) co_return;
    // Success, refusal and failure all arrive here, so the button becomes usable again in each
    // case where the page remains.
    busy_ = false;
    refreshConfirmButton();
}

}  // namespace node_editor
