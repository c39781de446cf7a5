#pragma once

namespace community {

// Registers the community views that earlier parts of the program show,
// once at start-up: the birth-date field of the user-type page, the social
// tab of the signed-in home with its hooks (the unread count and the
// contact events' banners), the friend requests page, and the listener that
// renews the event stream and the notifications when the user changes.
void installCommunityViews();

}  // namespace community
