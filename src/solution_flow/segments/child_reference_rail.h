#pragma once

#include "platform/ui/overlay_host.h"
#include "platform/ui/themed.h"
#include "spectrum_editor/session/node_actions/node_editor_route.h"

#include <QPointer>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>

namespace platform::state {
class Container;
class ProviderWatcher;
}  // namespace platform::state
namespace platform::ui {
class Tooltip;
}
namespace editor {
class SpectrumNodeLookup;
}

namespace solution_flow::segments {

class ChildReferenceHandle;

// Where the rail writes its close, so that the page can close the sheet
// (before it leaves, say) and wait until it has gone.
using CloseSideSheetCell = std::shared_ptr<std::function<QCoro::Task<>()>>;

// The node the flow editor edits, as the rail and its sheet resolve it.
struct ChildReferenceRailInputs {
    platform::state::Container* container = nullptr;
    std::shared_ptr<editor::SpectrumNodeLookup> lookup;
    editor::Uuid nodeId;
    // The page's record of the node, while no draft of it exists.
    editor::NodePtr node;
    // The node's arguments (spectrum, index) as they are now.
    std::function<editor::PreviewContentArgs()> args;
    CloseSideSheetCell closeSideSheet;
};

// The node's children as its open edit session sees them (the structure
// plus the session's pending links); 0 while the node cannot be found.
[[nodiscard]] int childReferenceCount(const ChildReferenceRailInputs& inputs);
// "管理当前节点的子节点结构（即时记入题谱）" with "暂无子节点" or the count.
[[nodiscard]] QString childReferenceRailTooltip(int count);

// The tab at the left edge of the flow editor that opens the child-node
// sheet from the left: the author manages the node's children there
// without leaving the flow, and every structural change goes into the
// spectrum at once. While the sheet is open only its own handle shows.
class ChildReferenceRail : public platform::ui::Themed<QWidget> {
    Q_OBJECT

public:
    explicit ChildReferenceRail(ChildReferenceRailInputs inputs, QWidget* parent = nullptr);
    ~ChildReferenceRail() override;

    QCoro::Task<> open();
    // Closes the sheet and completes once it has gone.
    QCoro::Task<> close();

    [[nodiscard]] bool isSheetOpen() const { return sheetOpen_; }
    [[nodiscard]] platform::ui::ModalRoute* sheet() const { return sheet_; }
    [[nodiscard]] ChildReferenceHandle* handle() const { return handle_; }
    [[nodiscard]] int childCount() const { return count_; }
    [[nodiscard]] QString tooltipText() const;

    [[nodiscard]] QSize sizeHint() const override;

private:
    void rebuild();
    [[nodiscard]] QWidget* buildSheetContent();
    void sheetGone();

    ChildReferenceRailInputs inputs_;
    platform::state::ProviderWatcher* watcher_;
    ChildReferenceHandle* handle_;
    platform::ui::Tooltip* tooltip_;
    QPointer<platform::ui::ModalRoute> sheet_;
    bool sheetOpen_ = false;
    bool sheetClosing_ = false;
    int count_ = 0;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

// Opens `content` as the sheet "solution-flow-child-reference-sheet" from
// the left of the overlay host around `context`, as wide as a side sheet
// may be there; the sheet's route, which closes it.
platform::ui::ModalRoute* showChildReferenceSheet(QWidget* context, std::function<QWidget*()> content);

// The sheet's body: the content with the close handle along its right edge,
// on the background colour with its right corners rounded.
class ChildReferenceSheetPanel : public platform::ui::Themed<QWidget> {
    Q_OBJECT

public:
    ChildReferenceSheetPanel(QWidget* content, int count, std::function<void()> onClose, QWidget* parent = nullptr);

    [[nodiscard]] ChildReferenceHandle* handle() const { return handle_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    ChildReferenceHandle* handle_;
};

}  // namespace solution_flow::segments
