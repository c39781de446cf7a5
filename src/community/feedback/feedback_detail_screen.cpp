/*
 * Shows one feedback case with its brief and conversation, and lets the submitter add text, end
 * the case or reload it. The constructor makes the lasting widgets, update() chooses between the
 * loading, error and case views from the provider's value, and showCase() and showBrief() fill the
 * parts. Actions go through the notifier for key_, whose reload afterwards brings the new state
 * back through the watcher. The coroutines turn failures into toasts and check a QPointer after a
 * wait, as the page may have been closed.
 */
#include "community/feedback/feedback_detail_screen.h"

#include "app/shared_views/help_topic_body.h"
#include "app/shared_views/small_shared_views.h"
#include "community/feedback/busy_button.h"
#include "community/feedback/feedback_case_views.h"
#include "community/feedback/feedback_message_list.h"
#include "community/feedback/feedback_text.h"
#include "platform/async/unawaited.h"
#include "platform/state/container.h"
#include "platform/state/provider_watcher.h"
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

#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QPointer>
#include <QVBoxLayout>

namespace community::feedback {

namespace {

void toast(QWidget* over, const QString& title, const QString& description) {
    if (auto* toaster = platform::ui::Toaster::of(over))
        toaster->show({.title = title, .description = description, .anchor = over});
}

// "label：value", nothing for a blank value.
QWidget* briefRow(const QString& label, const std::optional<QString>& value) {
    // A missing value is treated like a blank one; the caller has to test for nullptr before
    // adding the row.
    const QString text = value.value_or(QString()).trimmed();
    if (text.isEmpty()) return nullptr;
    auto* row = new platform::ui::Label(label + QStringLiteral("：") + text, platform::ui::TextRole::bodyMedium);
    row->setObjectName(QStringLiteral("feedback-brief-row"));
    row->setWordWrap(true);
    return row;
}

}  // namespace

// The id is normalised but not validated here. A text that is no id makes the provider's build()
// throw, and update() then shows the error banner.
FeedbackDetailScreen::FeedbackDetailScreen(platform::state::Container& container, const QString& caseId,
                                           QWidget* parent)
    : Themed(parent), container_(container), key_(feedbackCaseKey(caseId)) {
    setObjectName(QStringLiteral("feedback-detail-screen"));
    auto* page = new QVBoxLayout(this);
    page->setContentsMargins(0, 0, 0, 0);
    page->setSpacing(0);
    auto* header = new platform::ui::PageHeader(QStringLiteral("反馈详情"));
    header->addLeading(new app::shared_views::AppBackButton);
    page->addWidget(header);

    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(0);
    // Separate from caseArea_, so the spinner or the error banner can show while the case itself
    // is hidden.
    statusArea_ = new QVBoxLayout;
    column->addLayout(statusArea_);
    caseArea_ = new QWidget;
    auto* caseColumn = new QVBoxLayout(caseArea_);
    caseColumn->setContentsMargins(0, 0, 0, 0);
    caseColumn->setSpacing(0);
    caseCard_ = new platform::ui::Card;
    caseCard_->setObjectName(QStringLiteral("feedback-case-card"));
    caseCard_->setPadding(QMargins(16, 16, 16, 16));
    caseColumn->addWidget(caseCard_);
    caseColumn->addSpacing(16);
    briefCard_ = new platform::ui::Card;
    briefCard_->setObjectName(QStringLiteral("feedback-brief-card"));
    briefCard_->setPadding(QMargins(0, 0, 0, 0));
    // The card and the gap under it show only with a brief.
    briefHolder_ = new QWidget;
    auto* briefColumn = new QVBoxLayout(briefHolder_);
    briefColumn->setContentsMargins(0, 0, 0, 16);
    briefColumn->addWidget(briefCard_);
    briefHolder_->hide();
    caseColumn->addWidget(briefHolder_);
    conversationTitle_ = new platform::ui::Label(QString(), platform::ui::TextRole::bodyLarge);
    conversationTitle_->setObjectName(QStringLiteral("feedback-conversation-title"));
    conversationTitle_->setWeight(700);
    caseColumn->addWidget(conversationTitle_);
    caseColumn->addSpacing(8);
    messages_ = new FeedbackMessageList;
    caseColumn->addWidget(messages_);
    noMessages_ = new platform::ui::Label(QStringLiteral("暂无会话记录"), platform::ui::TextRole::bodyMedium,
                                          platform::ui::ColorRole::mutedForeground);
    noMessages_->setObjectName(QStringLiteral("feedback-no-messages"));
    noMessages_->setAlignment(Qt::AlignCenter);
    noMessages_->setContentsMargins(0, 24, 0, 24);
    caseColumn->addWidget(noMessages_);
    caseColumn->addSpacing(16);
    // Hidden until update() has a case, as the card and the title are still empty.
    caseArea_->hide();
    column->addWidget(caseArea_);
    column->addStretch(1);
    auto* area = new platform::ui::ScrollArea;
    area->setWidget(body);
    pull_ = new platform::ui::PullToRefresh(area, [this]() -> QCoro::Task<> { return pullRefresh(); });
    page->addWidget(pull_, 1);

    // Added to the page and not to the scrolled body, so it stays at the foot while the
    // conversation scrolls.
    composer_ = new QWidget;
    composer_->setObjectName(QStringLiteral("feedback-composer"));
    auto* shadow = new QGraphicsDropShadowEffect(composer_);
    shadow->setBlurRadius(12);
    // The negative y throws the shadow upwards, onto the content above the bar.
    shadow->setOffset(0, -2);
    shadow->setColor(QColor(0, 0, 0, 30));
    composer_->setGraphicsEffect(shadow);
    // The shadow follows what the widget paints. Without a filled background it would outline the
    // field and the button instead of the bar.
    composer_->setAutoFillBackground(true);
    auto* bar = new QHBoxLayout(composer_);
    bar->setContentsMargins(12, 10, 12, 10);
    bar->setSpacing(12);
    composerField_ = new platform::ui::TextArea(1, 3);
    composerField_->setObjectName(QStringLiteral("feedback-composer-field"));
    composerField_->setPlaceholderText(QStringLiteral("补充说明或回复客服..."));
    bar->addWidget(composerField_, 1);
    send_ = new BusyButton(QStringLiteral("发送"));
    send_->setObjectName(QStringLiteral("feedback-send"));
    connect(send_, &QAbstractButton::clicked, this,
            [this] { platform::async::startDetached(send(), QStringLiteral("FeedbackDetailScreen.send")); });
    bar->addWidget(send_, 0, Qt::AlignBottom);
    composer_->hide();
    page->addWidget(composer_);

    watcher_ = new platform::state::ProviderWatcher(this, container, [this] { update(); });
    // Must stay last: update() uses the widgets made above as well as watcher_.
    watcher_->refresh();
}

FeedbackDetailScreen::~FeedbackDetailScreen() = default;

// Looked up at each use and not stored, so the screen does not hold on to an old notifier. In
// "co_await detail()->refresh()" the returned pointer is a temporary that lives to the end of the
// full expression, so it also keeps the notifier alive during the wait.
std::shared_ptr<FeedbackCaseDetail> FeedbackDetailScreen::detail() const {
    return container_.read(feedbackCaseDetailProvider(key_).notifier());
}

// Null clears the area. The old widget is hidden at once because deleteLater() acts only back in
// the event loop, and status_ is overwritten even with null so that the next call does not touch a
// deleted widget.
void FeedbackDetailScreen::showStatus(QWidget* status) {
    if (status_) {
        status_->hide();
        status_->deleteLater();
    }
    status_ = status;
    if (status_) statusArea_->addWidget(status_);
}

void FeedbackDetailScreen::update() {
    const auto value = watcher_->watch(feedbackCaseDetailProvider(key_));
    // The case is looked for before the error, so an error that arrives beside a kept case does
    // not take the case off the screen.
    if (value.hasValue() && value.value().feedbackCase) {
        showStatus(nullptr);
        showCase(value.value());
        return;
    }
    // Hidden, not destroyed: text already typed in the composer is still there when the case shows
    // again.
    caseArea_->hide();
    composer_->hide();
    if (value.hasError()) {
        auto* banner = new platform::ui::Alert(QStringLiteral("加载失败"), QStringLiteral("暂时无法加载反馈详情，请稍后重试。"),
                                               platform::ui::AlertVariant::destructive);
        banner->setObjectName(QStringLiteral("feedback-detail-error"));
        showStatus(banner);
        return;
    }
    auto* box = new QWidget;
    box->setObjectName(QStringLiteral("feedback-detail-loading"));
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 48, 0, 48);
    column->addWidget(new platform::ui::ProgressSpinner, 0, Qt::AlignHCenter);
    showStatus(box);
}

