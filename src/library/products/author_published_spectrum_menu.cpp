/*
 * Offers the actions for a published spectrum in a bottom sheet and runs the chosen one after the
 * sheet has closed. publishedMenuEntries turns the item's flags into an ordered list of entries,
 * buildPublishedMenu turns that list into grouped tiles, and openAuthorPublishedSpectrumMenu joins
 * the two. The choice travels from the tile's click to the waiting coroutine through a shared
 * optional. Actions get the tab as their context, not a widget of the menu, because the menu is
 * closed by then.
 */
#include "library/products/author_published_spectrum_menu.h"

#include "app/router/route_extras.h"
#include "app/router/route_paths.h"
#include "app/shared_views/small_shared_views.h"
#include "library/products/manage_reader_access_entry.h"
#include "library/pages/published_metadata_errata_dialog.h"
#include "library/products/published_spectrum_actions.h"
#include "library/publish/moderation_status_dialog.h"
#include "platform/async/frame_scheduler.h"
#include "platform/async/unawaited.h"
#include "platform/router/page_host.h"
#include "platform/router/router.h"
#include "platform/ui/dialog.h"
#include "platform/ui/icons.h"
#include "platform/ui/label.h"
#include "platform/ui/list_tile.h"
#include "platform/ui/scroll_area.h"

#include <QPointer>
#include <QVBoxLayout>

