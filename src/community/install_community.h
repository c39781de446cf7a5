#pragma once

namespace community {

// Registers the community views that earlier parts of the program show,
// once at start-up: the birth-date field of the user-type page.
void installCommunityViews();

}  // namespace community
