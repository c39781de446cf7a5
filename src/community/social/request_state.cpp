/*
 * Computes new request lists from old ones, without shared state or server calls.
 * applyContactEvent() copies the given state and edits the copy, using mergeFriendRequests() for
 * friend requests, which relies on friendRequestKey() to spot duplicates. Access requests are
 * matched by id alone.
 */
#include "community/social/request_state.h"

#include <unordered_set>

namespace community::social {

QString friendRequestKey(const models::FriendRequest& request) {
    // Id 42 gives "id:42"; the prefixes keep the two forms of key apart.
    if (const auto id = request.id()) return QStringLiteral("id:") + QString::number(*id);
    return QStringLiteral("fallback:") + request.sendById().toString() + u'|' + request.foundTime().toIsoString() +
           u'|' + request.message();
}

std::vector<models::Ptr<models::FriendRequest>> mergeFriendRequests(
    const std::vector<models::Ptr<models::FriendRequest>>& incoming,
    const std::vector<models::Ptr<models::FriendRequest>>& existing) {
    std::vector<models::Ptr<models::FriendRequest>> merged;
    merged.reserve(incoming.size() + existing.size());
    std::unordered_set<QString> seen;
    seen.reserve(incoming.size() + existing.size());
    const auto walk = [&](const std::vector<models::Ptr<models::FriendRequest>>& list) {
        for (const auto& request : list) {
            // insert().second is true only for a key not seen before, and null entries are
            // dropped. Incoming [7] with existing [3, 7, 5] gives [7, 3, 5], with the incoming 7
            // kept.
            if (request && seen.insert(friendRequestKey(*request)).second) merged.push_back(request);
        }
    };
    walk(incoming);
    walk(existing);
    return merged;
}

ContactEventOutcome applyContactEvent(const RequestState& state, const models::ContactEvent& event) {
    ContactEventOutcome outcome{false, state};
    auto& next = outcome.state;
    if (const auto& request = event.friendRequest()) {
        next.friendRequests = mergeFriendRequests({request}, next.friendRequests);
        // Says that the event carried a request, even if the merged list equals the old one.
        outcome.changed = true;
    }
    if (const auto& access = event.accessRequest()) {
        std::vector<models::Ptr<models::SpectrumAccessRequest>> list{access};
        // Access request 4 arriving on [2, 4, 9] gives [4, 2, 9].
        for (const auto& existing : next.accessRequests)
            if (existing && existing->id() != access->id()) list.push_back(existing);
        next.accessRequests = std::move(list);
        outcome.changed = true;
    }
    // Runs after the access request step, so when one event carries both for the same id, the
    // review is what remains.
    if (const auto& review = event.accessRequestReview()) {
        bool replaced = false;
        for (auto& existing : next.accessRequests) {
            if (existing && existing->id() == review->id()) {
                existing = review;
                replaced = true;
                break;
            }
        }
        if (!replaced) next.accessRequests.insert(next.accessRequests.begin(), review);
        outcome.changed = true;
    }
    return outcome;
}

int pendingAccessCount(const RequestState& state) {
    int count = 0;
    for (const auto& request : state.accessRequests)
        if (request && request->status() == models::AccessRequestStatus::pending) ++count;
    return count;
}

}  // namespace community::social
