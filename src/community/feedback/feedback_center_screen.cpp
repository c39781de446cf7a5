/*
 * Shows the user's feedback cases and lets them file, open and reload cases or start a general
 * report. The constructor lays out the fixed parts once, while update() builds the list area anew
 * from the watched provider and showList() swaps it in. Creating and reloading go through the
 * provider's notifier, so the list changes by way of the provider and is not edited here. The
 * screen can be closed while one of its coroutines waits, so each checks a QPointer before it
 * touches the screen again.
 */
#include "community/feedback/feedback_center_screen.h"

#include "account/pages/open_report_submit.h"
#include "app/router/route_extras.h"
#include "app/shared_views/skeletons.h"
#include "app/shared_views/small_shared_views.h"
#include "community/feedback/feedback_case_views.h"
#include "community/feedback/my_feedback_cases.h"
#include "platform/async/unawaited.h"
#include "platform/router/page_host.h"
#include "platform/router/router.h"
#include "platform/state/container.h"
#include "platform/state/provider_watcher.h"
#include "platform/ui/alert.h"
#include "platform/ui/button.h"
#include "platform/ui/icons.h"
#include "platform/ui/label.h"
#include "platform/ui/list_tile.h"
#include "platform/ui/page_scaffold.h"
#include "platform/ui/pull_to_refresh.h"
#include "platform/ui/scroll_area.h"
#include "platform/ui/tile_group.h"
#include "platform/ui/toaster.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QVBoxLayout>

