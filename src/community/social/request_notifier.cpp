/*
 * Runs the server calls behind the request lists and folds pushed contact events into them. While
 * build() fetches, handleContactEvent() queues arrivals in pendingEvents_, and build() replays
 * that queue on what it fetched. The other operations copy the current state, change the copy and
 * publish it through setData(). Those that wait for the server check isMounted() and read the
 * state afresh afterwards, because events may have changed it during the wait.
 */
#include "community/social/request_notifier.h"

#include "app/dialogs/page_context.h"
#include "app/server/failure_log.h"
#include "app/server/server_client.h"
#include "platform/rpc/auth_session_manager.h"
#include "app/state/client_provider.h"
#include "app/state/provider_catalogue.h"
#include "community/social/social_calls.h"
#include "community/social/socializes.h"
#include "platform/core/failure.h"

#include <QDebug>

namespace community::social {

const platform::state::AsyncNotifierProvider<Request> requestProvider{
    QStringLiteral("requestProvider"), app::state::catalogueOptions("requestProvider")};

namespace {

// Rethrowing is the way to reach the message inside an exception_ptr. `error` must not be null,
// since std::rethrow_exception requires a real exception.
QString errorText(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& failure) {
        return QString::fromUtf8(failure.what());
    } catch (...) {
        return QStringLiteral("unknown error");
    }
}

// The access requests by their fallback chain: pending, else the caller's
// own, else none; nothing is logged.
QCoro::Task<std::vector<models::Ptr<models::SpectrumAccessRequest>>> loadAccessRequests(app::server::ServerClient& client) {
    // Only a throw leads on to the second call: an empty pending list is a valid answer and is
    // returned as it is. The handlers stay empty because C++ forbids co_await inside a catch
    // block.
    try {
        co_return co_await calls::getPendingAccessRequests(client);
    } catch (...) {
    }
    try {
        co_return co_await calls::getMyAccessRequests(client);
    } catch (...) {
    }
    co_return std::vector<models::Ptr<models::SpectrumAccessRequest>>{};
}

}  // namespace

QCoro::Task<RequestState> Request::build() {
    auto self = selfGuard();
    // Set before the first co_await, so events handled during the fetch find it and get queued.
    busy_ = true;
    try {
        auto& client = *ref().read(app::state::clientProvider);
        const auto me = client.authSessionManager().authUserId();
        // Thrown inside the try, so the handler below also resets busy_ and the queue for this
        // case.
        if (!me) throw platform::StateError(QStringLiteral("Friend requests need a signed-in user."));
        RequestState state;
        // A failure here fails the whole build, whereas loadAccessRequests() turns its failures
        // into an empty list.
        state.friendRequests = co_await calls::findMyFriendRequests(client, *me);
        state.accessRequests = co_await loadAccessRequests(client);
        // std::exchange empties the queue before the replay, oldest event first, so the newest
        // friend request ends up in front. Nothing suspends between here and co_return.
        for (const auto& event : std::exchange(pendingEvents_, {}))
            state = applyContactEvent(state, *event).state;
        busy_ = false;
        co_return state;
    } catch (...) {
        busy_ = false;
        pendingEvents_.clear();
        throw;
    }
}

RequestState Request::currentOrEmpty() const {
    const auto current = state();
    return current.hasValue() ? current.value() : RequestState{};
}

void Request::handleContactEvent(models::Ptr<models::ContactEvent> event) {
    if (!event) return;
    const auto current = state();
    // Queued and also applied below: the build's result replaces the state shown now, so the event
    // has to be applied to that result too.
    if (busy_ || current.isLoading()) pendingEvents_.push_back(event);
    // With neither a value nor a load under way there is no state to extend. During a first load
    // the event is shown on top of an empty state.
    if (!current.hasValue() && !current.isLoading()) return;
    auto outcome = applyContactEvent(current.hasValue() ? current.value() : RequestState{}, *event);
    if (outcome.changed) setData(std::move(outcome.state));
}

void Request::addSentFriendRequest(models::Ptr<models::FriendRequest> request) {
    const auto current = state();
    if (!request || !current.hasValue()) return;
    auto next = current.value();
    next.friendRequests = mergeFriendRequests({request}, next.friendRequests);
    setData(std::move(next));
}

QCoro::Task<> Request::acceptFriendRequest(models::Ptr<models::FriendRequest> request,
                                           std::shared_ptr<app::dialogs::PageContext> page) {
    auto self = selfGuard();
    const auto current = state();
    if (!request || !request->id() || !current.hasValue()) co_return;
    const auto id = *request->id();
    // handledIds acts as the lock: the id goes in before the first co_await, so a second tap on
    // the same request returns here.
    if (current.value().handledIds.contains(id)) co_return;
    auto marked = current.value();
    marked.handledIds.insert(id);
    setData(std::move(marked));
    try {
        (void)co_await calls::acceptFriendRequest(*ref().read(app::state::clientProvider), request->sendById());
        if (isMounted()) {
            // Read again instead of reusing `marked`, which predates the wait and would undo
            // events applied since.
            auto next = currentOrEmpty();
            for (auto& entry : next.friendRequests)
                if (entry && entry->id() == id) entry = entry->copyWith({.accepted = true});
            setData(std::move(next));
            ref().read(socializesProvider.notifier())->clear();
            if (page && page->isShown()) page->toast(QStringLiteral("操作成功，已添加对方为好友"));
        }
    } catch (...) {
        qDebug().noquote() << "acceptFriendRequest failed:" << errorText(std::current_exception());
    }
    // Reached after success and failure alike. Releasing the id lets a failed acceptance be tried
    // again.
    if (!isMounted()) co_return;
    auto next = currentOrEmpty();
    next.handledIds.erase(id);
    setData(std::move(next));
}

void Request::toggleExpanded(int index) {
    const auto current = state();
    if (!current.hasValue()) return;
    auto next = current.value();
    // erase() returns how many elements it removed: with {2, 5}, toggling 5 gives {2}, and
    // toggling it again gets 0 from erase() and inserts it.
    if (!next.expandedIndexes.erase(index)) next.expandedIndexes.insert(index);
    setData(std::move(next));
}

QCoro::Task<> Request::refreshAccessRequests() {
    auto self = selfGuard();
    auto& client = *ref().read(app::state::clientProvider);
    // Carries the first failure out of its handler, so the fallback can be awaited outside it and
    // both messages can be logged together.
    std::exception_ptr pendingError;
    std::vector<models::Ptr<models::SpectrumAccessRequest>> list;
    try {
        list = co_await calls::getPendingAccessRequests(client);
    } catch (...) {
        pendingError = std::current_exception();
    }
    if (pendingError) {
        try {
            list = co_await calls::getMyAccessRequests(client);
        } catch (...) {
            qDebug().noquote() << "refreshAccessRequests failed: " + errorText(pendingError) + QStringLiteral(" / ") +
                                      errorText(std::current_exception());
            co_return;
        }
    }
    if (!isMounted()) co_return;
    // Only the access list is replaced; friend requests and page marks come from the state as it
    // is after the wait.
    auto next = currentOrEmpty();
    next.accessRequests = std::move(list);
    setData(std::move(next));
}

}  // namespace community::social
