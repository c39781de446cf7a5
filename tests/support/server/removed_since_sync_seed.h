#pragma once

#include "protocol/models/spectrum.h"
#include "protocol/uuid.h"

// What the rollback view of the seeded physics spectrum compares with: the
// version before the last synchronisation also held a problem of the first
// section and a whole section of the first directory (a section over one
// problem), which that synchronisation removed, so that the view shows
// them as ghosts under their former parents; the first problem, whose stem
// that synchronisation changed, is listed as edited.
namespace testing_support {

struct RemovedSinceSyncSeedIds {
    protocol::Uuid removedProblem, removedSection, removedSectionProblem;
    // The former parents: the first section and the first directory.
    protocol::Uuid problemParent, sectionParent;
};
[[nodiscard]] RemovedSinceSyncSeedIds removedSinceSyncSeedIds(
    const protocol::models::Ptr<protocol::models::EditSpectrum>& base);

protocol::models::Ptr<protocol::models::EditSpectrum> withRemovedSinceSyncSeed(
    const protocol::models::Ptr<protocol::models::EditSpectrum>& editSpectrum);

}  // namespace testing_support
