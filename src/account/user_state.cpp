/*
 * Holds the signed-in user's record as async state and reloads it when the session changes. build,
 * reloadAfterChange and addUser each take the next number from requests_ before awaiting the
 * server and compare it afterwards, so a late answer cannot replace a newer one. They also compare
 * the session's user id from before and after, since the answer may belong to someone else. On
 * sign-out onAuthChanged takes a number with no request behind it, just to make pending answers
 * stale.
 */
#include "account/user_state.h"

#include "account/user_state_listener.h"
#include "app/state/client_provider.h"
#include "app/state/provider_catalogue.h"
#include "platform/async/completion.h"
#include "platform/async/unawaited.h"
#include "platform/rpc/auth_session_manager.h"

#include <QDebug>

namespace account {

namespace {

using State = platform::state::AsyncValue<UserValue>;

void tellChangedOrSignedOut(const platform::state::Ref& state) {
    if (auto listener = userStateListener()) listener->authUserChangedOrSignedOut(state);
}

}  // namespace

QCoro::Task<UserValue> findSelf(app::server::ServerClient& client) {
    return client.user().findSelf();
}

const platform::state::AsyncNotifierProvider<UserState> userStateProvider(QStringLiteral("userStateProvider"),
                                                                         app::state::catalogueOptions("userStateProvider"));

UserState::UserState() = default;
UserState::~UserState() = default;

void UserState::settle(std::uint64_t number) {
    if (number > settledUpTo_) settledUpTo_ = number;
    if (number == requests_ && newestSettled_) newestSettled_->complete();
}

QCoro::Task<UserValue> UserState::build() {
    auto self = selfGuard();
    client_ = ref().read(app::state::clientProvider);
    auto& session = client_->authSessionManager();
    // Read before the listener is added, so onAuthChanged compares its first notification with the
    // state found here and does not take an existing session for a new one.
    wasSignedIn_ = session.isSignedIn();
    // Held weakly so that the subscription does not keep this notifier alive.
    const std::weak_ptr<NotifierBase> weak = weak_from_this();
    auto listener = std::make_shared<platform::state::Subscription>(session.addListener([weak] {
        if (const auto alive = weak.lock()) static_cast<UserState&>(*alive).onAuthChanged();
    }));
    ref().onDispose([listener] { listener->close(); });
    if (!session.isSignedIn()) co_return UserValue();

    const auto number = ++requests_;
    newestSettled_ = std::make_shared<platform::async::Completion>();
    const auto forUser = session.authUserId();
    UserValue user;
    std::exception_ptr failure;
    try {
        user = co_await findSelf(*client_);
    } catch (...) {
        failure = std::current_exception();
    }
    // A newer request (a change of session meanwhile) has the say.
    if (number != requests_) co_return co_await valueOfNewestRequest();
    settle(number);
    // Checked before the failure is rethrown: an error from a session that ended or changed hands
    // yields no user instead of an error.
    if (!session.isSignedIn() || session.authUserId() != forUser) co_return UserValue();
    if (failure) std::rethrow_exception(failure);
    co_return user;
}

QCoro::Task<UserValue> UserState::valueOfNewestRequest() {
    while (settledUpTo_ < requests_) {
        const auto settled = newestSettled_;
        co_await settled->wait();
    }
    const State current = state();
    // An error is thrown only when no value stands beside it.
    if (current.hasError() && !current.hasValue()) std::rethrow_exception(current.error());
    const UserValue* value = current.valueOrNull();
    co_return value ? *value : UserValue();
}

void UserState::onAuthChanged() {
    if (!isMounted()) return;
    auto& session = client_->authSessionManager();
    const bool signedIn = session.isSignedIn();
    // Only the step from signed out to signed in is announced here; a change while signed in just
    // reloads.
    if (signedIn && !wasSignedIn_) {
        if (auto listener = userStateListener()) listener->sessionBeganAfterSignedOut(ref());
    }
    wasSignedIn_ = signedIn;
    if (signedIn) {
        platform::async::startDetached(reloadAfterChange(), QStringLiteral("UserState._onAuthChanged"));
        return;
    }
    // Whatever is still on its way belongs to a session that ended.
    const auto number = ++requests_;
    const State current = state();
    // Told before the state is cleared, and only if a user was held, so a second sign-out
    // notification does not tell the listener again.
    if (const UserValue* held = current.valueOrNull(); held && *held) tellChangedOrSignedOut(ref());
    setData(nullptr);
    settle(number);
}

QCoro::Task<> UserState::reloadAfterChange() {
    auto self = selfGuard();
    auto& session = client_->authSessionManager();
    const auto number = ++requests_;
    newestSettled_ = std::make_shared<platform::async::Completion>();
    const auto forUser = session.authUserId();
    // Read before the state turns to loading, to tell below whether the user changed.
    const State current = state();
    const UserValue previous = current.valueOrNull() ? *current.valueOrNull() : UserValue();
    setState(State::loading());

    UserValue user;
    std::exception_ptr error;
    try {
        user = co_await findSelf(*client_);
    } catch (...) {
        error = std::current_exception();
    }
    if (error) {
        if (number != requests_) co_return;
        settle(number);
        // After a sign-out the failed request no longer matters, so the state becomes an empty
        // user, not an error.
        if (!session.isSignedIn()) {
            setData(nullptr);
            co_return;
        }
        if (session.authUserId() != forUser) co_return;
        qDebug().noquote() << QStringLiteral("UserState listener error: ") + platform::describeException(error);
        setState(State::fromError(error));
        co_return;
    }
    if (number != requests_) co_return;
    settle(number);
    if (!session.isSignedIn()) {
        setData(nullptr);
        co_return;
    }
    if (session.authUserId() != forUser) co_return;
    // Notifies for a first user or a different id; a reload of the same user only refreshes the
    // data.
    if (user && (!previous || previous->authUserId() != user->authUserId())) tellChangedOrSignedOut(ref());
    setData(user);
}

QCoro::Task<> UserState::addUser(AddUserArguments arguments) {
    auto self = selfGuard();
    // Kept to put back if the registration fails.
    const State previous = state();
    auto& session = client_->authSessionManager();
    // Answers still on their way are older than what this call brings.
    const auto number = ++requests_;
    newestSettled_ = std::make_shared<platform::async::Completion>();
    const auto forUser = session.authUserId();
    // A reader adding the author role keeps the record on screen; the
    // container keeps the previous value of any loading state anyway.
    setState(State::loading());

    std::exception_ptr failure;
    try {
        std::optional<protocol::Timestamp> birthDate;
        if (arguments.selfReportedBirthDate)
            birthDate = protocol::Timestamp::fromDateTime(*arguments.selfReportedBirthDate);
        // The attribution and the school and teacher tags go as nulls.
        const UserValue user = co_await client_->user().addUser(
            arguments.isAuthor, std::nullopt, arguments.inviteCode, std::nullopt, std::nullopt, std::nullopt,
            std::nullopt, std::nullopt, birthDate, arguments.isGuardianConsented, arguments.agreementVersion);
        // Published only while no newer change of session has spoken and
        // the user is still the one who registered.
        const bool current = number == requests_ && session.authUserId() == forUser;
        if (current) {
            settle(number);
            setData(user);
        }
        // The registration has already succeeded here, so a failed restore is logged and not
        // thrown.
        try {
            co_await session.restore();
        } catch (...) {
            const auto error = std::current_exception();
            qDebug().noquote() << QStringLiteral("UserState addUser: auth.restore failed after addUser: ") +
                                      platform::describeException(error);
            qDebug().noquote() << platform::stackTraceOf(error).toString();
        }
        // The restore's own reload, when it started one, is newer still.
        if (number == requests_ && session.authUserId() == forUser) setData(user);
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        // With a newer request running, the state is left to it; the caller still gets the
        // exception below.
        if (number == requests_) {
            settle(number);
            setState(previous);
        }
        std::rethrow_exception(failure);
    }
}

}  // namespace account
