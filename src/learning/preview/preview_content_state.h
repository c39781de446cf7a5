#pragma once

#include "learning/preview/preview_content_loading.h"
#include "node_editor/content/preview_content_provider.h"

namespace learning::preview {

using node_editor::PreviewContentKey;
using node_editor::PreviewContentNotifier;
using node_editor::previewContentProvider;

// The load of every node preview by its source (loadPreviewContent), with
// the signed-in author and the node's pending lecture uploads read from the
// container when it starts.
class SourcePreviewContentLoader : public node_editor::PreviewContentLoader {
public:
    QCoro::Task<PreviewContentState> load(const platform::state::Ref& ref, PreviewArgsPtr args) override;
};

}  // namespace learning::preview
