#include "spectrum_editor/views/mindmap/canvas/mind_map_index_source.h"

namespace mindmap::canvas {

layout::NodeKind layoutKindOf(protocol::models::ServerNodeKind kind) {
    switch (kind) {
    case protocol::models::ServerNodeKind::directory: return layout::NodeKind::directory;
    case protocol::models::ServerNodeKind::section: return layout::NodeKind::section;
    case protocol::models::ServerNodeKind::problem: break;
    }
    return layout::NodeKind::problem;
}

MindMapIndexSource::MindMapIndexSource(std::shared_ptr<const editor::MindMapIndex> index) : index_(std::move(index)) {
    if (!index_) {
        graph_ = std::make_shared<const layout::TreeGraph>();
        return;
    }
    const auto& nodes = index_->nodes();
    entries_.reserve(qsizetype(nodes.size()));
    for (const auto& record : nodes) {
        if (!record) continue;
        const QString id = record->id().toString();
        // With duplicate ids the index keeps the last node; so does this.
        const auto& kept = index_->node(record->id());
        Entry entry{kept, {layoutKindOf(kept->kind()), {}}};
        const auto& children = index_->children(record->id());
        entry.node.childIds.reserve(qsizetype(children.size()));
        for (const auto& child : children) entry.node.childIds << child->id().toString();
        entries_.insert(id, std::move(entry));
    }
    for (const auto& edge : index_->roots()) roots_ << edge.childId.toString();
    graph_ = std::make_shared<const layout::TreeGraph>(layout::TreeGraph::resolve(*this));
    recordsByNumber_.reserve(std::size_t(graph_->size()));
    for (int number = 0; number < graph_->size(); ++number) recordsByNumber_.push_back(record(graph_->node(number).id));
}

const editor::NodePtr& MindMapIndexSource::recordAt(int number) const {
    static const editor::NodePtr none;
    return number >= 0 && std::size_t(number) < recordsByNumber_.size() ? recordsByNumber_[std::size_t(number)] : none;
}

std::optional<layout::TreeNode> MindMapIndexSource::node(const QString& id) const {
    const auto it = entries_.constFind(id);
    if (it == entries_.cend()) return std::nullopt;
    return it->node;
}

editor::NodePtr MindMapIndexSource::record(const QString& id) const {
    const auto it = entries_.constFind(id);
    return it == entries_.cend() ? nullptr : it->record;
}

}  // namespace mindmap::canvas
