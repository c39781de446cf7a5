#pragma once

namespace commerce::seats {

// Registers the seat page as the "/seat-grant-management" screen.
void installSeatGrants();

}  // namespace commerce::seats