// The state must hold a case; update() tests that before calling. The card's content is built anew
// each time, but the composer field is left alone, so a periodic reload does not wipe a
// half-written reply.
void FeedbackDetailScreen::showCase(const FeedbackCaseDetailState& state) {
    const auto& feedbackCase = *state.feedbackCase;
    const bool archived = feedbackCase.status() == models::FeedbackCaseStatus::archived;
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    auto* title = new platform::ui::Label(feedbackCase.title(), platform::ui::TextRole::titleMedium);
    title->setObjectName(QStringLiteral("feedback-case-title"));
    title->setWeight(700);
    title->setWordWrap(true);
    column->addWidget(title);
    auto* badges = new app::shared_views::WrapRow(8);
    badges->addWidget(new FeedbackStatusBadge(feedbackCase.status()));
    if (!feedbackTagsLabel(feedbackCase.tagsCsv()).isEmpty()) badges->addWidget(new FeedbackTagsBadge(feedbackCase.tagsCsv()));
    column->addWidget(badges);
    // Reset first, because the old button belongs to the content that setContent() replaces below.
    // For an archived case it stays null.
    closeButton_ = nullptr;
    if (!archived) {
        column->addSpacing(4);
        closeButton_ = new platform::ui::Button(QStringLiteral("我这边已解决，结束补充"), platform::ui::ButtonVariant::secondary);
        closeButton_->setObjectName(QStringLiteral("feedback-close-case"));
        connect(closeButton_, &QAbstractButton::clicked, this,
                [this] { platform::async::startDetached(closeCase(), QStringLiteral("FeedbackDetailScreen.closeCase")); });
        column->addWidget(closeButton_, 0, Qt::AlignLeft);
    }
    caseCard_->setContent(content);
    showBrief(state.brief);
    // The count, the list and the empty notice all go by this one result, so they agree: with no
    // messages the title ends in (0) and the notice replaces the list.
    const auto sorted = sortedMessages(feedbackCase.messages());
    conversationTitle_->setText(QStringLiteral("会话记录 (%1)").arg(sorted.size()));
    messages_->setMessages(sorted);
    messages_->setVisible(!sorted.empty());
    noMessages_->setVisible(sorted.empty());
    caseArea_->show();
    // An archived case takes no further text, just as it gets no close button above.
    composer_->setVisible(!archived);
}

