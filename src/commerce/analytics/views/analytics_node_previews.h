#pragma once

namespace commerce::analytics::views {

// Fills the analytics pages' node openers with the read-only preview page:
// the author at a node of the product, the author at a node of one
// reader's copy, and the reader at a node of the own spectrum. Each page
// offers "举报" for the node it shows.
void installAnalyticsNodePreviews();

}  // namespace commerce::analytics::views
