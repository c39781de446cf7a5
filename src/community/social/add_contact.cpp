/*
 * Runs the sheet's user search and its sending of friend requests, with both outcomes kept in one
 * AddContactState. Changes to that state go through update(), so a coroutine that finishes after
 * unmounting leaves it alone. Searches may overlap, and a counter picks the one whose answer
 * lands; sends may not, as the `sending` flag turns a second one away. A sent request is also
 * handed to the request notifier.
 */
#include "community/social/add_contact.h"

#include "app/dialogs/page_context.h"
#include "app/dialogs/report_error.h"
#include "app/state/client_provider.h"
#include "app/state/provider_catalogue.h"
#include "community/social/request_notifier.h"
#include "community/social/social_calls.h"
#include "protocol/error_record_failure.h"
#include "protocol/models/errors_invites.h"

#include <optional>

namespace community::social {

const platform::state::NotifierProvider<AddContactNotifier> addContactProvider{
    QStringLiteral("addContactProvider"), app::state::catalogueOptions("addContactProvider")};

namespace {

// The message of the server's refusal, if the failure is one.
std::optional<QString> serverRefusalMessage(const std::exception_ptr& error) {
    if (const auto server = protocol::errorRecordOf<protocol::models::ServerException>(error)) return server->message();
    return std::nullopt;
}

}  // namespace

// Edits a copy and sets it once, so several fields change as one state.
void AddContactNotifier::update(const std::function<void(AddContactState&)>& change) {
    if (!isMounted()) return;
    auto next = state();
    change(next);
    setState(std::move(next));
}

void AddContactNotifier::setMessage(QString message) {
    update([&](AddContactState& state) { state.message = std::move(message); });
}

QCoro::Task<> AddContactNotifier::search(QPointer<QWidget> context) {
    auto self = selfGuard();
    // Searching again makes this 2 while the first call still holds 1; the first then returns
    // without touching the state, and `searching` stays true until the second ends.
    const auto mine = ++searchCounter_;
    update([](AddContactState& state) { state.searching = true; });
    try {
        auto user = co_await calls::searchUser(*ref().read(app::state::clientProvider), searchText_);
        if (mine != searchCounter_) co_return;
        update([&](AddContactState& state) {
            // Set even when `user` is null, which tells an answered search from a failed one.
            state.searched = true;
            state.user = std::move(user);
            state.searching = false;
        });
    } catch (...) {
        if (mine != searchCounter_) co_return;
        update([](AddContactState& state) {
            state.searched = false;
            state.user = nullptr;
            state.searching = false;
        });
        if (isMounted())
            app::dialogs::reportError(std::current_exception(), QStringLiteral("AddContactNotifier.search"),
                                      app::dialogs::ErrorDisplayMode::toast, context);
    }
}

QCoro::Task<> AddContactNotifier::sendFriendRequest(protocol::Uuid sendToUserId, QString message,
                                                    std::shared_ptr<app::dialogs::PageContext> page) {
    auto self = selfGuard();
    // No suspension lies between this check and setting the flag, so two quick presses can't both
    // pass.
    if (!isMounted() || state().sending) co_return;
    update([](AddContactState& state) { state.sending = true; });
    std::exception_ptr failure;
    try {
        auto sent = co_await calls::sendFriendRequest(*ref().read(app::state::clientProvider), sendToUserId, message);
        if (page && page->isShown()) page->toast(QStringLiteral("请求已发送"), QStringLiteral("好友请求已发送成功"));
        // A reply without a record merges nothing: the stream's event and
        // the next build bring the request.
        if (sent && isMounted()) ref().read(requestProvider.notifier())->addSentFriendRequest(sent);
    } catch (...) {
        failure = std::current_exception();
    }
    // Cleared before the failure is sorted out, so that a rethrow leaves the sheet able to send
    // again.
    update([](AddContactState& state) { state.sending = false; });
    if (!failure) co_return;
    if (const auto refusal = serverRefusalMessage(failure)) {
        if (page && page->isShown()) page->toast(QStringLiteral("发送失败"), *refusal);
        co_return;
    }
    std::rethrow_exception(failure);
}

}  // namespace community::social
