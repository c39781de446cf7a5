/*
 * Shows the pending access requests held by requestProvider and sends the author's verdicts to the
 * server. The watcher's callback, update(), builds a new body from the provider's state and from
 * reviewingIds_. A button starts reviewRequest() as a detached coroutine, which marks the id,
 * waits for the server, reports the outcome, unmarks the id and reloads the list. reviewingIds_
 * links the two, so it is changed before the watcher is refreshed. The coroutine can outlive the
 * page, so after a wait it touches members only behind a QPointer check.
 */
#include "commerce/access/views/access_request_management_page.h"

#include "app/dialogs/report_error.h"
#include "app/shared_views/skeletons.h"
#include "app/shared_views/small_shared_views.h"
#include "app/state/client_provider.h"
#include "commerce/access/access_request_rows.h"
#include "commerce/analytics/analytics_providers.h"
#include "commerce/balance/author_balance.h"
#include "commerce/balance/views/recharge_entry.h"
#include "community/social/request_notifier.h"
#include "platform/async/unawaited.h"
#include "platform/state/provider_watcher.h"
#include "platform/ui/button.h"
#include "platform/ui/divider.h"
#include "platform/ui/label.h"
#include "platform/ui/list_tile.h"
#include "platform/ui/page_scaffold.h"
#include "platform/ui/progress_spinner.h"
#include "platform/ui/scroll_area.h"
#include "platform/ui/toaster.h"
#include "protocol/models/access_grants.h"

#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>

