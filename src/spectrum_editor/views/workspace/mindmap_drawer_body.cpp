/*
 * Builds the drawer's column of action tiles beside a close button, and opens the help dialog on
 * the spectrum tree. Each usable tile starts its row's coroutine through startReportedFlowOnce,
 * while the others are shown disabled. The rows and their tiles are kept in two lists of the same
 * order, which tileOf depends on.
 */
#include "spectrum_editor/views/workspace/mindmap_drawer_body.h"

#include "app/shared_views/shared_view_factories.h"
#include "platform/ui/button.h"
#include "platform/ui/dialog.h"
#include "platform/ui/label.h"
#include "platform/ui/list_tile.h"
#include "platform/ui/scroll_area.h"
#include "platform/ui/tile_group.h"
#include "spectrum_editor/views/staging/reported_flow.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace workspace {

namespace ui = platform::ui;

MindmapDrawerSheetBody::MindmapDrawerSheetBody(std::vector<editor::MindmapDrawerRow> rows, QWidget* parent)
    : Themed<QWidget>(parent), rows_(std::move(rows)) {
    setObjectName(QStringLiteral("mindmap-drawer-body"));
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Window);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(12, 12, 4, 12);
    row->setSpacing(4);
    auto* column = new QWidget;
    auto* stack = new QVBoxLayout(column);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(8);
    auto* heading = new ui::Label(QStringLiteral("快捷操作"), ui::TextRole::titleMedium);
    stack->addWidget(heading);
    auto* group = new ui::TileGroup;
    // One flag for the whole drawer, not one per row: every click handler holds the same pointer,
    // so what a started flow notes in it is seen by the other tiles too.
    auto running = std::make_shared<bool>(false);
    for (const auto& entry : rows_) {
        auto* tile = new ui::ListTile(entry.title, entry.subtitle.value_or(QString()));
        tile->setObjectName(QStringLiteral("drawer-tile-") + entry.key);
        // A row marked enabled but without an action would have nothing to run, so its tile is
        // disabled as well.
        const bool enabled = entry.enabled && static_cast<bool>(entry.action);
        tile->setEnabled(enabled);
        tile->setClickable(enabled);
        group->addCustomTile(tile);
        // Disabled tiles are stored too, before the continue below; skipping them would shift the
        // later tiles against their rows.
        tiles_.push_back(tile);
        if (!enabled) continue;
        // Action and key are copied into the handler. A row with the key "export" would run under
        // the name "MindmapDrawer.export". The action gets the drawer as a QPointer, which turns
        // null if the drawer is destroyed while the flow runs.
        connect(tile, &ui::ListTile::clicked, this, [this, action = entry.action, key = entry.key, running] {
            startReportedFlowOnce(this, QStringLiteral("MindmapDrawer.") + key, running,
                                  [action](QPointer<QWidget> body) -> QCoro::Task<> { co_await action(body); });
        });
    }
    stack->addWidget(group);
    // Takes up the spare height, so the tiles stay together at the top.
    stack->addStretch(1);
    auto* scroll = new ui::ScrollArea;
    scroll->setWidgetResizable(true);
    scroll->setWidget(column);
    row->addWidget(scroll, 1);
    auto* close = ui::Button::iconButton(QStringLiteral("chevron_left"));
    close->setObjectName(QStringLiteral("mindmap-drawer-close"));
    connect(close, &QAbstractButton::clicked, this, [this] { ui::closeModalOf(this); });
    row->addWidget(close, 0, Qt::AlignTop);
}

ui::ListTile* MindmapDrawerSheetBody::tileOf(const QString& key) const {
    // With a repeated key the first row wins; an unknown key gives null, which the caller must
    // expect.
    for (std::size_t i = 0; i < rows_.size(); ++i)
        if (rows_[i].key == key) return tiles_[i];
    return nullptr;
}

QString spectrumTreeHelpText() {
    return QStringLiteral(
        "题谱用节点搭建知识树，读者可沿树形结构逐级理解内容。\n"
        "如需快速了解从创建题谱、组织节点到读者端学习的完整流程，可通过下方链接观看约 7–8 分钟的完整教学片。");
}

QCoro::Task<> showSpectrumTreeHelp(QWidget* context) {
    const auto& show = app::shared_views::sharedViewFactories().showHelpTextWithVideoDialog;
    // Without a registered dialog factory or a context widget the task ends at once and shows
    // nothing.
    if (!show || !context) co_return;
    co_await show(context, QString::fromUtf8(kSpectrumTreeHelpTitle), spectrumTreeHelpText(),
                  QStringLiteral("author.tutorial.linear_relation_full"));
}

}  // namespace workspace
