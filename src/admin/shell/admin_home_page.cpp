/*
 * Builds the console's start page from one static table. The constructor walks the table and makes
 * a clickable tile of each row, and a click sends that row's path to the router that hosts the
 * page. A new tool therefore needs only a new row here, plus a route for its path.
 */
#include "admin/shell/admin_home_page.h"

#include "platform/router/page_host.h"
#include "platform/router/router.h"
#include "platform/ui/icons.h"
#include "platform/ui/label.h"
#include "platform/ui/list_tile.h"
#include "platform/ui/scroll_area.h"
#include "platform/ui/tile_group.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace admin {

const std::vector<AdminHomeEntry>& adminHomeEntries() {
    // Built on the first call and kept until the program ends, so callers may hold the returned
    // reference. The row order is both the display order and the source of the tiles' object
    // names.
    static const std::vector<AdminHomeEntry> entries = {
        {QStringLiteral("导出与编辑锁"), QStringLiteral("管理员导出题谱 JSON、查询/释放编辑锁。"),
         QStringLiteral("/admin/export-lock"), QStringLiteral("lock_open")},
        {QStringLiteral("崩溃工作台"), QStringLiteral("查看崩溃工单、追加备注、修改状态。"), QStringLiteral("/admin/crash"),
         QStringLiteral("bug_report")},
        {QStringLiteral("帮助视频链接"), QStringLiteral("维护问号说明的 B 站、抖音、小红书与浏览器兜底链接。"),
         QStringLiteral("/admin/help-topic-video"), QStringLiteral("ondemand_video")},
        {QStringLiteral("AI 提示词调试"), QStringLiteral("校验 AI 草稿、创建只读真实 UI 预览、运行沙盒保存。"),
         QStringLiteral("/admin/ai-prompt-debug"), QStringLiteral("psychology")},
        {QStringLiteral("示例题谱 Seed"),
         QStringLiteral("写入 linear-relation-demo 等 fixture；可选草稿或发布，学习需自授权。"),
         QStringLiteral("/admin/demo-spectrum-seed"), QStringLiteral("science")},
        {QStringLiteral("审核账号 Demo 代操作"),
         QStringLiteral("admin-on-behalf 查询/预检与代审核账号 draft 或 publishedProductOnly。"),
         QStringLiteral("/admin/review-demo-seed"), QStringLiteral("fact_check")},
        {QStringLiteral("用户余额加款"), QStringLiteral("运营入账：预检目标用户余额后增加可商用桶信用。"),
         QStringLiteral("/admin/user-balance-credit"), QStringLiteral("account_balance_wallet")},
        {QStringLiteral("宣发看板"), QStringLiteral("按邀请码看注册与充值聚合；可钉码，撤钉看有注册归因的用户。"),
         QStringLiteral("/admin/growth"), QStringLiteral("insights")},
    };
    return entries;
}

AdminHomePage::AdminHomePage(const QString& title, QWidget* parent) : Themed(parent) {
    setObjectName(QStringLiteral("admin-home-page"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* area = new platform::ui::ScrollArea;
    outer->addWidget(area);

    auto* body = new QWidget;
    auto* centre = new QVBoxLayout(body);
    centre->setContentsMargins(16, 24, 16, 24);
    auto* column = new QWidget;
    column->setMaximumWidth(720);
    auto* content = new QVBoxLayout(column);
    content->setContentsMargins(0, 0, 0, 0);
    content->setSpacing(8);
    content->addWidget(new platform::ui::Label(title, platform::ui::TextRole::titleLarge));
    content->addWidget(new platform::ui::Label(QStringLiteral("请选择要进入的管理子模块。"),
                                               platform::ui::TextRole::bodyMedium,
                                               platform::ui::ColorRole::mutedForeground));
    content->addSpacing(8);
    auto* group = new platform::ui::TileGroup;
    group->setObjectName(QStringLiteral("admin-home-entries"));
    // Tiles are named by position, from admin-home-entry-0 to admin-home-entry-7 for the eight
    // rows. A row inserted in the middle shifts the name of every tile after it, which matters to
    // code that finds tiles by name.
    int index = 0;
    for (const auto& entry : adminHomeEntries()) {
        auto* tile = new platform::ui::ListTile(entry.title, entry.description);
        tile->setObjectName(QStringLiteral("admin-home-entry-%1").arg(index++));
        tile->setLeading(new platform::ui::IconView(entry.icon, 22));
        tile->setTrailing(new platform::ui::IconView(platform::ui::icons::chevronRight, 18));
        tile->setClickable(true);
        // The path is copied into the handler, so it does not depend on the loop variable. The
        // router is looked up at the click, not while the page is being built, and without one the
        // click does nothing.
        connect(tile, &platform::ui::ListTile::clicked, this, [this, path = entry.path] {
            if (auto* router = platform::router::PageHost::routerOf(this)) router->go(path);
        });
        group->addCustomTile(tile);
    }
    content->addWidget(group);
    // A column that takes the width up to its maximum, centred beyond it.
    column->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    // With 1000 pixels to fill, the margins leave 968: the column stops at 720 and the two side
    // stretches share the other 248. With 500, the column takes all 468 and the stretches shrink
    // to nothing.
    auto* row = new QHBoxLayout;
    row->addStretch(0);
    row->addWidget(column, 1);
    row->addStretch(0);
    centre->addLayout(row);
    // Takes up spare height below the column, so a short list stays at the top.
    centre->addStretch(1);
    area->setWidget(body);
}

}  // namespace admin
