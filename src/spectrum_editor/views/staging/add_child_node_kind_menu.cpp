/*
 * Builds a column of clickable tiles from a fixed table, one tile for each row, and appends a tile
 * for picking an existing node when the caller allows it. A click changes nothing here: it emits
 * kindChosen with the row's kind, or pickChosen, and whoever listens acts on it. The kind tiles
 * are also kept in a list beside their kinds, which is what tileFor searches.
 */
#include "spectrum_editor/views/staging/add_child_node_kind_menu.h"

#include "platform/ui/icons.h"
#include "platform/ui/label.h"
#include "platform/ui/list_tile.h"
#include "platform/ui/tile_group.h"
#include "content/toolbar/node_kind_chip.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace workspace {
namespace {

using editor::models::ServerNodeKind;
namespace ui = platform::ui;

struct KindEntry {
    ServerNodeKind kind;
    const char* title;
    const char* subtitle;
};

// The rows' order is the tiles' order on screen. A new row gets its tile, object name, click
// signal and tileFor lookup from the constructor's loop without further changes.
constexpr KindEntry kEntries[] = {
    {ServerNodeKind::problem, "新增题型节点", "用于承载题目与解析，是组织题谱结构的主要节点类型。"},
    {ServerNodeKind::section, "新增精讲节点", "写概念、公式、解题方法，没有练习题，读者点进来就能查阅知识。"},
    {ServerNodeKind::directory, "新增导学节点", "用于分组下级节点，并在理解前介绍接下来要进入的板块。"},
};

// The kind chip, 8 of space and the title on one line.
QWidget* kindTitle(ServerNodeKind kind, const QString& title) {
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    auto* chip = new content::toolbar::NodeKindChip(kind);
    chip->setFixedSize(10, 10);
    layout->addWidget(chip);
    auto* label = new ui::Label(title);
    label->setTextFormat(Qt::PlainText);
    layout->addWidget(label, 1);
    return row;
}

}  // namespace

AddChildNodeKindMenu::AddChildNodeKindMenu(bool canPick, QWidget* parent) : QWidget(parent) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    auto* group = new ui::TileGroup;
    column->addWidget(group);
    for (const KindEntry& entry : kEntries) {
        auto* subtitle = new ui::Label(QString::fromUtf8(entry.subtitle));
        subtitle->setTextFormat(Qt::PlainText);
        subtitle->setWordWrap(true);
        auto* tile = group->addTile(kindTitle(entry.kind, QString::fromUtf8(entry.title)),
                                    new ui::IconView(ui::icons::chevronRight, 18), subtitle);
        tile->setClickable(true);
        // The name ends in the enum's numeric value, so renumbering ServerNodeKind renames the
        // tiles.
        tile->setObjectName(QStringLiteral("add-node-kind-%1").arg(int(entry.kind)));
        connect(tile, &ui::ListTile::clicked, this, [this, kind = entry.kind] { emit kindChosen(kind); });
        tiles_.emplace_back(entry.kind, tile);
    }
    // Without canPick the member pickTile_ stays null, and so does what pickTile() returns.
    if (canPick) {
        auto* title = new ui::Label(QString::fromUtf8(kPasteBoardPickTitle));
        pickTile_ = group->addTile(title, new ui::IconView(ui::icons::chevronRight, 18));
        pickTile_->setLeading(new ui::IconView(QStringLiteral("inventory_2"), 18));
        pickTile_->setClickable(true);
        pickTile_->setObjectName(QStringLiteral("paste-board-pick-tile"));
        connect(pickTile_, &ui::ListTile::clicked, this, [this] { emit pickChosen(); });
    }
}

// Returns null for a kind that has no row in the table; the pick tile is not in this list.
ui::ListTile* AddChildNodeKindMenu::tileFor(ServerNodeKind kind) const {
    for (const auto& [k, tile] : tiles_)
        if (k == kind) return tile;
    return nullptr;
}

}  // namespace workspace
