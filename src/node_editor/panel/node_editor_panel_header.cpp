/*
 * Draws the header above a node's editor: a link with the node's title, a help card for its kind,
 * the warning list and the local marks, all placed in a NodeEditorHeaderBar. Title, card and
 * warning box are made once and move from bar to bar, while update() replaces the bar when the
 * marks become available or a remark appears or goes. The title follows the page's title
 * controller once followTitleOf has named the page. Returning to the preview is a coroutine that
 * may ask first and checks alive_ after the wait.
 */
#include "node_editor/panel/node_editor_panel_header.h"

#include "app/dialogs/confirm_leave_dialog.h"
#include "app/shared_views/help_topic_card.h"
#include "content/toolbar/named_action_tile.h"
#include "content/toolbar/node_editor_header_bar.h"
#include "content/toolbar/node_editor_header_metrics.h"
#include "node_editor/page/node_edit_dirty.h"
#include "node_editor/page/node_edit_page.h"
#include "node_editor/page/node_edit_page_scaffold.h"
#include "node_editor/page/node_kind_help_card.h"
#include "node_editor/shell/local_node_marks.h"
#include "platform/async/unawaited.h"
#include "platform/richtext/rich_text_controller.h"
#include "platform/state/container.h"
#include "platform/state/provider_watcher.h"
#include "spectrum_editor/session/node_actions/node_actions.h"
#include "spectrum_editor/session/preferences/workflow_marks.h"
#include "spectrum_editor/session/route/route_inputs.h"
#include "spectrum_editor/views/library/content_scope_note.h"

#include <QLineEdit>
#include <QPainter>
#include <QVBoxLayout>

