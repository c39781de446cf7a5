#pragma once

namespace commerce::balance {

// Registers the balance and recharge views with the program, once at
// start-up: the editing session's recharge offer, the "me" page's balance
// and recharge, the recovery kept alive with the router, and the
// application toast the recovery shows its notes with.
void installBalance();

}  // namespace commerce::balance
