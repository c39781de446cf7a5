/*
 * Builds the hydration failure and its text form.
 */
#include "spectrum_editor/session/hydration/problem_content_hydration_exception.h"

namespace editor {

ProblemContentHydrationException::ProblemContentHydrationException(ProblemContentHydrationKind kind, QString message)
    : Failure(std::move(message)), kind_(kind) {}

QString ProblemContentHydrationException::toString() const {
    // The qualified call is needed because the member toString hides the free function for the
    // enum.
    return QStringLiteral("ProblemContentHydrationException(%1): %2").arg(editor::toString(kind_), message());
}

}  // namespace editor
