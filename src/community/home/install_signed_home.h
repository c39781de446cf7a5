#pragma once

namespace community::home {

// Registers the signed-in home as the screen of "/", once at start-up.
void installSignedHome();

}  // namespace community::home
