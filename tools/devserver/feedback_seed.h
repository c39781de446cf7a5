#pragma once

namespace testing_support {
class FeedbackModel;
class UgcReportModel;
}  // namespace testing_support

// The feedback and report desks' seed, when they hold nothing yet (a first
// start, or --reset): six cases each for the author and the reader over
// every stage, one of them ended and one with 300 messages, with the chat
// bridge's mention tags, "@_user_N" placeholders and "@bot" in the
// messages; and 25 reports of the reader in every status, some without
// title or detail.
void seedFeedback(testing_support::FeedbackModel& feedback, testing_support::UgcReportModel& reports);
