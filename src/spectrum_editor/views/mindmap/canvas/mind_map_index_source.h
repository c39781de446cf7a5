#pragma once

#include "spectrum_editor/session/index/id_slot_table.h"
#include "spectrum_editor/session/index/mind_map_index.h"
#include "spectrum_editor/views/mindmap/layout/tree_graph.h"

#include <QHash>

#include <memory>
#include <mutex>

namespace mindmap::canvas {

// The mind map's view of the editing session's node index: its roots in
// root order, a node by id, and its children in edge order (a child listed
// twice stays twice; several parents and cycles are the layout's to handle).
// The index never changes, so its nodes are numbered once, here, straight
// from its records, and the graph is lent to every rebuild.
//
// An edit makes a new index that shares most records with the one before.
// Given the source over that earlier index, a shared record takes its id text
// from there instead of formatting its id again; the earlier source is not
// kept.
class MindMapIndexSource final : public layout::TreeSource {
public:
    explicit MindMapIndexSource(std::shared_ptr<const editor::MindMapIndex> index,
                                const MindMapIndexSource* previous = nullptr);

    [[nodiscard]] QStringList rootIds() const override { return roots_; }
    [[nodiscard]] std::optional<layout::TreeNode> node(const QString& id) const override;
    [[nodiscard]] int nodeCountHint() const override { return graph_->size(); }
    [[nodiscard]] std::shared_ptr<const layout::TreeGraph> graph() const override { return graph_; }

    // The record behind an id the layout names, or null.
    [[nodiscard]] editor::NodePtr record(const QString& id) const;
    // The record behind an id text the graph itself holds (the layout passes
    // those to its callbacks), found without hashing; any other text is
    // looked up as `record` does.
    [[nodiscard]] const editor::NodePtr& recordOfGraphId(const QString& id) const;
    // The record behind a node number of the graph; numbers out of range give null.
    [[nodiscard]] const editor::NodePtr& recordAt(int number) const;
    // The graph's number of the node, if the index holds it.
    [[nodiscard]] std::optional<int> numberOf(const editor::Uuid& id) const {
        const auto number = numberOfId_.find(id);
        return number ? std::optional<int>(int(*number)) : std::nullopt;
    }
    [[nodiscard]] const std::shared_ptr<const editor::MindMapIndex>& index() const { return index_; }

private:
    std::shared_ptr<const editor::MindMapIndex> index_;
    QStringList roots_;
    // Every node of the index, numbered in the index's order.
    std::shared_ptr<const layout::TreeGraph> graph_;
    std::vector<editor::NodePtr> records_;  // by number
    editor::IdSlotTable numberOfId_;
    // Numbers by id text, built on the first look-up by text: a rebuild
    // walks numbers and rarely asks.
    const QHash<QString, int>& numbers() const;
    mutable std::once_flag numbersBuilt_;
    mutable QHash<QString, int> numbers_;
};

[[nodiscard]] layout::NodeKind layoutKindOf(protocol::models::ServerNodeKind kind);

}  // namespace mindmap::canvas
