/*
 * Mirrors one notifier's state into a header, an error banner and a column of topic cards, and
 * turns their signals into notifier calls run as detached coroutines. Control runs in a loop: a
 * press reaches the notifier, its changed state comes back through the watcher to update(), and
 * update() compares it with shown_, the last state drawn, to decide what to redraw. Editing,
 * restoring and deleting wait for a dialog first, so those coroutines must check that the page
 * still exists before touching it again.
 */
#include "admin/help_topics/admin_help_topic_video_page.h"

#include "admin/help_topics/help_topic_admin_views.h"
#include "admin/help_topics/help_topic_editor_dialog.h"
#include "app/dialogs/show_app_dialog.h"
#include "app/shared_views/skeletons.h"
#include "platform/async/unawaited.h"
#include "platform/state/container.h"
#include "platform/state/provider_watcher.h"
#include "platform/ui/dialog.h"
#include "platform/ui/label.h"
#include "platform/ui/scroll_area.h"
#include "platform/ui/toaster.h"

#include <QPointer>
#include <QVBoxLayout>

namespace admin {

AdminHelpTopicVideoPage::AdminHelpTopicVideoPage(platform::state::Container& container, QWidget* parent)
    : Themed(parent), container_(container) {
    setObjectName(QStringLiteral("admin-help-topic-video-page"));
    auto* column = new QVBoxLayout(this);
    // The bottom margin is 0 so that cards scroll up to the page's edge; the list's own layout
    // adds 16 below the last one.
    column->setContentsMargins(16, 16, 16, 0);
    column->setSpacing(12);
    header_ = new HelpTopicAdminHeader;
    column->addWidget(header_);
    banner_ = new HelpTopicLoadErrorBanner;
    banner_->hide();
    column->addWidget(banner_);
    auto* area = new platform::ui::ScrollArea;
    area->setObjectName(QStringLiteral("admin-help-topic-list"));
    listHost_ = new QWidget;
    listLayout_ = new QVBoxLayout(listHost_);
    listLayout_->setContentsMargins(0, 0, 0, 16);
    listLayout_->setSpacing(12);
    area->setWidget(listHost_);
    column->addWidget(area, 1);

    // A signal handler can't await, so each task is started detached, with a name that tells which
    // action it belongs to.
    const auto later = [](QCoro::Task<> task, const char* what) {
        platform::async::startDetached(std::move(task), QString::fromLatin1(what));
    };
    connect(header_, &HelpTopicAdminHeader::includeDeletedChanged, this, [this, later](bool on) {
        later(notifier()->setIncludeDeleted(on), "AdminHelpTopicVideoPage.setIncludeDeleted");
    });
    connect(header_, &HelpTopicAdminHeader::refreshRequested, this,
            [this, later] { later(notifier()->reloadHelpTopics(), "AdminHelpTopicVideoPage.reload"); });
    connect(banner_, &HelpTopicLoadErrorBanner::retryRequested, this,
            [this, later] { later(notifier()->reloadHelpTopics(), "AdminHelpTopicVideoPage.retry"); });
    // A null topic asks for a new one; a card's edit press passes its record instead.
    connect(header_, &HelpTopicAdminHeader::addRequested, this,
            [this, later] { later(openEditor(nullptr), "AdminHelpTopicVideoPage.openEditor"); });
}

void AdminHelpTopicVideoPage::showEvent(QShowEvent* event) {
    Themed::showEvent(event);
    // The shell shows a console page to an operator only; the first load
    // (the notifier's first build) waits for that.
    if (watcher_) return;
    // Made once: later shows find it set and return above. update() reads through watcher_, so the
    // member has to be assigned before refresh().
    watcher_ = new platform::state::ProviderWatcher(this, container_, [this] { update(); });
    watcher_->refresh();
}

// Read at each use and not in the constructor, so building the page doesn't touch the provider
// before the first show.
std::shared_ptr<AdminHelpTopicVideoNotifier> AdminHelpTopicVideoPage::notifier() const {
    return container_.read(adminHelpTopicVideoProvider.notifier());
}

// Hides QWidget::update(), so a plain update() in this class syncs the state and doesn't request a
// repaint.
void AdminHelpTopicVideoPage::update() {
    const AdminHelpTopicVideoState state = watcher_->watch(adminHelpTopicVideoProvider);
    const bool busy = state.loading || state.saving;
    header_->setState(state.includeDeleted, busy);
    banner_->setVisible(state.error.has_value());
    banner_->setText(state.error.value_or(QString()));
    // A message stays in the state while other fields change, so it is toasted only when it
    // differs from the one in the last drawn state.
    if (state.message && (!shown_ || shown_->message != state.message)) {
        if (auto* toaster = platform::ui::Toaster::of(this))
            toaster->show({.title = *state.message, .anchor = toaster->child()});
    }
    // Cards take their busy flag when built, so a change of loading or saving needs new cards even
    // if the topics are the same. A change of only the message, the error or the deleted filter
    // keeps them.
    const bool listChanged = !shown_ || shown_->topics != state.topics || shown_->loading != state.loading ||
                             shown_->saving != state.saving;
    if (listChanged) rebuildList(state);
    // Must come last, since the comparisons above need the previous state.
    shown_ = state;
}

void AdminHelpTopicVideoPage::rebuildList(const AdminHelpTopicVideoState& state) {
    // takeAt() gives up the layout item but leaves its widget a child of listHost_, so both are
    // disposed of here. The widget is hidden at once and deleted later, because a rebuild can
    // start inside a signal of the very card being removed. A stretch has no widget.
    while (auto* item = listLayout_->takeAt(0)) {
        if (auto* widget = item->widget()) {
            widget->hide();
            widget->deleteLater();
        }
        delete item;
    }
    const bool busy = state.loading || state.saving || confirming_;
    // The skeleton is for an empty list only: a reload with 5 topics keeps showing 5 cards, with
    // their controls disabled.
    if (state.loading && state.topics.empty()) {
        listLayout_->addWidget(new app::shared_views::SkeletonRows(QStringLiteral("admin-help-topic-list-skeleton"),
                                                                   QStringLiteral("admin-help-topic-list-skeleton"), 6, 12));
        listLayout_->addStretch(1);
        return;
    }
    if (state.topics.empty()) {
        auto* empty = new platform::ui::Label(QStringLiteral("暂无帮助链接配置"), platform::ui::TextRole::bodyMedium,
                                              platform::ui::ColorRole::mutedForeground);
        empty->setObjectName(QStringLiteral("admin-help-topic-empty"));
        empty->setAlignment(Qt::AlignCenter);
        listLayout_->addWidget(empty, 1);
        return;
    }
    for (const auto& topic : state.topics) {
        auto* card = new HelpTopicAdminCard(topic, busy);
        // Each handler holds its own copy of the topic pointer, so it acts on the record the card
        // was built from.
        connect(card, &HelpTopicAdminCard::enabledChanged, this, [this, topic](bool on) {
            platform::async::startDetached(notifier()->setTopicEnabled(topic, on),
                                           QStringLiteral("AdminHelpTopicVideoPage.setTopicEnabled"));
        });
        connect(card, &HelpTopicAdminCard::editRequested, this, [this, topic] {
            platform::async::startDetached(openEditor(topic), QStringLiteral("AdminHelpTopicVideoPage.openEditor"));
        });
        connect(card, &HelpTopicAdminCard::restoreRequested, this, [this, topic] {
            platform::async::startDetached(confirmRestore(topic), QStringLiteral("AdminHelpTopicVideoPage.restore"));
        });
        connect(card, &HelpTopicAdminCard::deleteRequested, this, [this, topic] {
            platform::async::startDetached(confirmDelete(topic), QStringLiteral("AdminHelpTopicVideoPage.delete"));
        });
        listLayout_->addWidget(card);
    }
    listLayout_->addStretch(1);
}

// The topic is taken by value because the card and its handler may be gone by the time the dialog
// closes. The notifier is fetched before the wait, so saving needs nothing from the page
// afterwards.
QCoro::Task<> AdminHelpTopicVideoPage::openEditor(HelpTopicPtr topic) {
    const auto held = notifier();
    const QPointer<AdminHelpTopicVideoPage> self(this);
    auto request = co_await openHelpTopicEditor(this, topic, held->keptRequestFor(topic));
    // No request means there is nothing to save; a null self means the page was destroyed during
    // the wait.
    if (!self || !request) co_return;
    co_await held->saveTopic(topic, request);
}

QCoro::Task<bool> AdminHelpTopicVideoPage::confirm(QString title, QString body, QString confirmLabel) {
    const QVariant answer = co_await app::dialogs::showAppDialog(
        [title, body, confirmLabel] {
            auto* dialog = new platform::ui::Dialog(title, body);
            dialog->setObjectName(QStringLiteral("admin-help-topic-confirm"));
            dialog->addCloseAction(QStringLiteral("取消"), platform::ui::ButtonVariant::outline, false);
            dialog->addCloseAction(confirmLabel, platform::ui::ButtonVariant::primary, true);
            return dialog;
        },
        this);
    // A dialog that ends without a value counts as a refusal. Nothing of the page is used after
    // the wait, so the callers do the check for its existence.
    co_return answer.isValid() && answer.toBool();
}

QCoro::Task<> AdminHelpTopicVideoPage::confirmRestore(HelpTopicPtr topic) {
    // One flag serves restore and delete, so while either is open a press on any card does
    // nothing. It is set before the first wait, which leaves no gap for a second press.
    if (confirming_) co_return;
    confirming_ = true;
    const auto held = notifier();
    const QPointer<AdminHelpTopicVideoPage> self(this);
    const bool yes = co_await confirm(QStringLiteral("确认恢复帮助主题"),
                                      QStringLiteral("将恢复「") + topic->title() + QStringLiteral("」（") +
                                          topic->topicKey() +
                                          QStringLiteral("）及其已删除的渠道链接，用户端可再次读取该 key。是否继续？"),
                                      QStringLiteral("恢复"));
    if (yes && self) co_await held->restoreTopic(topic);
    // Checked again because the page may have gone during the restore too. A refusal also ends
    // here and frees the flag.
    if (self) confirming_ = false;
}

QCoro::Task<> AdminHelpTopicVideoPage::confirmDelete(HelpTopicPtr topic) {
    if (confirming_) co_return;
    confirming_ = true;
    const auto held = notifier();
    const QPointer<AdminHelpTopicVideoPage> self(this);
    const bool yes = co_await confirm(
        QStringLiteral("确认删除帮助主题"),
        QStringLiteral("将删除「") + topic->title() + QStringLiteral("」及其所有渠道链接，用户端不再展示。是否继续？"),
        QStringLiteral("删除"));
    // Runs on the held notifier; the page is needed only for the flag below.
    if (yes && self) co_await held->deleteTopic(topic);
    if (self) confirming_ = false;
}

}  // namespace admin
