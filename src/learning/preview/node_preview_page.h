#pragma once

#include "learning/preview/preview_content_args.h"
#include "platform/ui/themed.h"

#include <QWidget>

#include <qcoro/qcorotask.h>

#include <functional>
#include <vector>

namespace platform::state {
class Container;
}

namespace learning::preview {

class NodePreviewPanel;

// The views after the header's title (a report menu, for instance), built
// anew for each page.
using NodePreviewActions = std::function<std::vector<QWidget*>()>;

// A node preview on a page of its own: "预览节点" with the back control
// before it and the actions after it, over the scrolling panel.
class NodePreviewPage : public platform::ui::Themed<QWidget> {
    Q_OBJECT

public:
    NodePreviewPage(platform::state::Container& container, PreviewArgsPtr args, NodePreviewActions actions = {},
                    QWidget* parent = nullptr);
    ~NodePreviewPage() override;

    [[nodiscard]] NodePreviewPanel* panel() const { return panel_; }

private:
    NodePreviewPanel* panel_;
};

// Pushes the preview page over `context` (inside the state container
// around it) and completes when it is closed (its back control or Escape).
QCoro::Task<> pushNodePreviewPage(QWidget* context, PreviewArgsPtr args, NodePreviewActions actions = {});

}  // namespace learning::preview
