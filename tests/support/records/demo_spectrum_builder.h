#pragma once

#include "protocol/models/spectrum.h"
#include "protocol/uuid.h"

#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

// The two standard demo spectra an author forks or restores, by fixture key:
// "quadratic-discriminant-demo" (a directory whose problems drill into the
// lecture on the discriminant with its table of cases, and the parameter
// equation (m-1)x²+2mx+(m+2)=0 whose two branches are child problems) and
// "linear-relation-demo" (from initial value and rate, with the cart that
// reaches 17 m, through table and graph, to two review lectures). Every
// problem has formulas and a solution flow with clues that passes the save
// checks. The same key gives the same tree with the same ids; a fork renews
// them.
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
