#pragma once

namespace community::feedback {

// Registers the feedback centre, the case page and the report form as the
// screens of their routes, and the report centre's four sections.
void installFeedbackAndReports();

}  // namespace community::feedback
