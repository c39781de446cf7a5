#pragma once

#include "community/social/request_state.h"
#include "platform/state/async_notifier.h"

#include <qcoro/qcorotask.h>

#include <memory>
#include <vector>

namespace app::dialogs {
class PageContext;
}

namespace community::social {

// The signed-in user's friend and access requests, kept for the run.
// Events pushed while a build runs show at once and are applied again to
// what the build fetched; the merge keys keep that from duplicating them.
class Request final : public platform::state::AsyncNotifier<RequestState> {
public:
    QCoro::Task<RequestState> build() override;

    // One pushed event; publishes only when it changed something.
    void handleContactEvent(models::Ptr<models::ContactEvent> event);
    // A request this user just sent, merged in front. Without a value yet
    // nothing: the stream's event and the build bring it.
    void addSentFriendRequest(models::Ptr<models::FriendRequest> request);
    // Accepts a received request once at a time; a failure is only logged.
    QCoro::Task<> acceptFriendRequest(models::Ptr<models::FriendRequest> request,
                                      std::shared_ptr<app::dialogs::PageContext> page);
    void toggleExpanded(int index);
    // Reloads the access requests (pending, else the caller's own); never
    // throws, and keeps the state when both calls fail.
    QCoro::Task<> refreshAccessRequests();

private:
    [[nodiscard]] RequestState currentOrEmpty() const;

    bool busy_ = false;
    std::vector<models::Ptr<models::ContactEvent>> pendingEvents_;
};

extern const platform::state::AsyncNotifierProvider<Request> requestProvider;

}  // namespace community::social
