/*
 * Draws one crash issue from a controller's state and turns presses into server calls. The first
 * show starts the load; the controller then changes its state and signals, and the page rebuilds
 * its scrolling body from that state, while the note bar below outlives the rebuilds and so keeps
 * its text. The action coroutines run detached and hold a QPointer to the page, tested after a
 * wait, since the page can be closed meanwhile. Status changes, reports and the bridge dialog
 * share one flag, so a press during another of them does nothing. Failures end as a toast or as
 * the error view.
 */
#include "admin/crash/admin_crash_detail_page.h"

#include "admin/common/console_failure.h"
#include "admin/crash/crash_detail_controller.h"
#include "admin/crash/crash_issue_views.h"
#include "admin/crash/crash_texts.h"
#include "admin/crash/crash_triage_dialog.h"
#include "app/dialogs/show_app_dialog.h"
#include "app/router/pop_route.h"
#include "app/server/server_client.h"
#include "app/shared_views/skeletons.h"
#include "app/shared_views/small_shared_views.h"
#include "app/state/client_provider.h"
#include "platform/async/unawaited.h"
#include "platform/router/page_host.h"
#include "platform/router/router.h"
#include "platform/state/container.h"
#include "platform/ui/accordion.h"
#include "platform/ui/alert.h"
#include "platform/ui/button.h"
#include "platform/ui/card.h"
#include "platform/ui/label.h"
#include "platform/ui/page_scaffold.h"
#include "platform/ui/progress_spinner.h"
#include "platform/ui/pull_to_refresh.h"
#include "platform/ui/scroll_area.h"
#include "platform/ui/text_area.h"
#include "platform/ui/toaster.h"

#include <QFontDatabase>
#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

#include <algorithm>

namespace admin {

namespace {

namespace models = protocol::models;
using models::CrashIssueStatus;
using platform::ui::Button;
using platform::ui::ButtonVariant;
using platform::ui::Label;

// The key becomes the object name, so the title can be looked up without relying on its text,
// which here carries a changing count.
Label* sectionTitle(const QString& text, const QString& key) {
    auto* label = new Label(text, platform::ui::TextRole::titleMedium);
    label->setObjectName(key);
    label->setWeight(600);
    return label;
}

QWidget* compactEmpty(const QString& key, const QString& text) {
    auto* view = new app::shared_views::EmptyStateView({.title = text, .compact = true});
    view->setObjectName(key);
    return view;
}

// An amber box, since the notes are internal: pale with dark text in a
// light theme, deep with light text in a dark one, so that the time and the
// text keep their contrast in both.
class NoteBubble : public platform::ui::Themed<QWidget> {
public:
    explicit NoteBubble(const models::CrashIssueNote& note) {
        setObjectName(QStringLiteral("admin-crash-note"));
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(12, 10, 12, 10);
        column->setSpacing(4);
        time_ = new Label(formatCrashTime(note.createdAt()), platform::ui::TextRole::small);
        column->addWidget(time_);
        content_ = new Label(note.content(), platform::ui::TextRole::bodyMedium);
        content_->setWordWrap(true);
        content_->setTextInteractionFlags(Qt::TextSelectableByMouse);
        column->addWidget(content_);
        // Sets the first colours through the same code that answers a theme change. It must stay
        // after both labels are made, because themeChanged() uses the two pointers without a
        // check.
        themeChanged();
    }

protected:
    void themeChanged() override {
        Themed::themeChanged();
        const bool dark = theme().isDark();
        content_->setColor(dark ? QColor(0xFD, 0xE6, 0x8A) : QColor(0x3F, 0x2A, 0x00));
        time_->setColor(dark ? QColor(0xD9, 0xB8, 0x6A) : QColor(0x85, 0x5D, 0x0A));
    }
    // The box colours are picked from the theme at paint time and not stored. They form pairs with
    // the label colours in themeChanged(): change one side and the contrast of the other has to be
    // looked at again.
    void paintEvent(QPaintEvent*) override {
        const bool dark = theme().isDark();
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(dark ? QColor(0xB4, 0x53, 0x09) : QColor(0xF5, 0x9E, 0x0B), 1));
        painter.setBrush(dark ? QColor(0x3A, 0x2A, 0x07) : QColor(0xFE, 0xF3, 0xC7));
        // A 1 px pen is centred on its path, so the half-pixel inset puts the border on whole
        // pixels inside the widget: at width 100 the path runs from 0.5 to 99.5 and the line
        // covers the first and the last pixel column.
        painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
    }

private:
    Label* time_;
    Label* content_;
};

// Builds what one accordion section unfolds to: a muted line of versions, device and time joined
// by " | ", then the stack trace. The trace is in the system's fixed-width font and wraps, so a
// long frame makes the section taller instead of wider.
QWidget* sampleBody(const models::CrashLog& log) {
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 8);
    column->setSpacing(6);
    column->addWidget(new Label(QStringList{log.appVersion(), log.osVersion(), log.deviceModel(), formatCrashTime(log.occurredAt())}
                                    .join(QStringLiteral(" | ")),
                                platform::ui::TextRole::small, platform::ui::ColorRole::mutedForeground));
    auto* stack = new Label(log.stackTrace(), platform::ui::TextRole::bodySmall);
    stack->setObjectName(QStringLiteral("admin-crash-sample-stack"));
    stack->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    stack->setWordWrap(true);
    stack->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    column->addWidget(stack);
    return body;
}

}  // namespace

