#pragma once

#include "node_editor/content/node_content_state.h"
#include "spectrum_editor/session/common/records.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace editor {
class MindMapIndex;
}

// What a read-only node preview is opened with: the node as its opener has
// it, where its problems' contents come from, which server view answers a
// node that is not the author's own, and where the problems' flows come
// from. Every opener makes one object; the preview's state is keyed by
// that object, so two openings never share a state.
namespace learning::preview {

using editor::FlowPtr;
using editor::NodePtr;
using editor::ProblemPtr;
using node_editor::ProblemContentSource;
using node_editor::ProblemContentSourceKind;

class RemoteSolutionFlowLoader;

// Which server view answers a node the author does not edit: the reader's
// own spectrum, a reader's copy for the product's author, or the product.
enum class ViewerPreviewSourceKind { viewer, authorAnalytics, authorProduct };

struct ViewerPreviewSource {
    ViewerPreviewSourceKind kind = ViewerPreviewSourceKind::viewer;
    // The reader's learning spectrum; 0 for the product.
    std::int64_t learningSpectrumId = 0;
    // Absent for the reader's own spectrum.
    std::optional<std::int64_t> spectrumProductId;
};

// The flows a preview shows: a list given with the node, or a loader that
// asks the server by problem token.
struct NodePreviewFlowSource {
    std::vector<FlowPtr> flows;
    std::shared_ptr<RemoteSolutionFlowLoader> remote;
};

struct PreviewContentArgs {
    std::int64_t spectrumId = 0;
    NodePtr node;
    std::shared_ptr<const editor::MindMapIndex> index;
    int initialProblemIndex = 0;
    // True where the node is not from the author's spectrum in edit.
    bool previewOnly = false;
    std::optional<ProblemContentSource> contentSource;
    std::optional<std::int64_t> learningSpectrumId;
    std::optional<ViewerPreviewSource> viewerPreviewSource;
    std::optional<NodePreviewFlowSource> flowSource;
    // The node as the spectrum in edit holds it now, for a node of the
    // author's own; a reload (after an edit was saved) shows that version.
    std::function<NodePtr()> liveNode;

    // The given source; else none for a preview-only node, else the owned spectrum.
    [[nodiscard]] ProblemContentSource effectiveContentSource() const;
};

using PreviewArgsPtr = std::shared_ptr<const PreviewContentArgs>;

}  // namespace learning::preview
