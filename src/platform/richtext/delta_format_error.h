#pragma once

#include "platform/core/failure.h"

namespace platform::richtext {

// A JSON value that is not a Delta: not a list, an op of no known kind, or a
// count that is not a positive integer below 2^53.
class DeltaFormatError : public platform::Failure {
public:
    using Failure::Failure;
    [[nodiscard]] QString kind() const override { return QStringLiteral("DeltaFormatError"); }
};

}  // namespace platform::richtext