// Collects the lines in a list and joins them, so an unset field leaves no blank line. A case with
// just a chat id gives three lines: the case id, the chat id and the sync state. Being static, it
// needs no dialog to produce the text.
QString FeishuBridgeDialog::bridgeText(const protocol::Uuid& caseId, const models::FeedbackCase& c) {
    QStringList lines{QStringLiteral("FeedbackCase: ") + caseId.toString()};
    if (c.feishuChatUrl()) lines << QStringLiteral("飞书群链接: ") + *c.feishuChatUrl();
    if (c.feishuChatId()) lines << QStringLiteral("飞书群 ChatId: ") + *c.feishuChatId();
    if (c.feishuRecordUrl()) lines << QStringLiteral("多维表格记录: ") + *c.feishuRecordUrl();
    lines << QStringLiteral("同步状态: ") + protocol::enumName(c.feishuSyncStatus());
    return lines.join(u'\n');
}

// The text is built once, here, and neither reference is kept, so the dialog does not follow later
// changes of the case and does not need it to stay alive.
FeishuBridgeDialog::FeishuBridgeDialog(const protocol::Uuid& caseId, const models::FeedbackCase& feedbackCase,
                                       QWidget* parent)
    : Dialog(QStringLiteral("飞书桥接信息"), QString(), parent) {
    setObjectName(QStringLiteral("admin-feishu-bridge-dialog"));
    auto* text = new Label(bridgeText(caseId, feedbackCase), platform::ui::TextRole::bodyMedium);
    text->setObjectName(QStringLiteral("admin-feishu-bridge-text"));
    text->setWordWrap(true);
    text->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    setBody(text);
    addCloseAction(QStringLiteral("关闭"), ButtonVariant::primary);
}

// The bar holds no sending logic: a press is passed on as sendRequested, and the page reads the
// field, makes the call and clears the text on success.
CrashNoteInputBar::CrashNoteInputBar(QWidget* parent) : Themed(parent) {
    setObjectName(QStringLiteral("admin-crash-note-bar"));
    setAutoFillBackground(true);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(12, 10, 12, 10);
    row->setSpacing(12);
    field_ = new platform::ui::TextArea(1, 3);
    field_->setObjectName(QStringLiteral("admin-crash-note-field"));
    field_->setPlaceholderText(QStringLiteral("追加内部备注..."));
    row->addWidget(field_, 1);
    send_ = new Button(QStringLiteral("发送"), ButtonVariant::primary);
    send_->setObjectName(QStringLiteral("admin-crash-note-send"));
    // The spinner is a child of the button and in no layout, so it is drawn over the button and
    // setSending() has to place it.
    spinner_ = new platform::ui::ProgressSpinner(platform::ui::SpinnerSize::small, send_);
    spinner_->hide();
    connect(send_, &QAbstractButton::clicked, this, &CrashNoteInputBar::sendRequested);
    row->addWidget(send_, 0, Qt::AlignBottom);
}

