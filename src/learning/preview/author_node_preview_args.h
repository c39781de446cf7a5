#pragma once

#include "learning/preview/preview_content_args.h"

namespace editor {
struct PreviewContentArgs;
}
namespace platform::state {
class Container;
}

namespace learning::preview {

// The preview arguments of a node of the author's spectrum in edit, as the
// workspace opens it: its contents fetched for the owned spectrum, the
// flows the spectrum in edit holds now, and a reload that reads the node
// again from the spectrum in edit. One new object per call.
[[nodiscard]] PreviewArgsPtr authorNodePreviewArgs(platform::state::Container& container,
                                                   const editor::PreviewContentArgs& opened);

}  // namespace learning::preview
