/*
 * Offers the node kinds from a fixed table as tiles in a bottom sheet, and supplies the plus
 * button that opens it. A press on the button awaits the sheet, and a press on a tile awaits the
 * flow that creates a staged node of that kind and edits it. Both go through startReportedFlowOnce
 * with a shared running flag.
 */
#include "spectrum_editor/views/staging/paste_board_add_node_sheet.h"

#include "platform/ui/button.h"
#include "platform/ui/icons.h"
#include "platform/ui/list_tile.h"
#include "platform/ui/tile_group.h"
#include "platform/ui/tooltip.h"
#include "spectrum_editor/session/staging/paste_board_entry.h"
#include "spectrum_editor/session/views/named_bottom_sheet.h"
#include "spectrum_editor/views/staging/reported_flow.h"

#include <QVBoxLayout>

namespace workspace {
namespace {

namespace ui = platform::ui;
using platform::state::Container;
using editor::models::ServerNodeKind;

}  // namespace

QWidget* buildPasteBoardAddNodeSheet(Container& container) {
    auto* sheet = new QWidget;
    sheet->setObjectName(QStringLiteral("PasteBoardAddNodeBottomSheet"));
    sheet->setAutoFillBackground(true);
    sheet->setBackgroundRole(QPalette::Window);
    auto* column = new QVBoxLayout(sheet);
    column->setContentsMargins(16, 16, 16, 16);
    auto* group = new ui::TileGroup;
    Container* c = &container;
    // One flag serves the whole sheet, unlike the node panel, where each tile has its own: while
    // one kind's flow runs, a press on another kind finds the same flag set.
    auto running = std::make_shared<bool>(false);
    for (const auto& entry : kNewNodeKindTiles) {
        auto* tile = new ui::ListTile(QString::fromUtf8(entry.title), QString::fromUtf8(entry.subtitle));
        // The table's key makes the name, so the entry with key "section" is found as
        // "paste-board-add-section".
        tile->setObjectName(QStringLiteral("paste-board-add-") + QString::fromLatin1(entry.key));
        tile->setLeading(new ui::IconView(QString::fromLatin1(entry.icon)));
        tile->setClickable(true);
        group->addCustomTile(tile);
        const ServerNodeKind kind = entry.kind;
        QObject::connect(tile, &ui::ListTile::clicked, tile, [tile, c, kind, running] {
            startReportedFlowOnce(tile, QStringLiteral("PasteBoardAddNodeSheet"), running,
                                  [c, kind](QPointer<QWidget> context) -> QCoro::Task<> {
                                      // The guarded pointer is tested because the tile may already
                                      // be gone when the flow starts; then no node is created.
                                      if (context) co_await editor::createStagedNodeAndEdit(context, *c, kind);
                                  });
        });
    }
    column->addWidget(group);
    return sheet;
}

QCoro::Task<> showPasteBoardAddNodeSheet(QWidget* context, Container& container) {
    // Only the address is kept across the suspension, so the container has to live until the
    // sheet's await returns.
    Container* c = &container;
    (void)co_await editor::showNamedBottomSheet([c] { return buildPasteBoardAddNodeSheet(*c); }, context,
                                                editor::SheetSide::bottomToTop,
                                                QStringLiteral("PasteBoardAddNodeBottomSheet"));
}

QWidget* buildPasteBoardAddNodeButton(Container& container) {
    auto* button = ui::Button::iconButton(QStringLiteral("add"));
    button->setObjectName(QStringLiteral("paste-board-add-node"));
    new ui::Tooltip(button, QStringLiteral("新增节点到暂存库"));
    Container* c = &container;
    // The button's flow awaits the whole sheet call, so the flag covers that time and not just the
    // press, which keeps quick clicks from stacking sheets.
    auto running = std::make_shared<bool>(false);
    QObject::connect(button, &QAbstractButton::clicked, button, [button, c, running] {
        startReportedFlowOnce(button, QStringLiteral("PasteBoardAddNodeButton"), running,
                              [c](QPointer<QWidget> context) -> QCoro::Task<> {
                                  if (context) co_await showPasteBoardAddNodeSheet(context, *c);
                              });
    });
    return button;
}

}  // namespace workspace
