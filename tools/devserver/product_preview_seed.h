#pragma once

namespace testing_support {
class ProductPreviewCalls;
class SpectrumModel;
}  // namespace testing_support

// The author's node previews of the seeded product: the flow of its second
// problem ("… 例2" of the first section) fails once, so that a failed flow
// and its "重试" show by hand.
void seedProductPreviews(testing_support::ProductPreviewCalls& previews, testing_support::SpectrumModel& spectra);
