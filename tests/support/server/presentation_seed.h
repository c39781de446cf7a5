#pragma once

#include "protocol/models/spectrum.h"
#include "protocol/uuid.h"

// What a lecture by hand meets on the seeded physics spectrum, beside what
// it holds already: 力学 with a guide text, and under it a section whose
// lecture is long enough to scroll, holding a problem node of three
// problems (each flow with parallel steps, a merge and clues) whose claims
// lead to a child problem to drill into.
namespace testing_support {

struct PresentationSeedIds {
    protocol::Uuid section, problemNode, childNode;
};
[[nodiscard]] PresentationSeedIds presentationSeedIds();

protocol::models::Ptr<protocol::models::EditSpectrum> withPresentationSeed(
    const protocol::models::Ptr<protocol::models::EditSpectrum>& editSpectrum);

}  // namespace testing_support
