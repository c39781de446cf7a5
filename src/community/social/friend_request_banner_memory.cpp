/*
 * Pairs a hash set, which answers whether a key is known, with a queue that tells which key is
 * oldest.
 */
#include "community/social/friend_request_banner_memory.h"

#include "community/social/request_state.h"

#include <deque>
#include <unordered_set>

namespace community::social {

namespace {

constexpr std::size_t kRemembered = 200;

struct BannerMemory {
    std::unordered_set<QString> keys;
    std::deque<QString> order;
};

BannerMemory& memory() {
    static BannerMemory banners;
    return banners;
}

}  // namespace

bool rememberFriendRequestBanner(const protocol::models::FriendRequest& request) {
    auto& banners = memory();
    auto key = friendRequestKey(request);
    // A repeat leaves the queue alone, so a key's age runs from its first arrival.
    if (!banners.keys.insert(key).second) return false;
    banners.order.push_back(std::move(key));
    // The 201st key drops the first, in both containers.
    if (banners.order.size() > kRemembered) {
        banners.keys.erase(banners.order.front());
        banners.order.pop_front();
    }
    return true;
}

void forgetFriendRequestBanners() {
    memory().keys.clear();
    memory().order.clear();
}

}  // namespace community::social