void CrashNoteInputBar::setSending(bool sending) {
    // While sending, the current width becomes the minimum, so that emptying the label cannot
    // shrink the button: one 80 wide stays at least 80. A repeated call with true reads the held
    // width again, and false lifts the limit by setting it to 0.
    send_->setMinimumWidth(sending ? send_->width() : 0);
    send_->setText(sending ? QString() : QStringLiteral("发送"));
    send_->setEnabled(!sending);
    spinner_->setVisible(sending);
    // Centres the spinner by hand: in a button of 80 by 36, a spinner of 16 by 16 lands at (32,
    // 10).
    const QSize size = spinner_->sizeHint();
    spinner_->setGeometry(QRect(QPoint((send_->width() - size.width()) / 2, (send_->height() - size.height()) / 2), size));
}

// Builds the fixed frame of header, scroll area and hidden note bar, and makes the controller a
// child of the page, so both go together. The closing render() draws the controller's initial
// state; no server call is made here, that waits for the first show.
AdminCrashDetailPage::AdminCrashDetailPage(platform::state::Container& container, const QString& issueIdText,
                                           QWidget* parent)
    : Themed(parent), container_(container) {
    setObjectName(QStringLiteral("admin-crash-detail-page"));
    controller_ = new AdminCrashDetailController(container, issueIdText, this);
    auto* page = new QVBoxLayout(this);
    page->setContentsMargins(0, 0, 0, 0);
    page->setSpacing(0);
    auto* header = new platform::ui::PageHeader(QStringLiteral("崩溃问题详情"));
    header->setObjectName(QStringLiteral("admin-crash-detail-header"));
    header->addLeading(new app::shared_views::AppBackButton([this]() -> QCoro::Task<> {
        QPointer<AdminCrashDetailPage> self(this);
        auto* router = platform::router::PageHost::routerOf(this);
        // With a page below, going back returns to it. When the detail is the bottom page, as
        // after opening its route directly, there is nothing to pop, and the router goes to the
        // crash list instead.
        if (router && router->canPop()) {
            router->pop();
            co_return;
        }
        if (router) router->go(QStringLiteral("/admin/crash"));
    }));
    page->addWidget(header);
    auto* body = new QWidget;
    listColumn_ = new QVBoxLayout(body);
    listColumn_->setContentsMargins(16, 16, 16, 16);
    listColumn_->setSpacing(10);
    auto* area = new platform::ui::ScrollArea;
    area->setWidget(body);
    area->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    page->addWidget(new platform::ui::PullToRefresh(area, [this]() -> QCoro::Task<> { return controller_->load(); }), 1);
    noteBar_ = new CrashNoteInputBar;
    noteBar_->hide();
    connect(noteBar_, &CrashNoteInputBar::sendRequested, this, [this] { start(sendNote(), QStringLiteral("sendNote")); });
    page->addWidget(noteBar_);
    connect(controller_, &AdminCrashDetailController::stateChanged, this, [this] { render(); });
    render();
}

// A widget is shown again each time it comes back from being hidden; started_ keeps those later
// shows from loading again. It is set before the task starts, so a show during the load is ignored
// as well.
void AdminCrashDetailPage::showEvent(QShowEvent* event) {
    Themed::showEvent(event);
    if (started_) return;
    started_ = true;
    start(controller_->load(), QStringLiteral("load"));
}

// Runs a coroutine nobody waits for. The second argument names the task after the page, for
// instance "AdminCrashDetailPage.report".
void AdminCrashDetailPage::start(QCoro::Task<> task, const QString& what) {
    platform::async::startDetached(std::move(task), QStringLiteral("AdminCrashDetailPage.") + what);
}

