#pragma once

#include "spectrum_editor/session/common/records.h"

#include <QWidget>

#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

namespace editor {
struct NodePanelSheetRequest;
}
namespace platform::state {
class Container;
class ProviderWatcher;
}  // namespace platform::state

namespace workspace {

// The node's kind chip and its title on a secondary button; pressing the
// button opens the node's page (the child-node editor page of its slot).
class NodeSyncBadge : public QWidget {
    Q_OBJECT

public:
    NodeSyncBadge(platform::state::Container& container, editor::NodePtr node, std::int64_t spectrumId,
                  QWidget* parent = nullptr);
};

// The row of the device-local marks under the sheet's header, filled by the
// node editor shell; an empty area until then.
using NodeIdentityRowFactory =
    std::function<QWidget*(platform::state::Container& container, std::int64_t spectrumId, const editor::Uuid& nodeId)>;
[[nodiscard]] NodeIdentityRowFactory& nodeIdentityRowFactory();

// The content of "nodeButtomSheet": the sync header with the node's badge,
// in the editable mode its local marks and the change-order select, then the
// node's tiles. Built from the spectrum in edit each time it changes (the
// tapped node when the state no longer holds it; nothing while it reloads).
class NodePanelSheet : public QWidget {
    Q_OBJECT

public:
    NodePanelSheet(platform::state::Container& container, editor::NodePtr node, editor::NodePtr parent,
                   QWidget* parent_ = nullptr);

    [[nodiscard]] QString headerText() const { return headerText_; }

private:
    void update();

    platform::state::ProviderWatcher* watcher_;
    editor::NodePtr node_;
    editor::NodePtr parent_;
    QWidget* body_ = nullptr;
    QString headerText_;
};

// The node panel sheet slot: the sheet from the bottom, named by the
// request, with the page behind blurred while it is open.
[[nodiscard]] QCoro::Task<> showNodePanelSheet(editor::NodePanelSheetRequest request);

}  // namespace workspace
