#pragma once

namespace learning::preview {

// The reader's previews where the workspace shows nodes read-only: the
// node panel's preview mode, the child node page (the preview with the
// header items its opener gives), the previewed node's "编辑", and the
// node's snapshot page.
void installNodePreviews();

}  // namespace learning::preview