namespace library::products {
namespace {

namespace ui = platform::ui;
using platform::state::Container;

// These texts are both the headings shown and the keys by which buildPublishedMenu groups entries.
const QString kView = QStringLiteral("查看");
const QString kContent = QStringLiteral("内容与发布");
const QString kAccess = QStringLiteral("学习与访问");
const QString kManage = QStringLiteral("题谱管理");

struct ModerationEntryLook {
    QString title;
    QColor color;
};

// Pending and rejected have their own look; every other status, including one added to the enum
// later, falls through to the last return.
ModerationEntryLook moderationEntryLook(models::ModerationStatus status) {
    switch (status) {
    case models::ModerationStatus::pending:
        return {QStringLiteral("审核中"), QColor(0xF5, 0x9E, 0x0B)};
    case models::ModerationStatus::rejected:
        return {QStringLiteral("审核未通过"), QColor(0xE5, 0x48, 0x4D)};
    default:
        break;
    }
    return {QStringLiteral("疑似通过"), QColor(0x60, 0x7D, 0x8B)};
}

}  // namespace

// The order of the pushes is the order on screen, and entries of one group must stay adjacent.
// Several actions capture container by reference, so it must outlive the returned list; ids and
// the item pointer are captured by value. The item must not be null.
std::vector<PublishedMenuEntry> publishedMenuEntries(Container& container, const ItemPtr& item) {
    const auto flags = publishedMenuFlags(*item);
    std::vector<PublishedMenuEntry> entries;
    // Kept as an optional because this entry is listed even without a product id, then disabled.
    // The action checks the id again before it builds the path: product 12 opens "/preview/12".
    const auto previewed = item->productId();
    entries.push_back({.group = kView,
                       .title = QStringLiteral("树图预览"),
                       .icon = QStringLiteral("account_tree"),
                       .enabled = flags.hasProduct,
                       .action = [previewed](QWidget* tab) {
                           // The router is looked up from the tab at the time of the click;
                           // without one the action does nothing.
                           auto* router = platform::router::PageHost::routerOf(tab);
                           if (router && previewed) router->push(QStringLiteral("/preview/%1").arg(*previewed));
                       }});
    if (flags.canCorrect) {
        const auto productId = *item->productId();
        const auto version = item->spectrumVersion();
        entries.push_back({.group = kContent,
                           .title = QStringLiteral("勘误"),
                           .subtitle = QStringLiteral("进入勘误会话，仅允许内容级修订"),
                           .icon = QStringLiteral("edit_note"),
                           .action = [productId, version](QWidget* tab) {
                               auto* router = platform::router::PageHost::routerOf(tab);
                               if (!router) return;
                               // The extra repeats the product id that is also in the route path,
                               // so both must come from the same value.
                               app::router::MindmapEditRouteExtra extra;
                               extra.mode = app::router::MindmapEditorMode::errata;
                               extra.spectrumProductId = productId;
                               extra.spectrumVersion = version;
                               router->push(app::router::errataRoutePath(productId), extra);
                           }});
        entries.push_back({.group = kContent,
                           .title = QStringLiteral("修改基本信息"),
                           .subtitle = QStringLiteral("修改标题、描述和封面，需通过内容审核"),
                           .icon = QStringLiteral("edit"),
                           .action = [&container, productId](QWidget* tab) {
                               // After this frame, once the menu's sheet is gone.
                               platform::async::addPostFrameCallback([&container, productId, tab = QPointer<QWidget>(tab)] {
                                   // The callback runs later, when the tab may already be
                                   // destroyed; the QPointer is then null and no dialog is opened.
                                   if (!tab) return;
                                   platform::async::startDetached(
                                       pages::showPublishedMetadataErrataDialog(tab, container, productId),
                                       QStringLiteral("AuthorPublishedSpectrumMenu.metadataErrata"));
                               });
                           }});
    }
    // The dialog is opened by product id, so an item without one gets no status entry even when
    // its flag is set.
    if (flags.showsModerationEntry && flags.hasProduct) {
        const auto look = moderationEntryLook(*item->moderationStatus());
        const auto productId = *item->productId();
        entries.push_back({.group = kContent,
                           .title = look.title,
                           .icon = ui::icons::info,
                           .iconColor = look.color,
                           .action = [&container, productId](QWidget* tab) {
                               platform::async::startDetached(publish::showModerationStatusDialog(tab, container, productId),
                                                              QStringLiteral("AuthorPublishedSpectrumMenu.status"));
                           }});
    }
    // Independent of the status entry above: a rejected product that also has showsModerationEntry
    // set gets both, one to see the status and one to withdraw and publish again.
    if (flags.isRejected && flags.hasProduct) {
        const auto productId = *item->productId();
        entries.push_back({.group = kContent,
                           .title = QStringLiteral("修改并重新发布"),
                           .icon = QStringLiteral("replay"),
                           .iconColor = QColor(0xE5, 0x48, 0x4D),
                           .action = [&container, productId](QWidget* tab) {
                               platform::async::startDetached(showUnpublishRejectedDialog(tab, container, productId),
                                                              QStringLiteral("AuthorPublishedSpectrumMenu.withdraw"));
                           }});
    }
    // Unlike the entries above, this one works on the spectrum id, not the product id.
    if (flags.isDemo) {
        const auto spectrumId = *item->spectrumId();
        entries.push_back({.group = kContent,
                           .title = QStringLiteral("恢复标准示例"),
                           .subtitle = QStringLiteral("用标准示例覆盖当前已发布内容"),
                           .icon = QStringLiteral("restore"),
                           .action = [&container, spectrumId](QWidget* tab) {
                               platform::async::startDetached(
                                   PublishedMotherSpectrumActions::restoreStandardDemo(tab, container, spectrumId),
                                   QStringLiteral("PublishedMotherSpectrumActions.restoreStandardDemo"));
                           }});
    }
    // This entry brings its own group. It shares a heading with the next one only if that group
    // equals kAccess, as the menu compares neighbouring entries.
    entries.push_back(manageReaderAccessEntry(container, item));
    // Listed but disabled without a spectrum, whereas the export below is left out altogether in
    // that case.
    entries.push_back({.group = kAccess,
                       .title = QStringLiteral("免费授予作者本人"),
                       .icon = QStringLiteral("school"),
                       .enabled = flags.hasSpectrum,
                       .action = [&container, item](QWidget* tab) {
                           platform::async::startDetached(PublishedMotherSpectrumActions::grantToSelf(tab, container, item),
                                                          QStringLiteral("PublishedMotherSpectrumActions.grantToSelf"));
                       }});
    if (flags.hasSpectrum) {
        const auto spectrumId = *item->spectrumId();
        // Trimmed here so that the action can test for blank: a name of only spaces exports under
        // the default name, and " A " exports as "A".
        const QString name = item->spectrumName().value_or(QString()).trimmed();
        entries.push_back({.group = kManage,
                           .title = QStringLiteral("导出题谱 (JSON 数据备份)"),
                           .icon = QStringLiteral("download"),
                           .action = [&container, spectrumId, name](QWidget* tab) {
                               platform::async::startDetached(
                                   AuthorSpectrumExport::exportJson(tab, container, spectrumId,
                                                                    name.isEmpty() ? QStringLiteral("题谱") : name),
                                   QStringLiteral("AuthorSpectrumExport.exportJson"));
                           }});
    }
    entries.push_back({.group = kManage,
                       .title = QStringLiteral("制作分身"),
                       .icon = QStringLiteral("content_copy"),
                       .enabled = flags.hasSpectrum,
                       .action = [&container, item](QWidget* tab) {
                           platform::async::startDetached(PublishedMotherSpectrumActions::copy(tab, container, item),
                                                          QStringLiteral("PublishedMotherSpectrumActions.copy"));
                       }});
    // Deleting is never possible from this menu. The entry stays, disabled and without an action,
    // so that the reason can be read in its subtitle and in the icon's tooltip.
    const QString undeletable = QStringLiteral("该题谱为已发布内容的编辑模式母版本，不能删除");
    entries.push_back({.group = kManage,
                       .title = QStringLiteral("删除题谱"),
                       .subtitle = undeletable,
                       .icon = QStringLiteral("delete_outline"),
                       .enabled = false,
                       .tooltip = undeletable});
    return entries;
}

// Returns a scroll area without a parent, so the caller must put it in a layout or own it. Nothing
// here closes the menu; that is left to choose.
QWidget* buildPublishedMenu(const std::vector<PublishedMenuEntry>& entries,
                            std::function<void(const PublishedMenuEntry&)> choose) {
    auto* content = new QWidget;
    content->setObjectName(QStringLiteral("AuthorPublishedSpectrumMenu"));
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(0);
    QString group;
    for (const auto& entry : entries) {
        // A heading is added whenever the group differs from that of the entry before. Groups A,
        // A, B give two headings, but A, B, A would give three. The gap is skipped before the
        // first heading, while group is still empty.
        if (entry.group != group) {
            if (!group.isEmpty()) column->addSpacing(12);
            group = entry.group;
            auto* heading = new ui::Label(group, ui::TextRole::small, ui::ColorRole::mutedForeground);
            heading->setContentsMargins(4, 0, 0, 4);
            column->addWidget(heading);
        }
        auto* tile = new ui::ListTile(entry.title, entry.subtitle);
        tile->setObjectName(QStringLiteral("published-menu-entry"));
        auto* icon = new ui::IconView(entry.icon, 20);
        // An entry that sets no colour holds an invalid QColor, and its icon keeps the default
        // colour.
        if (entry.iconColor.isValid()) icon->setColor(entry.iconColor);
        if (!entry.tooltip.isEmpty()) icon->setToolTip(entry.tooltip);
        tile->setLeading(icon);
        tile->setEnabled(entry.enabled);
        // Being enabled isn't enough: an entry without an action can't be clicked, and its signal
        // isn't connected either.
        tile->setClickable(entry.enabled && bool(entry.action));
        // The lambda copies the entry because the caller's list may be gone by the time of a
        // click. With the tile as context, the connection ends when the tile is destroyed.
        if (entry.enabled && entry.action)
            QObject::connect(tile, &ui::ListTile::clicked, tile, [choose, entry] { choose(entry); });
        column->addWidget(tile);
    }
    column->addStretch();
    auto* area = new ui::ScrollArea;
    area->setWidget(content);
    area->setWidgetResizable(true);
    area->setFrameShape(QFrame::NoFrame);
    area->setObjectName(QStringLiteral("AuthorPublishedSpectrumMenu-scroll"));
    // Measured after all tiles are added, so the hint covers the whole menu. Content 300 high
    // gives a minimum of 300; content 900 high gives 560, and the rest can be reached by
    // scrolling.
    area->setMinimumHeight(std::min(560, content->sizeHint().height()));
    return area;
}

// container is a reference held across the awaits, so it must outlive this coroutine; item is
// taken by value and lives in its frame.
QCoro::Task<> openAuthorPublishedSpectrumMenu(QWidget* tab, Container& container, ItemPtr item) {
    // Taken before the first await, since the tab can be destroyed during any suspension and the
    // raw pointer wouldn't show it.
    QPointer<QWidget> mounted(tab);
    (void)co_await currentUserOrNull(container);
    if (!mounted) co_return;
    const auto entries = publishedMenuEntries(container, item);
    // Shared by the coroutine and the click callback. It stays empty when the sheet is closed
    // without a choice, which is how that case is told apart; the sheet's own result is ignored.
    auto chosen = std::make_shared<std::optional<PublishedMenuEntry>>();
    (void)co_await ui::showSheet(tab, ui::SheetSide::bottom, [entries, chosen]() -> QWidget* {
        auto* holder = new QWidget;
        auto* layout = new QVBoxLayout(holder);
        layout->setContentsMargins(0, 0, 0, 0);
        // The callback needs a widget inside the sheet to find the modal to close, so the holder
        // exists before the menu is built. The choice is stored before the close, because the
        // coroutine reads it once the sheet is done.
        QPointer<QWidget> self(holder);
        layout->addWidget(buildPublishedMenu(entries, [self, chosen](const PublishedMenuEntry& entry) {
            *chosen = entry;
            if (self) ui::closeModalOf(self);
        }));
        return new app::shared_views::SheetFrame(ui::SheetSide::bottom, holder);
    });
    // The menu is closed; the action goes on only while the tab is there.
    if (!mounted || !*chosen || !(*chosen)->action) co_return;
    (*chosen)->action(mounted);
}

}  // namespace library::products
