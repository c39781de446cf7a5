/*
 * Puts the node editor page in a full-page frame: a header with back button, title and, when there
 * is a node, a help card, above a scroll area. The back button, Escape and the Back key all lead
 * to handleBack, which commits a pending node, asks about a changed one, or leaves directly. Each
 * way out passes the pending-upload check before the modal closes. A watcher refreshes the pending
 * flag that choice reads, and the page's content showing starts the first-enter guide. The frame
 * can be destroyed while a coroutine waits, so a QPointer is tested after an await before members
 * are touched.
 */
#include "node_editor/page/node_edit_page_scaffold.h"

#include "app/dialogs/confirm_leave_dialog.h"
#include "app/dialogs/report_error.h"
#include "app/shared_views/help_topic_card.h"
#include "app/shared_views/small_shared_views.h"
#include "node_editor/guides/first_enter_guide.h"
#include "node_editor/guides/user_guide_controller.h"
#include "node_editor/page/node_edit_leave.h"
#include "node_editor/page/node_kind_help_card.h"
#include "platform/async/frame_scheduler.h"
#include "platform/async/unawaited.h"
#include "platform/core/failure.h"
#include "platform/state/container.h"
#include "platform/state/provider_watcher.h"
#include "platform/ui/dialog.h"
#include "platform/ui/label.h"
#include "platform/ui/scroll_area.h"
#include "spectrum_editor/session/route/editor_session_providers.h"
#include "spectrum_editor/session/save/mindmap_save_service.h"
#include "spectrum_editor/views/workspace/node_edit_session_pin_access.h"
#include "app/dialogs/page_context.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPainter>
#include <QShortcut>
#include <QVBoxLayout>

