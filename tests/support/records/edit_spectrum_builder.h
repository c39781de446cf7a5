#pragma once

#include "protocol/models/spectrum.h"

#include <cstdint>

// A large, realistic spectrum in edit, built the same way for the same seed:
// the fixture of the records benchmark and of the tests that decode a big
// cache. Nodes of all three kinds with Chinese titles; problem contents with
// Delta texts of 1 to 4 KB (escapes included) and several media entries;
// every problem node with a solution flow of segments, edges, node links, a
// clue ledger and evidence stages three deep.
namespace testing_support {

struct EditSpectrumFixture {
    int nodes = 5000;
    std::uint32_t seed = 20260501;
};

[[nodiscard]] protocol::models::Ptr<protocol::models::EditSpectrum> buildEditSpectrum(
    const EditSpectrumFixture& fixture = {});

}  // namespace testing_support
