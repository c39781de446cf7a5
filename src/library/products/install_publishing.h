#pragma once

namespace library::products {

// Fills the slots publishing owns: publish and its block reason on the draft
// cards, the editor drawer's publish dialog, the shared moderation status
// dialog and the author home's "已发布" tab.
void installPublishing();

}  // namespace library::products
