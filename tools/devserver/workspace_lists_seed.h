#pragma once

#include "protocol/models/spectrum.h"

// What the staging library, the recycle bin and the delete guard of the
// seeded physics spectrum show on first open: two staged nodes (one also in
// the tree, one only staged with a child of its own), a trashed branch of
// three nodes and a trashed single node, and a node that the first problem's
// content references, so that deleting it meets the guard.
protocol::models::Ptr<protocol::models::EditSpectrum> withWorkspaceListSeed(
    const protocol::models::Ptr<protocol::models::EditSpectrum>& editSpectrum);
