#pragma once

#include "platform/state/subscription.h"
#include "spectrum_editor/views/staging/node_list_row_looks.h"

#include <QObject>

#include <cstdint>

#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

#include <optional>

namespace platform::state {
class Container;
class ProviderWatcher;
}  // namespace platform::state

namespace editor {
struct RollbackState;
}

// What a long node list (the staging library, the recycle bin) draws per
// row, kept from one change to the next: a change that leaves the map as it
// was (the staging library losing an entry) works out nothing again for the
// rows it keeps. Each listed node keeps one subscription to its sync look for
// as long as it is listed; a look that changes updates its row and asks the
// owner once, posted, to show the lists again, however many change together.
namespace workspace {

class NodeListRowCache {
public:
    struct Row {
        NodeListRowLooks looks;
        bool isolated = false;
        int extra = 0;
        // What the row shows: its tile stays while this does.
        qint64 key = 0;
    };

    NodeListRowCache(QObject* owner, platform::state::Container& container, std::function<void()> changed);
    ~NodeListRowCache();
    NodeListRowCache(const NodeListRowCache&) = delete;
    NodeListRowCache& operator=(const NodeListRowCache&) = delete;

    // Starts a pass over the listed nodes and gives the map's display as a
    // list reads it (buildNodeListDisplay), worked out again only when the
    // snapshot or the spectrum changed, or while the rollback view
    // (`rollback`, null when it is off) shows.
    const WorkspaceMindmapDisplay& beginPass(const editor::EditMindmapState& state,
                                             const editor::RollbackState* rollback);
    // The node's row in this pass. `isolated` is asked only when the map
    // changed or the node is new to the list; `extra` is what else the row
    // shows.
    const Row& row(const editor::NodePtr& node, int extra, const std::function<bool()>& isolated = {});
    // Ends the pass: the nodes it did not list lose their subscription.
    void endPass();

private:
    struct Entry;

    QObject* owner_;
    platform::state::Container* container_;
    std::function<void()> changed_;
    const editor::EditMindmapState* state_ = nullptr;
    // Every listed node's entry, kept in place across passes: moving each
    // into a new table per pass cost a hash node per row on every change.
    std::unordered_map<const void*, std::unique_ptr<Entry>> entries_;
    // The entries in the order the last pass and this one listed them: a
    // pass mostly lists the last one's nodes in their order, a few taken out
    // or put in, so a row is looked for a few places past the last match
    // before the table is asked.
    std::vector<Entry*> lastOrder_;
    std::vector<Entry*> order_;
    std::size_t cursor_ = 0;
    // The pass running now (or next); an entry listed in it carries it.
    std::uint64_t pass_ = 1;
    // The map the display and the rows' marks were worked out for.
    const void* snapshot_ = nullptr;
    const void* spectrum_ = nullptr;
    bool rollback_ = false;
    bool mapChanged_ = true;
    WorkspaceMindmapDisplay display_;
    std::shared_ptr<bool> posted_ = std::make_shared<bool>(false);
};

// The rollback view's state while it shows, else none. Outside it only the
// switch is watched: the rest of the state changes with every edit and
// does not change what the lists show.
[[nodiscard]] std::optional<editor::RollbackState> watchShownRollback(platform::state::ProviderWatcher& watcher);

}  // namespace workspace
