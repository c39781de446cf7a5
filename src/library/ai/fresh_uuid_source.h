#pragma once

#include "protocol/uuid.h"

#include <functional>

namespace library::ai {

// Where a merge draws the ids it gives to colliding draft ids: random
// version-4 UUIDs in the program, a counter in the tests, so that a merge
// can be checked id by id.
using FreshUuidSource = std::function<protocol::Uuid()>;

[[nodiscard]] FreshUuidSource randomUuidSource();

}  // namespace library::ai
