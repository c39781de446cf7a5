#pragma once

namespace platform::math {

// The style a whole formula is set in. Text style is the default of formula
// embeds, previews, chips and inline spans; display style (large operators
// with limits above and below, full-size fractions) is asked for explicitly.
enum class MathStyle { text, display };

}  // namespace platform::math
