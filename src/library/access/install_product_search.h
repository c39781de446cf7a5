#pragma once

namespace library::access {

// Registers the product search as the "/search" screen.
void installProductSearch();

}  // namespace library::access
