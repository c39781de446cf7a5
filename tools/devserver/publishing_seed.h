#pragma once

namespace testing_support {
class SpectrumModel;
}  // namespace testing_support

// Publishing on the stand-in: a clean draft of the author to publish, and a
// draft whose one problem holds the moderation word "违规", so that
// publishing it shows the rejection with its "定位" rows; seeded once into
// the data folder.
void seedPublishing(testing_support::SpectrumModel& spectra);
