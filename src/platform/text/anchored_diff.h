#pragma once

#include "platform/text/myers_diff.h"

#include <cstdint>
#include <span>
#include <vector>

namespace platform::text {

// Runs that turn `a` into `b`, for sequences of tokens (lines, words) where
// most tokens are distinct. The tokens found exactly once on each side are
// paired up along their longest common order and kept as fixed points; Myers
// then runs only between neighbouring pairs. Edits scattered over a long
// input so cost about its length instead of length times edits.
[[nodiscard]] std::vector<EditRun> anchoredDiff(std::span<const std::int64_t> a,
                                                std::span<const std::int64_t> b,
                                                const DiffOptions& options = {});

}  // namespace platform::text
