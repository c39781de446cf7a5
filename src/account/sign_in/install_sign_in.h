#pragma once

namespace account::sign_in {

// Registers the phone sign-in page and the phone binding page with the
// route screens; once at start-up,
// before the router is built.
void installSignInScreens();

}  // namespace account::sign_in