// Runs on every state change and replaces the whole body, so no widget inside it may hold
// something that has to last. What must survive, such as a half-written note, belongs in the note
// bar, which is just updated.
void AdminCrashDetailPage::render() {
    const auto& state = controller_->state();
    // The old body goes by deleteLater because render() can run inside a click of one of its own
    // buttons: retry or an action changes the state, which signals straight back here. Deleting at
    // once would destroy the button while it is still emitting.
    if (listBody_) listBody_->deleteLater();
    QWidget* body = nullptr;
    // Loading is tested first because a reload keeps the former issue in the state until it ends;
    // tested later, the skeleton would not show during a refresh. An error comes before the
    // missing issue, since a failed load also leaves the issue empty.
    if (state.isLoading) {
        body = new app::shared_views::SkeletonRows(QStringLiteral("admin-crash-issue-detail-skeleton"),
                                                   QStringLiteral("admin-crash-issue-detail-skeleton-tile-"), 6, 12);
    } else if (state.error) {
        body = loadFailureView(QStringLiteral("admin-crash-detail-error"), *state.error,
                               [this] { start(controller_->load(), QStringLiteral("retry")); });
    } else if (!state.issue) {
        body = compactEmpty(QStringLiteral("admin-crash-detail-missing"), QStringLiteral("未找到崩溃问题"));
    } else {
        body = content();
    }
    listBody_ = body;
    listColumn_->insertWidget(0, body);
    // True on the first render alone, when the body is the single item. The stretch added then
    // stays as the last item, and later bodies go in at index 0, above it.
    if (listColumn_->count() == 1) listColumn_->addStretch(1);
    // The bar follows the issue, not the loading flag, so it stays visible during a reload and
    // goes away once a load has failed. It also shows as sending while a status change or report
    // runs.
    noteBar_->setVisible(static_cast<bool>(state.issue));
    noteBar_->setSending(state.isSendingNote || state.isBusy);
}

