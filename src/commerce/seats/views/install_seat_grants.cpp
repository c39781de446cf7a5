/*
 * Ties the seat page to its screen in the router, so that opening the screen builds the page from
 * the route's arguments.
 */
#include "commerce/seats/views/install_seat_grants.h"

#include "app/router/screen_registry.h"
#include "commerce/seats/views/seat_grant_management_page.h"

namespace commerce::seats {

void installSeatGrants() {
    app::router::registerScreen(app::router::screens::seatGrantManagement,
                                [](const app::router::ScreenContext& context,
                                   const app::router::SeatGrantManagementArguments& arguments) {
                                    // The product and the contact are passed on unchecked; the
                                    // page itself shows a text when both are missing.
                                    return new views::SeatGrantManagementPage(context.container,
                                                                              arguments.spectrumProduct, arguments.contact);
                                });
}

}  // namespace commerce::seats