void FeedbackDetailScreen::showBrief(const models::Ptr<models::AiRootCauseBrief>& brief) {
    if (!brief) {
        briefHolder_->hide();
        // Forgotten, so a brief that returns later is built again even if its text is the same as
        // before.
        shownBrief_ = nullptr;
        return;
    }
    // Compared by content, since a reload can bring an equal brief in a new object. Pointer
    // comparison would then rebuild the section at each periodic reload.
    const bool same = shownBrief_ && shownBrief_->toJsonText() == brief->toJsonText();
    shownBrief_ = brief;
    briefHolder_->show();
    // The section is tested too: with none to keep, even an unchanged brief has to be built.
    if (same && briefSection_) return;
    // A new brief keeps the section open or closed as the user left it.
    const bool open = briefSection_ && briefSection_->isOpen();
    auto* body = new QWidget;
    auto* rows = new QVBoxLayout(body);
    rows->setContentsMargins(16, 0, 16, 12);
    rows->setSpacing(8);
    // The array order is the order on screen. Blank fields drop out in briefRow(), so a brief with
    // only the first and third filled shows two rows and no gap. The labels are plain char
    // literals, hence fromUtf8() below.
    const std::pair<const char*, std::optional<QString>> fields[] = {
        {"问题定义", brief->problemStatement()}, {"复现步骤", brief->reproSteps()}, {"期望结果", brief->expectedResult()},
        {"实际结果", brief->actualResult()},     {"环境信息", brief->envInfo()},    {"影响范围", brief->impactScope()},
        {"疑似模块", brief->suspectedModules()}};
    for (const auto& [label, text] : fields)
        if (auto* row = briefRow(QString::fromUtf8(label), text)) rows->addWidget(row);
    auto* section = new platform::ui::AccordionSection(QStringLiteral("AI 提炼摘要"), body);
    section->setObjectName(QStringLiteral("feedback-brief-section"));
    section->setSubtitle(completenessText(brief->completenessScore()));
    // Restored before the handler is connected, so setting the state here cannot set off the
    // handler and flip it back.
    section->setOpen(open);
    // The section is its own context object, so the connection ends with it and the captured
    // pointer is not used after its deletion.
    connect(section, &platform::ui::AccordionSection::toggled, section, [section] { section->setOpen(!section->isOpen()); });
    briefSection_ = section;
    auto* holder = new QWidget;
    auto* column = new QVBoxLayout(holder);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(section);
    briefCard_->setContent(holder);
}

