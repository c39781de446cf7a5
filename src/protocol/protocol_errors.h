#pragma once

#include "platform/core/failure.h"

// The failures of decoding wire data. Together with platform::ArgumentError
// (an enum name the enum lacks) and platform::DepthLimitError (input nested
// past the program-wide cap) they are every way a decode can fail; callers
// see them unchanged.
namespace protocol {

// A JSON value of the wrong kind for the expected type: a text where an
// object is needed, null where a value is required, a real for an integer.
class TypeError : public platform::Failure {
public:
    using Failure::Failure;
    [[nodiscard]] QString kind() const override { return QStringLiteral("TypeError"); }
};

// A text that does not parse (a time, a UUID, a URI, a byte buffer), or a
// class name that no protocol can place. The class-name step of typed
// decoding swallows exactly this kind.
class FormatError : public platform::Failure {
public:
    using Failure::Failure;
    [[nodiscard]] QString kind() const override { return QStringLiteral("FormatException"); }
    [[nodiscard]] QString toString() const override;
};

// An epoch time outside the range a timestamp can hold.
class RangeError : public platform::Failure {
public:
    using Failure::Failure;
    [[nodiscard]] QString kind() const override { return QStringLiteral("RangeError"); }
    [[nodiscard]] QString toString() const override;
};

// No rule of any protocol decodes the expected type. In the fallback chain
// of typed decoding this, and only this, moves on to the next module.
class TypeNotFoundError : public platform::Failure {
public:
    using Failure::Failure;
    [[nodiscard]] QString kind() const override {
        return QStringLiteral("DeserializationTypeNotFoundException");
    }
};

}  // namespace protocol