namespace node_editor {

namespace models = protocol::models;
namespace ui = platform::ui;
using app::shared_views::HelpTopicCard;

// Section and directory are tested before the context node, so a section opened in a context still
// gets the section texts. A null node leaves the kind empty, which equals neither, and the context
// node alone then decides between the child and problem texts.
NodeEditFrameTexts frameTextsOf(const NodePtr& node, bool hasContextNode) {
    const auto kind = node ? node->kind() : std::optional<models::ServerNodeKind>();
    if (kind == models::ServerNodeKind::section)
        return {QStringLiteral("编辑精讲"), QStringLiteral("返回将丢失精讲节点的修改，是否确定？")};
    if (kind == models::ServerNodeKind::directory)
        return {QStringLiteral("编辑导学节点"), QStringLiteral("返回将丢失导学节点的修改，是否确定？")};
    if (hasContextNode) return {QStringLiteral("编辑子节点"), QStringLiteral("返回将丢失子节点的修改，是否确定？")};
    return {QStringLiteral("编辑题型"), QStringLiteral("返回将丢失题型节点的修改，是否确定？")};
}


// Held through pin_, which is filled in the initializer list, so the scope already exists when the
// constructor body creates the page and stays until the frame's members are destroyed.
struct NodeEditPageScaffold::Pin {
    explicit Pin(const platform::state::Container& container)
        : scope(container, editor::NodeEditSessionStackPinAnchor::nodeEditPageScaffold) {}
    workspace::NodeEditSessionStackPinScope scope;
};

NodeEditPageScaffold::NodeEditPageScaffold(platform::state::Container& container, NodeEditPageInputs inputs,
                                           QWidget* parent)
    : Themed<QWidget>(parent),
      container_(container),
      inputs_(std::move(inputs)),
      pin_(std::make_unique<Pin>(container)),
      guideCancelled_(std::make_shared<bool>(false)) {
    setObjectName(QStringLiteral("node-edit-page-scaffold"));
    setFocusPolicy(Qt::StrongFocus);
    // The frame is a page of its own, so whatever the opener set for these two is overridden. This
    // has to come before the page is created, because the page gets its own copy of inputs_.
    inputs_.embedded = false;
    inputs_.active = true;
    const NodePtr node = inputs_.args ? inputs_.args->node : nullptr;
    texts_ = frameTextsOf(node, static_cast<bool>(inputs_.contextNode));

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* header = new QWidget(this);
    header->setObjectName(QStringLiteral("node-edit-header"));
    auto* headerRow = new QHBoxLayout(header);
    headerRow->setContentsMargins(8, 8, 16, 8);
    headerRow->setSpacing(6);
    headerRow->addWidget(new app::shared_views::AppBackButton([this]() { return handleBack(); }, header));
    title_ = new ui::Label(texts_.title, ui::TextRole::titleMedium, ui::ColorRole::foreground, header);
    title_->setObjectName(QStringLiteral("node-edit-title"));
    headerRow->addWidget(title_);
    if (node) {
        const auto kind = kindClassOf(node);
        card_ = makeNodeKindHelpCard(container_, kind, header);
        headerRow->addSpacing(kind == NodeKindClass::directory ? 4 : 2);
        headerRow->addWidget(card_);
    }
    headerRow->addStretch(1);
    column->addWidget(header);

    scroll_ = new ui::ScrollArea(this);
    scroll_->setObjectName(QStringLiteral("node-edit-scroll"));
    // Passed by copy, not moved: the frame goes on reading inputs_.args for the node kind and the
    // spectrum id. The seed is a shared pointer, so frame and page refer to the same one.
    page_ = new NodeEditPage(container_, inputs_);
    scroll_->setWidget(page_);
    column->addWidget(scroll_, 1);

    // Escape reaches the frame whichever field has the focus.
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    escape->setContext(Qt::WidgetWithChildrenShortcut);
    connect(escape, &QShortcut::activated, this,
            [this] { platform::async::startDetached(handleBack(), QStringLiteral("NodeEditPageScaffold.handleBack")); });
    connect(page_, &NodeEditPage::contentShown, this, [this] { startFirstEnterGuide(); });
    // The page was constructed before the connection above, so a contentShown emitted during its
    // construction went unheard; this covers content that is already there.
    if (page_->hasContent()) startFirstEnterGuide();
    // Comes last because updateFromState uses watcher_, card_ and page_. The watcher must be
    // assigned before the refresh for the same reason.
    watcher_ = new platform::state::ProviderWatcher(this, container_, [this] { updateFromState(); });
    watcher_->refresh();
}

// The flag is shared with the guide's deferred callback and with the check it starts, so both can
// still read it after the frame is gone.
NodeEditPageScaffold::~NodeEditPageScaffold() { *guideCancelled_ = true; }

void NodeEditPageScaffold::updateFromState() {
    const auto* node = inputs_.args && inputs_.args->node ? inputs_.args->node.get() : nullptr;
    if (!node) return;
    const auto kind = kindClassOf(inputs_.args->node);
    // Directory nodes are left out here as they are in startFirstEnterGuide, so the counter is
    // dereferenced for problem and section kinds alone.
    if (card_ && kind != NodeKindClass::directory)
        card_->setReplayRequest(watcher_->watch(*guideRequestCounterOf(kind)));
    (void)watcher_->watch(editor::editMindmapProvider);
    (void)watcher_->watch(nodeEditorSessionDirtyProvider(node->id()));
    // Recomputed from the page on each run; the two watches above discard their values and serve
    // to trigger this again when the mind map or the node's dirty state changes.
    pending_ = page_->isPending();
}

void NodeEditPageScaffold::startFirstEnterGuide() {
    if (!page_ || !page_->nodeId()) return;
    const auto kind = kindClassOf(inputs_.args->node);
    if (kind == NodeKindClass::directory) return;
    const auto guide = kind == NodeKindClass::problem ? FirstEnterGuideKind::problemEditor : FirstEnterGuideKind::sectionEditor;
    QPointer<QWidget> self(this);
    const auto nodeId = *page_->nodeId();
    QPointer<NodeEditPage> page(page_);
    auto cancelled = guideCancelled_;
    auto& container = container_;
    // By the time this runs the frame may be gone, so self and the flag are tested before the
    // container reference is used. The predicate given to the check turns false once the page is
    // destroyed or its node id differs from the one captured here.
    platform::async::addPostFrameCallback([&container, guide, self, page, nodeId, cancelled] {
        if (!self || *cancelled) return;
        platform::async::startDetached(
            checkFirstEnterGuide(container, guide, self, [page, nodeId] { return page && page->nodeId() == nodeId; },
                                 cancelled),
            QStringLiteral("NodeEditPage.checkFirstEnterGuide"));
    });
}

void NodeEditPageScaffold::paintEvent(QPaintEvent*) {
    // A page of its own: nothing of the workspace shows through.
    QPainter painter(this);
    painter.fillRect(rect(), theme().colors.background);
    // QRect::bottom() is top plus height minus one, so a header at 0 with height 48 gets its line
    // at y 47, on its own last row.
    painter.setPen(theme().colors.border);
    if (auto* header = findChild<QWidget*>(QStringLiteral("node-edit-header")))
        painter.drawLine(0, header->geometry().bottom(), width(), header->geometry().bottom());
}

void NodeEditPageScaffold::keyPressEvent(QKeyEvent* event) {
    // Escape counts without modifiers only, while the Back key is taken with any. If the shortcut
    // has already started a back, handlingBack_ makes this one end at once.
    if ((event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) || event->key() == Qt::Key_Back) {
        event->accept();
        platform::async::startDetached(handleBack(), QStringLiteral("NodeEditPageScaffold.handleBack"));
        return;
    }
    Themed<QWidget>::keyPressEvent(event);
}

// Needs inputs_.args to be set, which handleBack checks before any path leads here. When the check
// refuses, the frame simply stays open.
QCoro::Task<> NodeEditPageScaffold::leaveAfterUploadCheck() {
    QPointer<NodeEditPageScaffold> self(this);
    const auto spectrumId = resolveEditSpectrumId(container_, *inputs_.args);
    const auto check = co_await checkPendingUploadsBeforeLeave(QPointer<QWidget>(this), container_, spectrumId);
    if (check.mayLeave && self) ui::closeModalOf(this);
}

QCoro::Task<> NodeEditPageScaffold::handleBack() {
    // One back at a time: a second press while a dialog asks does nothing.
    if (handlingBack_ || !inputs_.args) co_return;
    handlingBack_ = true;
    QPointer<NodeEditPageScaffold> self(this);
    std::exception_ptr failure;
    try {
        // The cached flag or a fresh answer from the page is enough, so a node that became pending
        // since the last watcher run is still committed.
        if (pending_ || page_->isPending()) {
            co_await commitAndLeave();
        } else {
            const auto& nodeId = page_->nodeId();
            const auto dirty = nodeId ? container_.read(nodeEditorSessionDirtyProvider(*nodeId))
                                      : NodeEditorSessionDirtyState{.tracking = false, .dirty = true};
            if (!(dirty.tracking && dirty.dirty))
                co_await leaveAfterUploadCheck();
            else if (co_await askAndLeave() && self)
                ui::closeModalOf(this);
        }
    } catch (...) {
        // co_await is not allowed inside a catch handler and the frame may be gone, so the
        // exception is kept and dealt with after the self test.
        failure = std::current_exception();
    }
    if (!self) co_return;
    // Reset on success and failure alike, so a refused leave or a failed commit lets the user
    // press back again.
    handlingBack_ = false;
    if (!failure) co_return;
    // A commit that fails keeps the page open with its content.
    app::dialogs::reportError(failure, QStringLiteral("NodeEditPageScaffold.commitAndLeave"),
                              app::dialogs::ErrorDisplayMode::silent);
    app::dialogs::WidgetPageContext(this).toast(QStringLiteral("保存失败"), platform::describeException(failure));
}

// True means the user confirmed, the upload check agreed and the frame still exists; closing is
// left to handleBack.
QCoro::Task<bool> NodeEditPageScaffold::askAndLeave() {
    QPointer<NodeEditPageScaffold> self(this);
    const bool confirmed = co_await app::dialogs::confirmLeaveNodeEdit(this, texts_.leaveText);
    if (!confirmed || !self) co_return false;
    const auto spectrumId = resolveEditSpectrumId(container_, *inputs_.args);
    const auto check = co_await checkPendingUploadsBeforeLeave(QPointer<QWidget>(this), container_, spectrumId);
    co_return check.mayLeave && self;
}

QCoro::Task<> NodeEditPageScaffold::commitAndLeave() {
    QPointer<NodeEditPageScaffold> self(this);
    if (const auto& nodeId = page_->nodeId()) {
        // The node's bridge is cancelled before the commit begins, so the deferred draft step does
        // not run alongside this one. An exception from the commit passes to handleBack and skips
        // the leave below; without a node id there is nothing to commit and only the upload check
        // remains.
        container_.read(pendingDraftToHistoryBridgeProvider.notifier())->cancel(*nodeId);
        (void)co_await container_.read(editor::mindmapSaveServiceProvider.notifier())->commitNodeSessionSerialized(*nodeId);
    }
    if (self) co_await leaveAfterUploadCheck();
}

}  // namespace node_editor
