#pragma once

#include "protocol/wire_enum.h"

namespace learning {

// drawing: the board takes pointers for its tool; preserveScroll: the ink
// stays visible and pointers reach the content; hidden: no board.
LORVAN_ENUM(BlackboardMode, drawing, preserveScroll, hidden)

// A stylus writes and a finger pans, or a finger writes. This desktop
// program always uses penFingerSplit.
LORVAN_ENUM(BlackboardInputMethod, penFingerSplit, fingerWrite)

}  // namespace learning
