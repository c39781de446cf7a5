/*
 * Runs the page's loads and changes as coroutines over one `state_`, emitting `changed` after each
 * step that alters it. A refresh, a create and a delete hold `loading` and end in loadBoth(),
 * whose two loads write through loadInto(); a direct retry of one load leaves that flag alone. The
 * controller or the page can go away during an await, so a QPointer to the controller and then the
 * page are tested before members are touched again.
 */
#include "commerce/invites/invite_code_page_state.h"

#include "app/dialogs/page_context.h"
#include "app/server/server_client.h"
#include "platform/async/clock.h"
#include "platform/richtext/clipboard_bridge.h"

#include <QPointer>

namespace commerce::invites {

namespace {

const QString kLoadCodesLabel = QStringLiteral("InviteCodeManagementPage._loadInviteCodes");
const QString kLoadStatsLabel = QStringLiteral("InviteCodeManagementPage._loadStats");
const QString kCreateLabel = QStringLiteral("InviteCodeManagementPage._createInviteCode");
const QString kDeleteLabel = QStringLiteral("InviteCodeManagementPage._deleteInviteCode");

// A call whose answer the page does not read.
template <class T>
QCoro::Task<> discarded(QCoro::Task<T> call) {
    (void)co_await std::move(call);
}

}  // namespace

InviteCodePageController::InviteCodePageController(app::server::ServerClient& client,
                                                   std::shared_ptr<app::dialogs::PageContext> page,
                                                   std::function<QCoro::Task<bool>()> confirmDelete, QObject* parent)
    : QObject(parent), client_(client), page_(std::move(page)), confirmDelete_(std::move(confirmDelete)) {}

std::optional<QString> InviteCodePageController::currentCode() const {
    return currentInviteCode(state_.codes, platform::async::clock().currentDateTime());
}

bool InviteCodePageController::isExpired(const models::AuthorInviteCode& code) const {
    return isInviteCodeExpired(code, platform::async::clock().currentDateTime());
}

void InviteCodePageController::setLoading(bool loading) {
    state_.loading = loading;
    emit changed();
}

QCoro::Task<> InviteCodePageController::refreshAll() {
    // A refresh asked for while another operation runs is dropped, not queued.
    if (state_.loading) co_return;
    const QPointer self(this);
    setLoading(true);
    co_await loadBoth();
    // `self` has to be tested first, since page_ is a member and goes with the controller.
    if (self && page_->isShown()) setLoading(false);
}

QCoro::Task<> InviteCodePageController::loadBoth() {
    // Tasks start at once: the two calls are on their way together.
    auto codes = loadInviteCodes();
    // Awaiting the codes before this line would run the calls one after the other. A failed call
    // does not throw out of the awaits below, because loadInto() catches it, so one failed list
    // does not stop the other.
    auto stats = loadStats();
    co_await std::move(codes);
    co_await std::move(stats);
}

template <class T>
QCoro::Task<> InviteCodePageController::loadInto(QCoro::Task<T> call, T InviteCodePageState::*value,
                                                 bool InviteCodePageState::*failed, QString label) {
    // `value` and `failed` are pointers to members, so one body serves both pairs: codes with
    // codesFailed, stats with statsFailed.
    const QPointer self(this);
    // The copy keeps the page context alive when the controller, and page_ with it, goes during
    // the await.
    const auto page = page_;
    try {
        auto loaded = co_await std::move(call);
        if (!self || !page->isShown()) co_return;
        state_.*value = std::move(loaded);
        state_.*failed = false;
    } catch (...) {
        if (!self || !page->isShown()) co_return;
        // The last list stays.
        state_.*failed = true;
        app::dialogs::reportPageError(*page, std::current_exception(), label);
    }
    // Reached after a success and after a failure, since the failure flag is part of what the view
    // shows.
    emit changed();
}

QCoro::Task<> InviteCodePageController::loadInviteCodes() {
    co_await loadInto(client_.user().getMyInviteCodes(), &InviteCodePageState::codes, &InviteCodePageState::codesFailed,
                      kLoadCodesLabel);
}

QCoro::Task<> InviteCodePageController::loadStats() {
    co_await loadInto(client_.user().getInviteStats(), &InviteCodePageState::stats, &InviteCodePageState::statsFailed,
                      kLoadStatsLabel);
}

QCoro::Task<> InviteCodePageController::changeThenReload(QCoro::Task<> change, QString toast, QString label) {
    const QPointer self(this);
    const auto page = page_;
    setLoading(true);
    try {
        // If the change throws, the reload and the toast are skipped. A failed reload stays in its
        // own flag, so the toast still confirms the change.
        co_await std::move(change);
        if (!self || !page->isShown()) co_return;
        co_await loadBoth();
        if (self && page->isShown()) page->toast(toast);
    } catch (...) {
        if (self && page->isShown()) app::dialogs::reportPageError(*page, std::current_exception(), label);
    }
    // Outside the try, so that a failed change lowers the flag as well.
    if (self && page->isShown()) setLoading(false);
}

QCoro::Task<> InviteCodePageController::createInviteCode() {
    // Tested before the request is made, because creating the task already starts the call.
    if (state_.loading) co_return;
    // Always a code without expiry: the page offers no choice.
    co_await changeThenReload(discarded(client_.user().createInviteCode(std::nullopt)), QStringLiteral("邀请码已生成"),
                              kCreateLabel);
}

QCoro::Task<> InviteCodePageController::deleteInviteCode(std::int64_t id) {
    const QPointer self(this);
    const auto page = page_;
    // Without a confirm function the answer is no, and nothing is deleted.
    const bool confirmed = confirmDelete_ ? co_await confirmDelete_() : false;
    // `loading` is tested after the dialog, because a refresh or a create may have started while
    // it was open.
    if (!confirmed || !self || !page->isShown() || state_.loading) co_return;
    // Its truth value is not looked at: the reloaded list shows the outcome.
    co_await changeThenReload(discarded(client_.user().deleteInviteCode(id)), QStringLiteral("邀请码已删除"), kDeleteLabel);
}

QCoro::Task<> InviteCodePageController::copy(QString text, QString toast) {
    const QPointer self(this);
    const auto page = page_;
    try {
        co_await platform::richtext::clipboardBridge().writeText(text);
    } catch (...) {
        if (self && page->isShown())
            app::dialogs::reportPageError(*page, std::current_exception(), QStringLiteral("InviteCodeManagementPage.copy"));
        // Ends here, so that a failed write does not go on to the success toast.
        co_return;
    }
    if (self && page->isShown()) page->toast(toast);
}

QCoro::Task<> InviteCodePageController::copyCurrentCode() {
    const auto code = currentCode();
    if (!code) co_return;
    co_await copy(*code, QStringLiteral("已复制邀请码"));
}

QCoro::Task<> InviteCodePageController::copySharePitch() {
    const auto code = currentCode();
    if (!code) co_return;
    co_await copy(inviteSharePitch(*code), QStringLiteral("已复制邀请话术"));
}

QCoro::Task<> InviteCodePageController::copyCode(QString code) { co_await copy(std::move(code), QStringLiteral("已复制邀请码")); }

}  // namespace commerce::invites
