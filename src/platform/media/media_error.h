#pragma once

#include "platform/core/failure.h"

namespace platform::media {

// The media engine could not create a player or open its media.
class MediaError : public platform::Failure {
public:
    using Failure::Failure;
    [[nodiscard]] QString kind() const override { return QStringLiteral("MediaError"); }
    [[nodiscard]] QString toString() const override { return QStringLiteral("MediaError: ") + message(); }
};

}  // namespace platform::media
