/*
 * Numbers the nodes of an index into one flat graph for the layout, and answers lookups by number
 * or by id text. The constructor builds the numbering, the child lists and the roots once, keeping
 * records_ and the graph's nodes in step so that one number serves both. The hash from id text to
 * number is made at the first lookup that needs it, under call_once, so that concurrent const
 * lookups build it a single time.
 */
#include "spectrum_editor/views/mindmap/canvas/mind_map_index_source.h"

namespace mindmap::canvas {

// The reverse of recordKindOf in the map painter; a new kind has to be added to both.
layout::NodeKind layoutKindOf(protocol::models::ServerNodeKind kind) {
    switch (kind) {
    case protocol::models::ServerNodeKind::directory: return layout::NodeKind::directory;
    case protocol::models::ServerNodeKind::section: return layout::NodeKind::section;
    case protocol::models::ServerNodeKind::problem: break;
    }
    return layout::NodeKind::problem;
}

MindMapIndexSource::MindMapIndexSource(std::shared_ptr<const editor::MindMapIndex> index,
                                       const MindMapIndexSource* previous)
    : index_(std::move(index)) {
    if (!index_) {
        // An empty graph in place of null lets the lookups read graph_ without a test.
        graph_ = std::make_shared<const layout::TreeGraph>();
        return;
    }
    const auto& nodes = index_->nodes();
    std::vector<layout::TreeGraph::Node> numbered;
    numbered.reserve(nodes.size());
    records_.reserve(nodes.size());
    // Numbered by id in one flat table: one probe per node and per edge,
    // where a hash map of records cost several.
    numberOfId_ = editor::IdSlotTable(nodes.size());
    const auto idTextOf = [previous](const editor::NodePtr& record, std::size_t position) {
        // A reused QString shares its text with the previous source, which spares formatting the
        // id again.
        if (previous) {
            // After an edit most records keep their place; any node of the
            // same id has the same text.
            if (position < previous->records_.size() && previous->records_[position] == record)
                return previous->graph_->node(int(position)).id;
            if (const auto number = previous->numberOfId_.find(record->id()))
                return previous->graph_->node(int(*number)).id;
        }
        return record->id().toString();
    };
    for (const auto& record : nodes) {
        // A null record takes no number, so from there on numbers run behind positions in `nodes`.
        if (!record) continue;
        const auto next = std::uint32_t(numbered.size());
        // Answers the number the id already has, or `next` if it is new. Ids A, B, A get 0 and 1,
        // and the third record then replaces the one at 0.
        const auto number = numberOfId_.insert(record->id(), next);
        if (number == next) {
            numbered.push_back({idTextOf(record, next), layoutKindOf(record->kind()), 0, 0});
            records_.push_back(record);
        } else {
            // With duplicate ids the index keeps the last node; so does this.
            numbered[number].kind = layoutKindOf(record->kind());
            records_[number] = record;
        }
    }
    const auto numberOf = [&](const editor::NodePtr& record) {
        // A record that is null or not numbered gives -1, and its edge is dropped below.
        if (!record) return -1;
        const auto number = numberOfId_.find(record->id());
        return number ? int(*number) : -1;
    };

    std::vector<int> children;
    children.reserve(nodes.size());
    for (int number = 0; number < int(numbered.size()); ++number) {
        // Child lists lie end to end in one array: if node 0 has two children and node 1 has
        // three, they start at 0 and 2. A node without children gets a count of 0.
        const int first = int(children.size());
        // Edge order; a child listed twice stays twice.
        for (const auto& child : index_->children(records_[std::size_t(number)]->id())) {
            if (const int n = numberOf(child); n >= 0) children.push_back(n);
        }
        numbered[std::size_t(number)].firstChild = first;
        numbered[std::size_t(number)].childCount = int(children.size()) - first;
    }
    std::vector<int> roots;
    for (const auto& edge : index_->roots()) {
        // The text is kept for each root edge, even when its node is not found, so roots_ can be
        // longer than the graph's roots.
        roots_ << edge.childId.toString();
        if (const int n = numberOf(index_->node(edge.childId)); n >= 0) roots.push_back(n);
    }
    graph_ = std::make_shared<const layout::TreeGraph>(std::move(numbered), std::move(children), std::move(roots));
}

const QHash<QString, int>& MindMapIndexSource::numbers() const {
    std::call_once(numbersBuilt_, [this] {
        numbers_.reserve(graph_->size());
        for (int number = 0; number < graph_->size(); ++number) numbers_.insert(graph_->node(number).id, number);
    });
    return numbers_;
}

std::optional<layout::TreeNode> MindMapIndexSource::node(const QString& id) const {
    const auto& numbers = this->numbers();
    const auto it = numbers.constFind(id);
    if (it == numbers.cend()) return std::nullopt;
    layout::TreeNode node{graph_->node(*it).kind, {}};
    for (const int child : graph_->childrenOf(*it)) node.childIds << graph_->node(child).id;
    return node;
}

editor::NodePtr MindMapIndexSource::record(const QString& id) const {
    const auto& numbers = this->numbers();
    const auto it = numbers.constFind(id);
    return it == numbers.cend() ? nullptr : records_[std::size_t(*it)];
}

// An id that is itself a field of the graph's nodes is recognised by its address, which gives its
// number by division without hashing the text. Other strings go through the hash. This relies on
// the nodes lying in one contiguous array.
const editor::NodePtr& MindMapIndexSource::recordOfGraphId(const QString& id) const {
    if (graph_->size() > 0) {
        const auto* first = reinterpret_cast<const char*>(&graph_->node(0).id);
        const auto* at = reinterpret_cast<const char*>(&id);
        if (at >= first) {
            const auto number = std::size_t(at - first) / sizeof(layout::TreeGraph::Node);
            // Comparing the addresses confirms the guess, as the division alone rounds down and
            // would also accept an address inside a node.
            if (number < std::size_t(graph_->size()) && &graph_->node(int(number)).id == &id) return recordAt(int(number));
        }
    }
    const auto& numbers = this->numbers();
    const auto it = numbers.constFind(id);
    return recordAt(it == numbers.cend() ? -1 : *it);
}

const editor::NodePtr& MindMapIndexSource::recordAt(int number) const {
    // Static, so that the reference returned for a number out of range, such as -1, stays valid
    // after the call.
    static const editor::NodePtr none;
    return number >= 0 && std::size_t(number) < records_.size() ? records_[std::size_t(number)] : none;
}

}  // namespace mindmap::canvas
