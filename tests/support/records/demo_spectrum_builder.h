#pragma once

#include "protocol/models/spectrum.h"
#include "protocol/uuid.h"

#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

// The two standard demo spectra an author forks or restores, by fixture key:
// "quadratic-discriminant-demo" (the discriminant, its table of cases, a
// parameter equation whose two cases are child problems, formulas, and a
// solution flow with clues for every problem) and "linear-relation-demo"
// (initial value and rate, table and graph, and two review sections). The
// same key gives the same tree with the same ids; a fork renews them.
namespace testing_support {

struct DemoSpectrumFixture {
    const char* key;
    const char* name;
    const char* description;
};

[[nodiscard]] const std::vector<DemoSpectrumFixture>& demoSpectrumFixtures();

// The spectrum in edit of that key for `spectrumId` (edit id `editId`),
// owned by `ownerId`; none for an unknown key.
[[nodiscard]] std::optional<protocol::models::Ptr<protocol::models::EditSpectrum>> buildDemoSpectrum(
    const QString& key, std::int64_t spectrumId, std::int64_t editId, const protocol::Uuid& ownerId);

}  // namespace testing_support
