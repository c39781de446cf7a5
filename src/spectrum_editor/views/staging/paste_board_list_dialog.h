#pragma once

#include "spectrum_editor/views/staging/list_dialog_frame.h"
#include "spectrum_editor/session/common/records.h"
#include "spectrum_editor/views/staging/node_list_row_cache.h"

#include <qcoro/qcorotask.h>

#include <memory>
#include <utility>
#include <vector>

namespace platform::state {
class Container;
class ProviderWatcher;
}  // namespace platform::state

namespace app::shared_views {
class HelpTopicCard;
}

namespace mindmap::lists {
class NodeListView;
}

namespace editor {
class MindmapSnapshot;
}

// The staging library (暂存库): the staged nodes with their sync looks, the
// missing ones, and per row the way out of the library. It follows the
// staging library, the edit state and the rollback view, keeping the rows
// whose node and looks did not change.
namespace workspace {

class PasteBoardListDialog : public ListDialogFrame {
    Q_OBJECT

public:
    // `replayCount` 1 right after the first-open help was shown, else 0.
    PasteBoardListDialog(platform::state::Container& container, int replayCount, QWidget* parent = nullptr);

    // The list while there are entries, else null.
    [[nodiscard]] mindmap::lists::NodeListView* list() const { return list_; }
    [[nodiscard]] app::shared_views::HelpTopicCard* helpCard() const { return help_; }
    [[nodiscard]] int replayCount() const { return replayCount_; }

private:
    void rebuild();

    platform::state::ProviderWatcher* watcher_ = nullptr;
    NodeListRowCache rows_;
    app::shared_views::HelpTopicCard* help_;
    mindmap::lists::NodeListView* list_ = nullptr;
    int replayCount_;
    // The last pass's ids and nodes, found again by place while the
    // snapshot is the same: most passes only take an id out.
    std::shared_ptr<const editor::MindmapSnapshot> lastSnapshot_;
    std::vector<std::pair<editor::Uuid, editor::NodePtr>> lastNodes_;
};

// A missing entry's title: "节点缺失 (" + the id's first 6 characters + ")".
[[nodiscard]] QString missingStagedNodeTitle(const QString& id);

QCoro::Task<> showPasteBoardListDialog(QWidget* context, platform::state::Container& container, bool helpShown);

}  // namespace workspace