namespace community::feedback {

namespace {

using app::shared_views::SkeletonLine;

// The stretch takes up the spare width, so the child stays at the left and is not pulled across
// the tile. The box owns the child but has no parent itself until the caller places it.
QWidget* leftAligned(QWidget* child) {
    auto* box = new QWidget;
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(child);
    row->addStretch(1);
    return box;
}

// Stands in for the list until the first value or error arrives. The tiles are disabled so that
// they do not react like real cases.
QWidget* skeletonTiles() {
    auto* group = new platform::ui::TileGroup;
    group->setObjectName(QStringLiteral("feedback-case-skeleton"));
    for (int i = 0; i < 6; ++i) {
        auto* tile = new platform::ui::ListTile;
        tile->setObjectName(QStringLiteral("feedback-case-skeleton-tile-%1").arg(i));
        tile->setTitleWidget(leftAligned(new SkeletonLine(140, 14)));
        tile->setSubtitleWidget(leftAligned(new SkeletonLine(200, 10)));
        tile->setTrailing(new SkeletonLine(16, 14));
        tile->setEnabled(false);
        group->addCustomTile(tile);
    }
    return group;
}

// Does nothing when no toaster is found for the widget. The widget must still exist, so after a
// co_await callers test their QPointer first.
void toast(QWidget* over, const QString& title, const QString& description) {
    if (auto* toaster = platform::ui::Toaster::of(over))
        toaster->show({.title = title, .description = description, .anchor = over});
}

}  // namespace

FeedbackCenterScreen::FeedbackCenterScreen(platform::state::Container& container, QWidget* parent)
    : Themed(parent), container_(container) {
    setObjectName(QStringLiteral("feedback-center-screen"));
    auto* page = new QVBoxLayout(this);
    page->setContentsMargins(0, 0, 0, 0);
    page->setSpacing(0);
    auto* header = new platform::ui::PageHeader(QStringLiteral("反馈中心"));
    header->addLeading(new app::shared_views::AppBackButton);
    page->addWidget(header);

    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(0);
    auto* banner = new platform::ui::Alert(
        QStringLiteral("问题反馈"), QStringLiteral("提交标题、描述与标签后，你可以持续追加内容，问题会进入客服与研发流转。"));
    column->addWidget(banner);
    column->addSpacing(12);
    auto* report = new platform::ui::Button(QStringLiteral("举报不良信息"), platform::ui::ButtonVariant::outline);
    report->setObjectName(QStringLiteral("feedback-general-report"));
    // With this as the context object Qt drops the connection when the screen is destroyed, so the
    // handler cannot run on a dead screen.
    connect(report, &QAbstractButton::clicked, this, [this] {
        platform::async::startDetached(account::pages::openReportSubmit(this, app::router::UgcReportTarget::general()),
                                       QStringLiteral("openReportSubmit"));
    });
    column->addWidget(report, 0, Qt::AlignLeft);
    column->addSpacing(16);
    // A layout of its own keeps the swapped content in its place, between the report button and
    // the closing stretch.
    listArea_ = new QVBoxLayout;
    listArea_->setContentsMargins(0, 0, 0, 0);
    column->addLayout(listArea_);
    column->addStretch(1);
    auto* area = new platform::ui::ScrollArea;
    area->setWidget(body);
    // The task of pullRefresh() is handed on, so the gesture can be tied to the end of the reload.
    // It finishes normally on failure too.
    pull_ = new platform::ui::PullToRefresh(area, [this]() -> QCoro::Task<> { return pullRefresh(); });
    page->addWidget(pull_, 1);
    watcher_ = new platform::state::ProviderWatcher(this, container, [this] { update(); });
    // Comes last: update() reads watcher_ and fills listArea_, so both must be set by now.
    watcher_->refresh();
}

// Takes a widget that is not null and makes it the only content of the list area. The old one may
// hold the very button whose click led here, so it is deleted later, not on the spot. It is hidden
// at once because until that deletion both would be visible.
void FeedbackCenterScreen::showList(QWidget* content) {
    if (list_) {
        list_->hide();
        list_->deleteLater();
    }
    list_ = content;
    listArea_->addWidget(list_);
}

void FeedbackCenterScreen::update() {
    const auto cases = watcher_->watch(myFeedbackCasesProvider);
    // An error takes over the area only while there is no value. If a reload fails and the
    // provider keeps the earlier list, the user goes on seeing that list.
    if (!cases.hasValue() && cases.hasError()) {
        auto* box = new QWidget;
        auto* column = new QVBoxLayout(box);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(8);
        column->addWidget(new platform::ui::Alert(QStringLiteral("加载失败"),
                                                  QStringLiteral("暂时无法加载反馈记录，请稍后重试。"),
                                                  platform::ui::AlertVariant::destructive));
        auto* retry = new platform::ui::Button(QStringLiteral("重试"), platform::ui::ButtonVariant::secondary);
        retry->setObjectName(QStringLiteral("feedback-cases-retry"));
        connect(retry, &QAbstractButton::clicked, this, [this] {
            platform::async::startDetached(container_.read(myFeedbackCasesProvider.notifier())->refresh(),
                                           QStringLiteral("MyFeedbackCasesNotifier.refresh"));
        });
        column->addWidget(retry, 0, Qt::AlignLeft);
        showList(box);
        return;
    }
    // Neither a value nor an error yet, so the first load is still under way.
    if (!cases.hasValue()) {
        showList(skeletonTiles());
        return;
    }
    const auto& list = cases.value();
    // Makes a new button at each call, since the empty notice and the list heading use different
    // variants. The button outlives this local lambda, so its click handler captures the screen
    // and nothing local.
    const auto newCaseButton = [this](platform::ui::ButtonVariant variant) {
        auto* button = new platform::ui::Button(QStringLiteral("新建反馈"), variant);
        button->setObjectName(QStringLiteral("feedback-new-case"));
        connect(button, &QAbstractButton::clicked, this,
                [this] { platform::async::startDetached(createNewCase(), QStringLiteral("createNewCase")); });
        return button;
    };
    if (list.empty()) {
        auto* box = new QWidget;
        box->setObjectName(QStringLiteral("feedback-cases-empty"));
        auto* column = new QVBoxLayout(box);
        column->setContentsMargins(0, 48, 0, 48);
        column->setSpacing(0);
        auto* title = new platform::ui::Label(QStringLiteral("还没有反馈记录"), platform::ui::TextRole::titleMedium);
        title->setAlignment(Qt::AlignCenter);
        column->addWidget(title);
        column->addSpacing(8);
        auto* hint = new platform::ui::Label(QStringLiteral("遇到问题或有建议时，可以在这里发起一次工单。"),
                                             platform::ui::TextRole::bodyMedium, platform::ui::ColorRole::mutedForeground);
        hint->setAlignment(Qt::AlignCenter);
        hint->setWordWrap(true);
        column->addWidget(hint);
        column->addSpacing(16);
        column->addWidget(newCaseButton(platform::ui::ButtonVariant::primary), 0, Qt::AlignHCenter);
        showList(box);
        return;
    }
    auto* box = new QWidget;
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    auto* row = new QHBoxLayout;
    auto* count = new platform::ui::Label(QStringLiteral("我的反馈 (%1)").arg(list.size()), platform::ui::TextRole::titleMedium);
    count->setObjectName(QStringLiteral("feedback-cases-count"));
    row->addWidget(count);
    row->addStretch(1);
    row->addWidget(newCaseButton(platform::ui::ButtonVariant::outline));
    column->addLayout(row);
    auto* group = new platform::ui::TileGroup;
    group->setObjectName(QStringLiteral("feedback-case-list"));
    for (std::size_t i = 0; i < list.size(); ++i) {
        const auto& feedbackCase = list[i];
        // A null entry gets no tile, but i still advances: with three entries and the second null,
        // the tiles are named with 0 and 2.
        if (!feedbackCase) continue;
        auto* tile = new platform::ui::ListTile(feedbackCase->title());
        tile->setObjectName(QStringLiteral("feedback-case-tile-%1").arg(i));
        tile->setSubtitleWidget(new FeedbackCaseSummary(*feedbackCase));
        tile->setTrailing(new platform::ui::IconView(platform::ui::icons::chevronRight, 20));
        tile->setClickable(true);
        // feedbackCase refers into a list that is local to this call, so the handler captures its
        // own copy of the pointer for use at a later click.
        connect(tile, &platform::ui::ListTile::clicked, this, [this, feedbackCase] {
            platform::async::startDetached(openCase(feedbackCase), QStringLiteral("openCase"));
        });
        group->addCustomTile(tile);
    }
    column->addWidget(group);
    showList(box);
}

QCoro::Task<> FeedbackCenterScreen::pullRefresh() {
    const QPointer<FeedbackCenterScreen> self(this);
    try {
        co_await container_.read(myFeedbackCasesProvider.notifier())->refresh();
    } catch (...) {
        // The error ends here as a toast. Were it passed on, the pull gesture would receive the
        // exception; with the screen gone there is nothing to show it on.
        if (self) toast(this, QStringLiteral("刷新失败"), QStringLiteral("暂时无法获取最新反馈，请稍后重试。"));
    }
}

QCoro::Task<> FeedbackCenterScreen::createNewCase() {
    const QPointer<FeedbackCenterScreen> self(this);
    // The dialog opens with draft_, which is empty unless the last creation failed.
    const auto draft = co_await showCreateFeedbackDialog(this, draft_);
    // Without a result draft_ is not assigned, so a draft kept from an earlier failure is still
    // there next time.
    if (!draft || !self) co_return;
    const QString title = draft->title.trimmed();
    const QString content = draft->content.trimmed();
    // Tested after trimming, so a title of spaces is refused here and no request is made.
    if (title.isEmpty() || content.isEmpty()) {
        toast(this, QStringLiteral("提交失败"), QStringLiteral("标题和内容不能为空"));
        co_return;
    }
    protocol::models::Ptr<protocol::models::FeedbackCase> created;
    try {
        created = co_await container_.read(myFeedbackCasesProvider.notifier())->createCase(title, content, draft->tags);
    } catch (...) {
        // The draft lives in the screen, so once that is gone there is nowhere to keep the text.
        if (!self) co_return;
        // Kept for the next "新建反馈", so nothing typed is lost.
        draft_ = *draft;
        toast(this, QStringLiteral("提交失败"), QStringLiteral("请稍后重试，或检查网络连接"));
        co_return;
    }
    if (!self) co_return;
    // Dropped only after success, and before openCase(), which does not return until the detail
    // page has closed.
    draft_ = {};
    toast(this, QStringLiteral("提交成功"), QStringLiteral("反馈已提交，可继续追加内容"));
    // The route is built from the id, so a case that came back without one is not opened; the
    // success toast has been shown by then.
    if (created && created->id()) co_await openCase(created);
}

// Ends quietly for a null case, a case without an id or a screen that has no router.
QCoro::Task<> FeedbackCenterScreen::openCase(protocol::models::Ptr<protocol::models::FeedbackCase> feedbackCase) {
    if (!feedbackCase || !feedbackCase->id()) co_return;
    auto* router = platform::router::PageHost::routerOf(this);
    if (!router) co_return;
    const QPointer<FeedbackCenterScreen> self(this);
    router->push(QStringLiteral("/feedback/") + feedbackCase->id()->toString());
    // The key must be read right after the push, while the new page is on top. Waiting for that
    // page to close puts the reload at the moment the user comes back, when messages or the status
    // may have changed.
    co_await account::pages::untilPageClosed(router, router->top().key);
    if (!self) co_return;
    // The user did not ask for this reload, so a failure is dropped without a toast, unlike in
    // pullRefresh().
    try {
        co_await container_.read(myFeedbackCasesProvider.notifier())->refresh();
    } catch (...) {
    }
}

}  // namespace community::feedback
