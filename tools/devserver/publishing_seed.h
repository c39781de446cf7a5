#pragma once

namespace testing_support {
class PublishingModel;
class SpectrumModel;
}  // namespace testing_support

// Publishing on the stand-in: a draft of the author whose one problem holds
// the moderation word "违规", so that publishing it shows the rejection with
// its "定位" rows, seeded once into the data folder.
void seedPublishing(testing_support::SpectrumModel& spectra);
