#pragma once

#include "protocol/models/people.h"
#include "protocol/models/social.h"

#include <QString>

#include <cstdint>
#include <set>
#include <vector>

namespace community::social {

namespace models = protocol::models;

// The signed-in user's friend and access requests, with the friend requests
// page's marks: which acceptances run and which rows show their message in
// full (positions, not ids). A value: every change makes a new one.
struct RequestState {
    std::vector<models::Ptr<models::FriendRequest>> friendRequests;
    std::vector<models::Ptr<models::SpectrumAccessRequest>> accessRequests;
    std::set<std::int64_t> handledIds;
    std::set<int> expandedIndexes;

    friend bool operator==(const RequestState&, const RequestState&) = default;
};

// "id:" and the id, else "fallback:" + sender + "|" + time + "|" + message:
// what tells two friend requests apart when merging and for the banners.
[[nodiscard]] QString friendRequestKey(const models::FriendRequest& request);

// The incoming requests, then the existing ones, each key once: an incoming
// request replaces an existing one with its key and stands before them all.
[[nodiscard]] std::vector<models::Ptr<models::FriendRequest>> mergeFriendRequests(
    const std::vector<models::Ptr<models::FriendRequest>>& incoming,
    const std::vector<models::Ptr<models::FriendRequest>>& existing);

struct ContactEventOutcome {
    bool changed = false;
    RequestState state;
};

// What one pushed event does to the requests: its friend request merged in
// front, its access request moved to the front, its review replacing the
// request in place (or put in front). Other events change nothing.
[[nodiscard]] ContactEventOutcome applyContactEvent(const RequestState& state, const models::ContactEvent& event);

// The number of access requests still waiting for the author.
[[nodiscard]] int pendingAccessCount(const RequestState& state);

}  // namespace community::social
