#pragma once

#include "protocol/models/spectrum.h"
#include "protocol/uuid.h"

// What the clue tools of the 途衡 editor meet on the seeded physics spectrum,
// beside what the spectrum holds already: in the first problem's flow the
// cited clue also named by a hit condition and embedded in another
// evidence's premise (so that "删除线索" lists all four groups) and an
// unplaced clue; below the first problem a child problem whose flow cites a
// clue in a step that does not introduce it (a must-fix finding, so saving
// that child is refused with the finding).
namespace testing_support {

struct FlowClueSeedIds {
    protocol::Uuid unplacedClue, child, childContent, childFlow, childStem, childStep, childClue;
};
[[nodiscard]] FlowClueSeedIds flowClueSeedIds();

protocol::models::Ptr<protocol::models::EditSpectrum> withFlowClueSeed(
    const protocol::models::Ptr<protocol::models::EditSpectrum>& editSpectrum);

}  // namespace testing_support
