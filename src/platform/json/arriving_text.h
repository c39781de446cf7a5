#pragma once

#include "platform/core/failure.h"

#include <cstddef>
#include <string_view>

namespace platform::json {

// A JSON text that is still arriving (an answer read off the network) while
// a reader on another thread works through what is in. The bytes sit in one
// block that never moves, so what a reader has seen stays where it was;
// bytes past what awaitMore() last gave are never read.
class ArrivingText {
public:
    virtual ~ArrivingText() = default;

    // The start of the block.
    [[nodiscard]] virtual const char* data() const = 0;
    // Blocks until more than `have` bytes are in, or the text is complete,
    // and gives how many are in: `have` itself once it is complete. Throws
    // TextNotArrived when the text will never be complete.
    [[nodiscard]] virtual std::size_t awaitMore(std::size_t have) = 0;
    // The whole text, once it is complete; throws as awaitMore does.
    [[nodiscard]] virtual std::string_view whole() = 0;
};

// The text stopped arriving: its transfer failed, ran out of time, passed
// its cap or was cancelled. Whoever ran the transfer reports that; a reader
// only stops.
class TextNotArrived : public platform::Failure {
public:
    using Failure::Failure;
    [[nodiscard]] QString kind() const override { return QStringLiteral("TextNotArrived"); }
};

}  // namespace platform::json
