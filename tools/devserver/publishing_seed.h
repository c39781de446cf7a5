#pragma once

namespace testing_support {
class PublishingModel;
class SpectrumModel;
}  // namespace testing_support

// Publishing on the stand-in: a clean draft of the author to publish, a
// draft whose one problem holds the moderation word "违规", so that
// publishing it shows the rejection with its "定位" rows, a product
// rejected with findings on a node, a problem and the cover (to withdraw
// into the drafts) and one whose moderation waits for the control page;
// seeded once into the data folder.
void seedPublishing(testing_support::SpectrumModel& spectra, testing_support::PublishingModel& publishing);
