#pragma once

#include "spectrum_editor/session/node_actions/node_editor_route.h"

#include <QString>

#include <cstdint>
#include <unordered_map>

namespace node_editor {

// The editor input of each visited node, made once per node, bound version
// and panel fingerprint: a rebuild of the panel that changed nothing the
// node's input is made of hands its page the very same arguments.
class PreviewArgsCache {
public:
    // Keyed node id ":" bound version (-1 unbound) ":" fingerprint text; a
    // new key of a node replaces its older one.
    [[nodiscard]] const editor::PreviewContentArgs& previewArgsFor(const editor::EditMindmapState& state,
                                                                   const editor::NodePtr& node, std::int64_t spectrumId,
                                                                   std::int64_t boundVersion,
                                                                   const QString& fingerprint);
    // Every key of the node (the pool's eviction).
    void dropPreviewArgsOfNode(const editor::Uuid& nodeId);
    void clear() { args_.clear(); }
    [[nodiscard]] std::size_t size() const { return args_.size(); }

private:
    std::unordered_map<QString, editor::PreviewContentArgs> args_;
};

}  // namespace node_editor
