#pragma once

namespace admin {

// Registers the console's frame and gate, its home, the me page's entry
// into it, and the auth-gate hook
// that makes the next console visit ask the admin status again.
void installAdminConsole();

}  // namespace admin
