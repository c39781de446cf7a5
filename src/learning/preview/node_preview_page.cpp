/*
 * Puts a NodePreviewPanel on a page of its own and pushes that page as a route. The constructor
 * builds a fixed header above a scroll area holding the panel; loading, errors and content are the
 * panel's concern. pushNodePreviewPage hands the route a factory, so the page is built with the
 * container the route supplies.
 */
#include "learning/preview/node_preview_page.h"

#include "app/shared_views/small_shared_views.h"
#include "learning/preview/node_preview_panel.h"
#include "platform/ui/label.h"
#include "platform/ui/scroll_area.h"
#include "spectrum_editor/session/node_actions/node_editor_route.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace learning::preview {

namespace ui = platform::ui;

// The panel is created without a parent and is adopted by the scroll area further down.
NodePreviewPage::NodePreviewPage(platform::state::Container& container, PreviewArgsPtr args,
                                 NodePreviewActions actions, QWidget* parent)
    : Themed<QWidget>(parent), panel_(new NodePreviewPanel(container, std::move(args))) {
    setObjectName(QStringLiteral("node-preview-page"));
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Window);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(12, 12, 12, 12);
    column->setSpacing(8);
    auto* header = new QHBoxLayout;
    header->setSpacing(12);
    header->addWidget(new app::shared_views::AppBackButton);
    auto* title = new ui::Label(QStringLiteral("预览节点"), ui::TextRole::titleMedium);
    title->setObjectName(QStringLiteral("node-preview-page-title"));
    header->addWidget(title);
    header->addStretch();
    // An empty function would throw when called, hence the test. The stretch added before this
    // point pushes the actions to the far end of the header.
    if (actions)
        for (auto* action : actions()) header->addWidget(action);
    column->addLayout(header);
    auto* area = new ui::ScrollArea;
    area->setFrameShape(QFrame::NoFrame);
    area->setWidgetResizable(true);
    area->setWidget(panel_);
    column->addWidget(area, 1);
}

NodePreviewPage::~NodePreviewPage() = default;

QCoro::Task<> pushNodePreviewPage(QWidget* context, PreviewArgsPtr args, NodePreviewActions actions) {
    // The factory owns args and actions and passes copies to the page, so neither depends on the
    // caller's variables once the route is pushed.
    co_await editor::pushPageRoute(context, [args = std::move(args), actions = std::move(actions)](
                                                platform::state::Container& container) -> QWidget* {
        return new NodePreviewPage(container, args, actions);
    });
}

}  // namespace learning::preview
