/*
 * Defines the failure raised when a problem's content cannot be supplied, with an enum that
 * separates the cases for code while the message explains them to a reader.
 */
#pragma once

#include "platform/core/failure.h"
#include "protocol/wire_enum.h"

namespace editor {

LORVAN_ENUM(ProblemContentHydrationKind, contentMissingInClone, contentNotReadyAfterHydrate, prefetchedMapMissing,
            remoteContentMissing)

// A problem whose content could not be put in place.
class ProblemContentHydrationException : public platform::Failure {
public:
    ProblemContentHydrationException(ProblemContentHydrationKind kind, QString message);

    [[nodiscard]] ProblemContentHydrationKind hydrationKind() const { return kind_; }
    // The same text for every hydration failure; hydrationKind() tells the cases apart.
    [[nodiscard]] QString kind() const override { return QStringLiteral("ProblemContentHydrationException"); }
    // "ProblemContentHydrationException(ProblemContentHydrationKind.<kind>): <message>"
    [[nodiscard]] QString toString() const override;

private:
    ProblemContentHydrationKind kind_;
};

}  // namespace editor
