#include "node_editor/panel/preview_args_cache.h"

namespace node_editor {

const editor::PreviewContentArgs& PreviewArgsCache::previewArgsFor(const editor::EditMindmapState& state,
                                                                   const editor::NodePtr& node, std::int64_t spectrumId,
                                                                   std::int64_t boundVersion,
                                                                   const QString& fingerprint) {
    const QString key = node->id().toString() + QLatin1Char(':') + QString::number(boundVersion) + QLatin1Char(':') +
                        fingerprint;
    const auto found = args_.find(key);
    if (found != args_.end()) return found->second;
    // A node's older keys cannot come back but by an undo, whose arguments
    // are made again as cheaply: the cache holds one entry per visited node.
    dropPreviewArgsOfNode(node->id());
    return args_.emplace(key, editor::buildPreviewContentArgs(state, spectrumId, node)).first->second;
}

void PreviewArgsCache::dropPreviewArgsOfNode(const editor::Uuid& nodeId) {
    const QString prefix = nodeId.toString() + QLatin1Char(':');
    std::erase_if(args_, [&prefix](const auto& entry) { return entry.first.startsWith(prefix); });
}

}  // namespace node_editor