// Builds the view of a loaded issue; render() calls it after ruling out an empty one, as the issue
// is dereferenced unchecked. Nothing is updated in place: the result is a snapshot, replaced at
// the next state change.
QWidget* AdminCrashDetailPage::content() {
    const auto& state = controller_->state();
    const auto& issue = *state.issue;
    auto* box = new QWidget;
    box->setObjectName(QStringLiteral("admin-crash-detail-content"));
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);

    auto* card = new platform::ui::Card;
    card->setObjectName(QStringLiteral("admin-crash-issue-card"));
    card->setPadding(QMargins(16, 14, 16, 14));
    auto* inside = new QWidget;
    auto* cardColumn = new QVBoxLayout(inside);
    cardColumn->setContentsMargins(0, 0, 0, 0);
    cardColumn->setSpacing(8);
    auto* message = new Label(issue.sampleErrorMessage(), platform::ui::TextRole::titleMedium);
    message->setObjectName(QStringLiteral("admin-crash-issue-message"));
    message->setWeight(600);
    message->setWordWrap(true);
    message->setMaxLines(3);
    cardColumn->addWidget(message);
    cardColumn->addWidget(crashIssueBadges(issue, QStringLiteral("v"), false));
    cardColumn->addWidget(new Label(QStringLiteral("指纹: ") + shortFingerprint(issue.fingerprint()),
                                    platform::ui::TextRole::small, platform::ui::ColorRole::mutedForeground));
    cardColumn->addWidget(new Label(QStringLiteral("首次出现: ") + formatCrashTime(issue.firstSeenAt()) +
                                        QStringLiteral("  最近出现: ") + formatCrashTime(issue.lastSeenAt()),
                                    platform::ui::TextRole::small, platform::ui::ColorRole::mutedForeground));
    auto* actions = new QHBoxLayout;
    actions->setSpacing(8);
    // Buttons take their enabled state when built, which is enough because the controller signals
    // when isBusy is set and when it is cleared, and each signal rebuilds them. The lambda
    // captures locals by reference, so it must not outlive this method; the onClick handlers are
    // stored by the connection and capture the page instead.
    const auto addAction = [&](const QString& text, const QString& key, ButtonVariant variant, auto onClick) {
        auto* button = new Button(text, variant);
        button->setObjectName(key);
        button->setEnabled(!state.isBusy);
        connect(button, &QAbstractButton::clicked, this, onClick);
        actions->addWidget(button);
        return button;
    };
    // A linked issue offers its bridge in place of the report button, so the page does not offer
    // to report it a second time.
    if (!issue.linkedFeedbackCaseId()) {
        addAction(QStringLiteral("上报代码员"), QStringLiteral("admin-crash-detail-report"), ButtonVariant::primary,
                  [this] { start(report(), QStringLiteral("report")); });
    } else {
        auto* bridge = addAction(QStringLiteral("查看飞书桥接"), QStringLiteral("admin-crash-detail-bridge"),
                                 ButtonVariant::outline, [this] { start(showBridge(), QStringLiteral("bridge")); });
        bridge->setLeadingIcon(QStringLiteral("hub"));
    }
    // The status decides which moves are offered: a new or triaging issue can be ignored or
    // archived, an archived or ignored one can just be reopened, and a status outside these four
    // can be archived. Reopening sets newIssue, whatever the status was before it was closed.
    const auto status = issue.status();
    if (status == CrashIssueStatus::newIssue || status == CrashIssueStatus::triaging)
        addAction(QStringLiteral("忽略"), QStringLiteral("admin-crash-detail-ignore"), ButtonVariant::outline,
                  [this] { start(changeStatus(CrashIssueStatus::ignored), QStringLiteral("ignore")); });
    if (status != CrashIssueStatus::archived && status != CrashIssueStatus::ignored)
        addAction(QStringLiteral("归档"), QStringLiteral("admin-crash-detail-archive"), ButtonVariant::outline,
                  [this] { start(changeStatus(CrashIssueStatus::archived), QStringLiteral("archive")); });
    if (status == CrashIssueStatus::archived || status == CrashIssueStatus::ignored)
        addAction(QStringLiteral("重新打开"), QStringLiteral("admin-crash-detail-reopen"), ButtonVariant::outline,
                  [this] { start(changeStatus(CrashIssueStatus::newIssue), QStringLiteral("reopen")); });
    actions->addStretch(1);
    cardColumn->addLayout(actions);
    card->setContent(inside);
    column->addWidget(card);

    column->addWidget(sectionTitle(QStringLiteral("最近崩溃样本 (%1)").arg(state.logs.size()),
                                   QStringLiteral("admin-crash-samples-title")));
    if (state.logs.empty()) {
        column->addWidget(compactEmpty(QStringLiteral("admin-crash-samples-empty"), QStringLiteral("暂无崩溃样本")));
    } else {
        auto* samples = new platform::ui::Accordion;
        samples->setObjectName(QStringLiteral("admin-crash-samples"));
        for (const auto& log : state.logs)
            if (log) {
                // The section's heading is the first line of the error message: "A\nB" gives "A".
                // The index returned by addSection is needed to reach the new section and name it.
                const int index = samples->addSection(log->errorMessage().section(u'\n', 0, 0), sampleBody(*log));
                samples->section(index)->setObjectName(QStringLiteral("admin-crash-sample"));
            }
        column->addWidget(samples);
    }

    // Sorts a copy, so the order in the controller's issue stays as it came. An issue without a
    // note list leaves the copy empty and gets the empty view. The sort is stable: notes with the
    // same microsecond keep their given order.
    std::vector<models::Ptr<models::CrashIssueNote>> notes;
    if (issue.notes()) notes = *issue.notes();
    std::stable_sort(notes.begin(), notes.end(), [](const auto& a, const auto& b) {
        return a && b && a->createdAt().microsecondsSinceEpoch() < b->createdAt().microsecondsSinceEpoch();
    });
    column->addWidget(sectionTitle(QStringLiteral("内部备注 (%1)").arg(notes.size()), QStringLiteral("admin-crash-notes-title")));
    if (notes.empty()) column->addWidget(compactEmpty(QStringLiteral("admin-crash-notes-empty"), QStringLiteral("暂无备注")));
    for (const auto& note : notes)
        if (note) column->addWidget(new NoteBubble(*note));
    return box;
}