namespace commerce::access::views {

using protocol::models::GrantAccessErrorCode;

namespace {

void toast(QWidget* page, const QString& text) {
    // Without a toaster for this page the message is dropped.
    if (auto* toaster = platform::ui::Toaster::of(page)) toaster->show({.title = text, .anchor = page});
}

// Takes the container and not the page, so a reload that has started does not depend on the page
// still being there.
QCoro::Task<> reloadRequests(platform::state::Container& container) {
    co_await container.read(community::social::requestProvider.notifier())->refreshAccessRequests();
}

}  // namespace

AccessRequestManagementPage::AccessRequestManagementPage(platform::state::Container& container, QWidget* parent)
    : Themed(parent), container_(container) {
    column_ = new QVBoxLayout(this);
    column_->setContentsMargins(0, 0, 0, 0);
    column_->setSpacing(0);
    auto* header = new platform::ui::PageHeader(QStringLiteral("访问申请"));
    header->addLeading(new app::shared_views::AppBackButton);
    column_->addWidget(header);
    // update() takes body_ out of column_ and puts its successor in, so both exist before the
    // watcher that calls it is made.
    body_ = new QWidget;
    column_->addWidget(body_, 1);
    watcher_ = new platform::state::ProviderWatcher(this, container, [this] { update(); });
    watcher_->refresh();
    // The list as the server has it now, once the page is up.
    QTimer::singleShot(0, this, [this] { platform::async::startDetached(reloadRequests(container_)); });
}

void AccessRequestManagementPage::update() {
    const auto state = watcher_->watch(community::social::requestProvider);
    QWidget* next = nullptr;
    // A held value is tested before the error, so a list already loaded stays on screen during a
    // reload instead of giving way to the skeleton.
    if (const auto* loaded = state.valueOrNull(); loaded && !(state.isLoading() && !state.hasValue())) {
        std::vector<models::Ptr<models::SpectrumAccessRequest>> pending;
        // Null entries and requests already decided are left out here. The empty text therefore
        // depends on what is pending, not on the length of the provider's list.
        for (const auto& request : loaded->accessRequests)
            if (request && isPendingAccessRequest(*request)) pending.push_back(request);
        if (pending.empty()) {
            auto* none = new platform::ui::Label(QStringLiteral("暂无访问申请"), platform::ui::TextRole::bodyMedium,
                                                 platform::ui::ColorRole::mutedForeground);
            none->setAlignment(Qt::AlignCenter);
            next = none;
        } else {
            auto* scroll = new platform::ui::ScrollArea;
            auto* list = new QWidget;
            auto* rows = new QVBoxLayout(list);
            rows->setContentsMargins(12, 12, 12, 12);
            rows->setSpacing(0);
            QPointer<AccessRequestManagementPage> self(this);
            for (std::size_t i = 0; i < pending.size(); ++i) {
                // The click handlers capture their own copy of this pointer. A reference into
                // `pending` would dangle, because the vector is gone when update() returns.
                const auto request = pending[i];
                // The divider belongs to the gap before a row, so three requests get two dividers
                // and none stands above the first or below the last.
                if (i > 0) {
                    auto* gap = new QWidget;
                    auto* line = new QVBoxLayout(gap);
                    line->setContentsMargins(0, 11, 0, 12);
                    line->addWidget(new platform::ui::Divider);
                    rows->addWidget(gap);
                }
                // Names and messages are other users' words: plain text only.
                auto* tile = new platform::ui::ListTile(accessRequestTitle(*request), accessRequestSubtitle(*request));
                tile->subtitleLabel()->setTextFormat(Qt::PlainText);
                tile->titleLabel()->setTextFormat(Qt::PlainText);
                // The mark lives in the page and not in the tile, so a rebuild in the middle of a
                // review still shows the spinner. With the buttons gone, the row offers no second
                // click.
                if (request->id() && reviewingIds_.contains(*request->id())) {
                    auto* busy = new platform::ui::ProgressSpinner(platform::ui::SpinnerSize::small);
                    busy->setFixedSize(18, 18);
                    tile->setTrailing(busy);
                } else {
                    auto* buttons = new QWidget;
                    auto* pair = new QHBoxLayout(buttons);
                    pair->setContentsMargins(0, 0, 0, 0);
                    pair->setSpacing(8);
                    auto* reject = new platform::ui::Button(QStringLiteral("拒绝"), platform::ui::ButtonVariant::outline);
                    auto* approve = new platform::ui::Button(QStringLiteral("批准"), platform::ui::ButtonVariant::primary);
                    connect(reject, &platform::ui::Button::clicked, this, [self, request] {
                        if (self) platform::async::startDetached(self->reviewRequest(*request, false));
                    });
                    connect(approve, &platform::ui::Button::clicked, this, [self, request] {
                        if (self) platform::async::startDetached(self->reviewRequest(*request, true));
                    });
                    pair->addWidget(reject);
                    pair->addWidget(approve);
                    tile->setTrailing(buttons);
                }
                rows->addWidget(tile);
            }
            // Takes up the spare height, so a short list stays at the top instead of spreading
            // over the page.
            rows->addStretch(1);
            scroll->setWidget(list);
            next = scroll;
        }
    } else if (state.hasError() && !state.isLoading()) {
        next = new app::shared_views::AsyncErrorView(state.error(), state.stackTrace());
    } else {
        next = new app::shared_views::AccessRequestSkeleton;
    }
    // Taking the old body out leaves the header alone in the column, so the new body lands under
    // it. The old one is still a child of the page and would stay visible until the event loop
    // deletes it, hence the hide().
    column_->removeWidget(body_);
    // A button of the old list may be what is being clicked.
    body_->hide();
    body_->deleteLater();
    body_ = next;
    column_->addWidget(body_, 1);
}

QCoro::Task<> AccessRequestManagementPage::reviewRequest(const protocol::models::SpectrumAccessRequest& asked,
                                                         bool approved) {
    // The id is copied before the first wait. `asked` is a reference into a request held by the
    // clicked button's handler, and the refresh below replaces that button, so `asked` must not be
    // read after the wait.
    const auto requestId = asked.id();
    // A request without an id cannot be named to the server, and one already marked has a review
    // running. Both end here, before anything is changed or sent.
    if (!requestId || reviewingIds_.contains(*requestId)) co_return;
    // The page may go while the call runs: only the container outlives it.
    auto& container = container_;
    QPointer<AccessRequestManagementPage> self(this);
    // Marked first and refreshed second, so that the rebuilt row finds the id and shows its
    // spinner.
    reviewingIds_.insert(*requestId);
    watcher_->refresh();
    try {
        const auto result =
            co_await container.read(app::state::clientProvider)->spectrumAccess().reviewAccessRequest(*requestId, approved);
        // The wait may have outlasted the page. From here on a member or a dialog parent is used
        // only while `self` is set.
        if (self) {
            if (result->success()) {
                toast(self, approved ? QStringLiteral("已批准申请") : QStringLiteral("已拒绝申请"));
                // The dashboard under this page shows the seats and the balance the review changed.
                container.invalidate(analytics::authorSeatUsageProvider);
                // A rejection refreshes the seat figures alone; an approval also makes the
                // consumption and the balance load again.
                if (approved) {
                    container.invalidate(balance::authorConsumptionProvider);
                    container.invalidate(balance::authorBalanceProvider);
                }
            } else if (result->errorCode() == GrantAccessErrorCode::insufficientBalance ||
                       result->errorCode() == GrantAccessErrorCode::insufficientCommercialBalance) {
                // Both the error code and the commercial balance must be there. With
                // insufficientCommercialBalance but no commercial balance in the reply, this is
                // false, and the dialog gets the ordinary balance, the ordinary reason and no
                // commercial restriction.
                const bool commercial = result->errorCode() == GrantAccessErrorCode::insufficientCommercialBalance &&
                                        result->currentCommercialBalance().has_value();
                balance::RechargeRequest recharge{
                    .requiredAmount = result->requiredPoints(),
                    .currentBalance = commercial ? result->currentCommercialBalance() : result->currentBalance(),
                    .commercialOnly = commercial,
                    .reasonText = commercial
                                      ? QStringLiteral("批准读者访问需要额度：额度通过充值获得，积分不能支付。")
                                      : QStringLiteral("批准读者访问需要消耗余额，当前余额不足。")};
                // The review is not repeated after the dialog, whatever it brings.
                (void)co_await balance::showRechargeDialogForCurrentUser(self, container, recharge);
            } else {
                toast(self, result->errorMessage().value_or(QStringLiteral("操作失败")));
            }
        }
    } catch (...) {
        // Catching everything here lets the steps below run after a failure too. Otherwise the id
        // would stay marked and the row would keep its spinner with no way to try again.
        if (self)
            app::dialogs::reportError(std::current_exception(), QStringLiteral("AccessRequestManagementPage._reviewRequest"),
                                      app::dialogs::ErrorDisplayMode::toast, self.data());
    }
    // Checked afresh, since the recharge dialog is a second wait during which the page may have
    // gone.
    if (self) {
        reviewingIds_.erase(*requestId);
        watcher_->refresh();
    }
    // Runs after success, refusal and exception alike, and with the page closed, so it uses the
    // local container reference and not container_.
    co_await reloadRequests(container);
}

}  // namespace commerce::access::views
