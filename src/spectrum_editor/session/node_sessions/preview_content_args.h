#pragma once

#include "spectrum_editor/session/common/records.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace editor {

class MindMapIndex;
class RemoteSolutionFlowLoader;

// Where the contents of a node's problems come from.
enum class ProblemContentSourceKind { ownedSpectrum, publishedProduct, disabled };
struct ProblemContentSource {
    ProblemContentSourceKind kind = ProblemContentSourceKind::ownedSpectrum;
    std::int64_t id = 0;

    // StateErrors "当前内容来源不提供 spectrumId" / "… spectrumProductId" for a source of another kind.
    [[nodiscard]] std::int64_t spectrumId() const;
    [[nodiscard]] std::int64_t spectrumProductId() const;
};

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

using MindMapIndexPtr = std::shared_ptr<const MindMapIndex>;

// What a node editor or a read-only node preview works on. The content and
// problem states of editors and previews are keyed by the object that holds
// these arguments, never by their values: two openings of one node never
// share a state.
struct PreviewContentArgs {
    std::int64_t spectrumId = 0;
    NodePtr node;
    MindMapIndexPtr index;
    int initialProblemIndex = 0;
    // True where the node is not from the author's spectrum in edit (product,
    // analytics and reader previews); no problem contents are fetched then.
    bool previewOnly = false;
    std::optional<ProblemContentSource> contentSource;
    std::optional<std::int64_t> learningSpectrumId;
    std::optional<ViewerPreviewSource> viewerPreviewSource;
    std::optional<NodePreviewFlowSource> flowSource;
    // The index as it is now (the spectrum in edit's, which moves on while
    // the arguments are held); none while it is not known.
    std::function<MindMapIndexPtr()> indexGetter;
    // The node as the spectrum in edit holds it now, for a node of the
    // author's own; a reload shows that version.
    std::function<NodePtr()> liveNode;

    // The given source; else none for a preview-only node, else the owned spectrum.
    [[nodiscard]] ProblemContentSource effectiveContentSource() const;

    // A field given replaces its value; an index getter given as an empty
    // function removes the getter.
    struct Changes {
        std::optional<NodePtr> node;
        std::optional<MindMapIndexPtr> index;
        std::optional<int> initialProblemIndex;
        std::optional<std::function<MindMapIndexPtr()>> indexGetter;
    };
    [[nodiscard]] PreviewContentArgs copyWith(Changes changes) const;

    // The index to work with: the stored one for a preview-only node; else
    // the getter's answer (the stored one when it gives none); else
    // `fallback`, or the stored one without a fallback.
    [[nodiscard]] MindMapIndexPtr mindMapIndexOr(const MindMapIndexPtr& fallback) const;
};

using PreviewArgsPtr = std::shared_ptr<const PreviewContentArgs>;

}  // namespace editor