// Changes the flag and the button's look together; send() relies on the flag, the user on the
// button.
void FeedbackDetailScreen::setSending(bool sending) {
    sending_ = sending;
    send_->setBusy(sending);
}

QCoro::Task<> FeedbackDetailScreen::send() {
    const QString text = composerField_->text().trimmed();
    // The flag is tested here and not left to the button alone, so a second call during a pending
    // one returns and does not append the message twice.
    if (text.isEmpty() || sending_) co_return;
    const QPointer<FeedbackDetailScreen> self(this);
    setSending(true);
    bool sent = false;
    try {
        // Also waits for the reloads that follow the message, so the button stays busy until they
        // end. Their failures are logged by the notifier and not thrown, so they do not turn a
        // sent message into a reported failure.
        co_await detail()->appendMessage(text);
        sent = true;
    } catch (...) {
    }
    if (!self) co_return;
    // The field is emptied only on success; after a failure the text stays for another try.
    if (sent)
        composerField_->setText(QString());
    else
        toast(this, QStringLiteral("追加失败"), QStringLiteral("暂时无法发送，请稍后重试。"));
    setSending(false);
}

QCoro::Task<> FeedbackDetailScreen::closeCase() {
    const QPointer<FeedbackDetailScreen> self(this);
    bool closed = false;
    try {
        // As with sending, a failed reload after the close does not throw, so the case still
        // counts as closed here.
        co_await detail()->closeCase();
        closed = true;
    } catch (...) {
    }
    if (!self) co_return;
    if (closed)
        toast(this, QStringLiteral("已终止会话"), QStringLiteral("我们会整理已有信息并继续跟进。"));
    else
        toast(this, QStringLiteral("操作失败"), QStringLiteral("暂时无法终止会话，请稍后重试。"));
}

QCoro::Task<> FeedbackDetailScreen::pullRefresh() {
    const QPointer<FeedbackDetailScreen> self(this);
    try {
        // Throws when a case is already loaded. Without one the error becomes the provider's state
        // and update() shows the banner, so the user does not get a toast for the same failure as
        // well.
        co_await detail()->refresh();
    } catch (...) {
        // The exception can arrive after the page has closed, and then there is no widget to
        // anchor the toast to.
        if (self) toast(this, QStringLiteral("刷新失败"), QStringLiteral("暂时无法获取最新进展，请稍后重试。"));
    }
}

}  // namespace community::feedback