// Takes the shared flag for the whole call, including the reload that the controller does before
// it returns. A message means that something went wrong; success needs no toast, as the rebuilt
// card shows the new status.
QCoro::Task<> AdminCrashDetailPage::changeStatus(CrashIssueStatus status) {
    if (actionOpen_) co_return;
    QPointer<AdminCrashDetailPage> self(this);
    actionOpen_ = true;
    const auto message = co_await controller_->updateStatus(status);
    if (!self) co_return;
    actionOpen_ = false;
    if (message) toastOver(this, *message);
}

QCoro::Task<> AdminCrashDetailPage::report() {
    // isBusy is tested here because the controller answers a call made while busy with no message,
    // which the end of this method would take for success.
    if (actionOpen_ || controller_->state().isBusy) co_return;
    QPointer<AdminCrashDetailPage> self(this);
    actionOpen_ = true;
    // The flag is held from before the dialog opens until the report is done, so no second dialog
    // and no status change can start in between. A cancelled dialog gives no triage and has to
    // release the flag itself.
    const auto triage = co_await askCrashTriage(this);
    if (!self) co_return;
    if (!triage) {
        actionOpen_ = false;
        co_return;
    }
    const auto message = co_await controller_->reportToDeveloper(*triage);
    if (!self) co_return;
    actionOpen_ = false;
    toastOver(this, message.value_or(QStringLiteral("已成功上报代码员")));
}

// Looks up the linked case, fetches its detail, shows it and then reloads the issue. The two
// lookups go out one after the other, as the second needs the id from the first.
QCoro::Task<> AdminCrashDetailPage::showBridge() {
    if (actionOpen_) co_return;
    QPointer<AdminCrashDetailPage> self(this);
    actionOpen_ = true;
    // A failed lookup is told here, never left to the uncaught-error handler.
    try {
        // Asks the server for the link and does not use the id in the loaded issue, so a link that
        // is gone by now is told to the operator.
        const auto caseId = co_await controller_->linkedFeedbackCaseId();
        if (!self) co_return;
        if (!caseId) {
            actionOpen_ = false;
            toastOver(this, QStringLiteral("未关联反馈单"));
            co_return;
        }
        auto& client = *container_.read(app::state::clientProvider);
        const auto feedbackCase = co_await client.feedback().getCaseDetail(*caseId);
        if (!self) co_return;
        if (feedbackCase) {
            const auto id = *caseId;
            // The closure copies the id and the case pointer, so the dialog can be built whenever
            // the helper calls it. The wait lasts while the dialog is open, and the flag blocks
            // the other actions for that time.
            co_await app::dialogs::showAppDialog(
                [id, feedbackCase]() -> QWidget* { return new FeishuBridgeDialog(id, *feedbackCase); }, this);
            if (!self) co_return;
            // The reload is started, not awaited, so the flag below is released at once and the
            // reload's own failure goes through the controller's state, not through this catch.
            start(controller_->load(), QStringLiteral("reloadAfterBridge"));
        }
    } catch (...) {
        if (!self) co_return;
        // The controller reports the failures of its own calls in this way; this lookup and fetch
        // are caught by the page, so the page has to do it.
        noteConsoleFailure(container_, std::current_exception());
        toastOver(this, consoleErrorText(std::current_exception()));
    }
    if (self) actionOpen_ = false;
}

// Does not use the shared flag: the controller refuses a second note while one is being sent and
// returns a text for it, as it does for a blank note.
QCoro::Task<> AdminCrashDetailPage::sendNote() {
    QPointer<AdminCrashDetailPage> self(this);
    const auto message = co_await controller_->appendNote(noteBar_->field()->text());
    if (!self) co_return;
    if (message) {
        toastOver(this, *message);
    } else {
        // Cleared on success alone. After a failure the text stays in the field for another try.
        noteBar_->field()->setText(QString());
    }
}

}  // namespace admin
