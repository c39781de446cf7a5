/*
 * Chooses where a node's problem contents and its mind map index come from, falling back in a
 * fixed order. A source keeps one id for either kind, and the two getters throw unless the kind
 * matches, so that a product id is never taken for a spectrum id.
 */
#include "spectrum_editor/session/node_sessions/preview_content_args.h"

#include "platform/core/failure.h"

namespace editor {

std::int64_t ProblemContentSource::spectrumId() const {
    if (kind != ProblemContentSourceKind::ownedSpectrum)
        throw platform::StateError(QStringLiteral("当前内容来源不提供 spectrumId"));
    return id;
}

std::int64_t ProblemContentSource::spectrumProductId() const {
    if (kind != ProblemContentSourceKind::publishedProduct)
        throw platform::StateError(QStringLiteral("当前内容来源不提供 spectrumProductId"));
    return id;
}

ProblemContentSource PreviewContentArgs::effectiveContentSource() const {
    if (contentSource) return *contentSource;
    // Reached only without an explicit source, which wins even for a preview-only node. The 0 is
    // never handed out, since both getters throw for a disabled source.
    if (previewOnly) return {ProblemContentSourceKind::disabled, 0};
    return {ProblemContentSourceKind::ownedSpectrum, spectrumId};
}

PreviewContentArgs PreviewContentArgs::copyWith(Changes changes) const {
    auto copy = *this;
    // The outer optional tells whether a change was given, so one that holds a null pointer sets
    // the node to null.
    if (changes.node) copy.node = std::move(*changes.node);
    if (changes.index) copy.index = std::move(*changes.index);
    if (changes.initialProblemIndex) copy.initialProblemIndex = *changes.initialProblemIndex;
    if (changes.indexGetter) copy.indexGetter = std::move(*changes.indexGetter);
    return copy;
}

MindMapIndexPtr PreviewContentArgs::mindMapIndexOr(const MindMapIndexPtr& fallback) const {
    if (previewOnly) return index;
    if (indexGetter) {
        auto current = indexGetter();
        return current ? current : index;
    }
    return fallback ? fallback : index;
}

}  // namespace editor