namespace node_editor {

namespace {

// With no flag set the result is directory too. The callers here do not meet that case: the card
// is made only when one of the flags is set, and update() asks for the kind only when there is a
// card.
NodeKindClass kindOf(const NodeEditorPanelHeaderInputs& inputs) {
    if (inputs.isSection) return NodeKindClass::section;
    if (inputs.isProblem) return NodeKindClass::problem;
    return NodeKindClass::directory;
}

}  // namespace

void showPreviewPane(editor::WorkspaceRightPaneNotifier& notifier) { notifier.set(editor::WorkspaceRightPaneMode::preview); }

NodeTitleLink::NodeTitleLink(editor::PreviewContentArgs args, PageArgsGetter argsGetter, QWidget* parent)
    : QWidget(parent), args_(std::move(args)), argsGetter_(std::move(argsGetter)) {
    setObjectName(QStringLiteral("node-title-link"));
    auto* row = new QVBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    title_ = args_.node ? args_.node->title() : QString();
    rebuild();
}

// Runs for each change the page's title controller reports. An unchanged title returns early, so
// the tile and any focus on its button are not lost without need.
void NodeTitleLink::setTitle(const QString& storedTitle) {
    if (storedTitle == title_) return;
    title_ = storedTitle;
    rebuild();
}

// rebuild() is where tile_ gets its value, a NamedActionTile, and that makes the static cast
// valid. Another type of tile there needs a change here.
QAbstractButton* NodeTitleLink::button() const {
    auto* tile = static_cast<content::toolbar::NamedActionTile*>(tile_);
    return tile ? tile->button() : nullptr;
}

// The getter gives the node as it is being edited now. When it is absent, returns nothing or
// throws, the arguments from construction are used, so a press still opens a page.
editor::PreviewContentArgs NodeTitleLink::pressedArgs() const {
    if (argsGetter_) {
        try {
            if (auto args = argsGetter_()) return *args;
        } catch (...) {
            // The node as the view was built shows instead.
        }
    }
    return args_;
}

void NodeTitleLink::rebuild() {
    if (tile_) tile_->deleteLater();
    const auto kind = args_.node ? std::optional(args_.node->kind()) : std::nullopt;
    // pressedArgs() is called inside the handler, so the page opens with the node as it is at the
    // press, not as it was when the tile was built.
    tile_ = new content::toolbar::NamedActionTile(title_, kind, [this] {
        platform::async::startDetached(editor::pushChildNodeEditorPage(
                                           this, {.args = pressedArgs(), .headerItems = editor::previewedNodeEditItems()}),
                                       QStringLiteral("NodeTitleLink.open"));
    });
    layout()->addWidget(tile_);
}

NodeEditorPanelHeaderHost::NodeEditorPanelHeaderHost(platform::state::Container& container,
                                                     NodeEditorPanelHeaderInputs inputs, QWidget* parent)
    : Themed<QWidget>(parent), container_(container), inputs_(std::move(inputs)) {
    setObjectName(QStringLiteral("node-editor-panel-header"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(12, 10, 12, 10);
    column->setSpacing(0);
    const auto& shown = inputs_.args.node;
    leaveText_ = frameTextsOf(shown, false).leaveText;
    // The title, the card and the box below are made without a parent; update() hands them to the
    // bar it builds.
    title_ = new NodeTitleLink(inputs_.args, inputs_.argsGetter);
    if (inputs_.isSection || inputs_.isProblem || inputs_.isDirectory)
        card_ = makeNodeKindHelpCard(container_, kindOf(inputs_));
    below_ = new QWidget;
    auto* belowColumn = new QVBoxLayout(below_);
    belowColumn->setContentsMargins(0, 0, 0, 0);
    setIssueList(inputs_.issueList);
    // issueList_ is the pointer that counts from here on; the one in inputs_ would dangle once
    // setIssueList deletes that list.
    inputs_.issueList = nullptr;
    watcher_ = new platform::state::ProviderWatcher(this, container, [this] { update(); });
    watcher_->refresh();
}

// Clearing alive_ tells a returnToPreview() still waiting for its answer that the host is gone.
NodeEditorPanelHeaderHost::~NodeEditorPanelHeaderHost() {
    *alive_ = false;
    // Whatever the bar does not hold at this moment goes with the host.
    for (QWidget* kept : {static_cast<QWidget*>(title_), static_cast<QWidget*>(card_), below_})
        if (kept && !kept->parent()) delete kept;
}

// Takes the new list, or null for none. The old one is deleted, so the list already held must not
// be passed again. The box is hidden while it has nothing to show.
void NodeEditorPanelHeaderHost::setIssueList(QWidget* issueList) {
    if (issueList_) issueList_->deleteLater();
    issueList_ = issueList;
    below_->setVisible(issueList_ != nullptr);
    if (issueList_) below_->layout()->addWidget(issueList_);
}

// The page may not have a title controller yet, so the title is attached now and again each time
// contentShown is emitted.
void NodeEditorPanelHeaderHost::followTitleOf(NodeEditPage* page) {
    page_ = page;
    titleSubscription_ = {};
    if (!page) return;
    // One connection per followed page (a lambda cannot be a unique connection).
    disconnect(contentShown_);
    contentShown_ = connect(page, &NodeEditPage::contentShown, this, [this] { attachTitle(); });
    attachTitle();
}

void NodeEditorPanelHeaderHost::attachTitle() {
    // The earlier subscription is given up before a new one is made, so repeated contentShown
    // signals do not pile up listeners.
    titleSubscription_ = {};
    if (!page_ || !page_->titleController()) return;
    title_->setTitle(page_->titleJson());
    titleSubscription_ = page_->titleController()->addListener([this](const platform::richtext::ControllerChange&) {
        if (page_) title_->setTitle(page_->titleJson());
    });
}

void NodeEditorPanelHeaderHost::update() {
    const auto capabilities = watcher_->watch(editor::editorCapabilitiesProvider);
    const bool marks = capabilities.mode == app::MindmapEditorMode::editable;
    const QString nodeId = inputs_.selection ? inputs_.selection->nodeId.toString() : QString();
    const auto remarks = watcher_->watch(editor::workflowRemarksProvider(inputs_.spectrumId));
    std::optional<QString> remark;
    if (const auto* entries = remarks.valueOrNull())
        for (const auto& [id, text] : *entries)
            if (id == nodeId) remark = text;
    // Comes before the early return below: a new replay request does not change what the bar is
    // built for and would otherwise not reach the card.
    if (card_)
        if (const auto* counter = guideRequestCounterOf(kindOf(inputs_)))
            card_->setReplayRequest(watcher_->watch(*counter));
    // Only whether there is a remark counts, not its text. Typing the first letter turns {true,
    // false} into {true, true} and rebuilds the bar; the second letter leaves the pair as it is,
    // and the bar with its field stays.
    const std::pair wanted{marks, content::toolbar::hasLocalRemark(remark)};
    if (builtFor_ == wanted) return;
    builtFor_ = wanted;

    // The title, the card and the warnings outlive the bar they sit in; the
    // memo field, rebuilt with the bar, keeps the focus it had.
    const auto* memo = bar_ ? bar_->findChild<LocalMemoField*>() : nullptr;
    const bool memoFocused = memo && memo->lineEdit()->hasFocus();
    // What is typed reaches the store later than the field shows it: the
    // new field starts from the old one's text, not the store's.
    const QString memoText = memo ? memo->text() : QString();
    const int memoCursor = memo ? memo->lineEdit()->cursorPosition() : 0;
    if (bar_) {
        marksExpanded_ = bar_->marksExpanded();
        // Qt deletes children together with their parent, so these three leave the old bar before
        // it goes.
        for (QWidget* kept : {static_cast<QWidget*>(title_), static_cast<QWidget*>(card_), below_})
            if (kept) kept->setParent(nullptr);
        // The memo's first letter rebuilds the bar from inside that
        // keystroke: the old bar, with the field taking the key, goes once
        // the event is over (deleting it here crashed the field).
        layout()->removeWidget(bar_);
        bar_->hide();
        bar_->deleteLater();
        bar_ = nullptr;
    }
    auto& container = container_;
    const auto spectrumId = inputs_.spectrumId;
    const auto node = inputs_.args.node;
    content::toolbar::NodeEditorHeaderInputs bar{
        .localMarksEnabled = marks && !nodeId.isEmpty(),
        .remark = remark,
        .onReturnToPreview =
            [this] { platform::async::startDetached(returnToPreview(), QStringLiteral("NodeEditorPanelHeader.return")); },
        .title = title_,
        .trailing = card_,
        .below = below_,
        .marksToggle =
            [&container, spectrumId, nodeId](bool compact, bool expanded, std::function<void()> toggle) -> QWidget* {
            auto* panel = new LocalNodeMarksPanel(container, spectrumId, nodeId, compact, std::move(toggle));
            panel->setExpanded(expanded);
            return panel;
        },
        .scopeNote = [&container, spectrumId, node]() -> QWidget* {
            return new spectrum_editor::views::library::ContentScopeNote(container, spectrumId, node, true);
        }};
    bar_ = new content::toolbar::NodeEditorHeaderBar(std::move(bar), this);
    layout()->addWidget(bar_);
    // Shown now, not after the event, so that the memo field can take the keyboard.
    bar_->show();
    // toggleMarks() flips the state, so it is called only when the new bar is folded and the old
    // one was open.
    if (marksExpanded_ && !bar_->marksExpanded()) bar_->toggleMarks();
    if (memoFocused)
        if (auto* field = bar_->findChild<LocalMemoField*>()) {
            // Text, focus, then cursor: new text in a QLineEdit moves its cursor to the end, so
            // the old position is restored last. With "abc" and the cursor after "a", position 1
            // is put back.
            field->setMemo(memoText);
            field->lineEdit()->setFocus(Qt::OtherFocusReason);
            field->lineEdit()->setCursorPosition(memoCursor);
        }
}

QCoro::Task<> NodeEditorPanelHeaderHost::returnToPreview() {
    // A second press while the question is still open does nothing.
    if (returning_) co_return;
    // A copy of its own stays readable if the host is destroyed during the dialog; no member is
    // touched after the wait until it has been checked.
    const auto alive = alive_;
    returning_ = true;
    bool leave = true;
    if (inputs_.selection) {
        const auto& nodeId = inputs_.selection->nodeId;
        const auto value = container_.read(editor::editMindmapProvider);
        const auto* state = value.valueOrNull();
        // The question is asked when the node is pending in the snapshot, or when its session is
        // both tracked and dirty. Dirty without tracking, on a node that is not pending, leaves at
        // once.
        const bool pending = state && state->snapshot().pendingNodeIds().contains(nodeId);
        const auto dirty = container_.read(nodeEditorSessionDirtyProvider(nodeId));
        if (pending || (dirty.tracking && dirty.dirty))
            leave = co_await app::dialogs::confirmLeaveNodeEdit(this, leaveText_);
    }
    if (!*alive) co_return;
    returning_ = false;
    if (!leave || container_.isDisposed()) co_return;
    showPreviewPane(*container_.read(editor::workspaceRightPaneProvider.notifier()));
}

void NodeEditorPanelHeaderHost::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), theme().colors.background);
}

}  // namespace node_editor
