#pragma once

#include "protocol/models/spectrum.h"
#include "protocol/uuid.h"

// What the staging library, the recycle bin and the delete guard of the
// seeded physics spectrum show on first open: two staged nodes (one also in
// the tree, one only staged with a child of its own), a trashed branch of
// three nodes and a trashed single node, and a node that the first problem's
// content references, so that deleting it meets the guard.
namespace testing_support {

// The seeded nodes' ids, the same on every build.
struct WorkspaceListSeedIds {
    protocol::Uuid referenced, staged, stagedChild, trashTop, trashFirst, trashSecond, trashSingle;
    // The staged node that is also in the tree, and the problem whose content
    // references `referenced` (its parent).
    protocol::Uuid stagedInTree, referencingHolder;
};
[[nodiscard]] WorkspaceListSeedIds workspaceListSeedIds(const protocol::models::Ptr<protocol::models::EditSpectrum>& base);

protocol::models::Ptr<protocol::models::EditSpectrum> withWorkspaceListSeed(
    const protocol::models::Ptr<protocol::models::EditSpectrum>& editSpectrum);

}  // namespace testing_support
