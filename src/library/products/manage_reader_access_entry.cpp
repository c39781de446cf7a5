/*
 * Builds the menu entry that leads to the seat page, together with the product that page is opened
 * with. currentUserOrNull has to be awaited before manageReaderAccessEntry runs, because the
 * latter reads the user state without waiting and takes a missing value as no user.
 */
#include "library/products/manage_reader_access_entry.h"

#include "app/router/route_extras.h"
#include "platform/router/page_host.h"
#include "platform/router/router.h"
#include "platform/state/container.h"
#include "protocol/models/moderation.h"

namespace library::products {

// A settled state answers at once, with its value or with null for an error. While a load is
// running, even one with an older value present, the provider's future is awaited, so the fresh
// result decides.
QCoro::Task<account::UserValue> currentUserOrNull(platform::state::Container& container) {
    const auto state = container.read(account::userStateProvider);
    if (state.hasValue() && !state.isLoading()) co_return state.value();
    if (state.hasError() && !state.isLoading()) co_return account::UserValue();
    try {
        co_return co_await container.read(account::userStateProvider.future());
    } catch (...) {
        co_return account::UserValue();
    }
}

// Assembles the product locally, without a request. The node list and root order are left empty
// and the price is fixed at 0.0 rather than read from the item, so they say nothing about the real
// product. An absent status becomes passed and an absent display order 0.
models::Ptr<models::SpectrumProduct> seatGrantProductOf(const models::AuthorSpectrumIndexItem& item,
                                                        const models::User& user) {
    const QString name = item.spectrumName().value_or(QStringLiteral("未命名题谱"));
    const QString description = item.description().value_or(QString());
    return models::SpectrumProduct::create(
        {.id = item.productId(),
         .spectrumId = item.spectrumId(),
         .spectrum = models::Spectrum::create({.id = item.spectrumId(),
                                               .spectrumName = name,
                                               .description = description,
                                               .themeImage = item.themeImage(),
                                               .nodes = std::vector<models::Ptr<models::ServerNode>>{},
                                               .rootNodeOrder = std::vector<protocol::Uuid>{},
                                               .spectrumVersion = item.spectrumVersion()}),
         .name = name,
         .price = 0.0,
         .discribtion = description,
         .moderationStatus = item.moderationStatus().value_or(models::ModerationStatus::passed),
         .frozenByOwnerDeletion = false,
         .authorId = user.authorId().value_or(protocol::Uuid()),
         .authUserId = user.authUserId(),
         .publishedDisplayOrder = item.displayOrder().value_or(0)});
}

PublishedMenuEntry manageReaderAccessEntry(platform::state::Container& container, const ItemPtr& item) {
    // The menu has awaited the user before it builds its entries.
    const auto state = container.read(account::userStateProvider);
    const account::UserValue user = state.hasValue() ? state.value() : nullptr;
    // Evaluated left to right, so the user is dereferenced only once it is known not to be null.
    // An author whose authUserId is nil still gets a disabled entry.
    const bool canManageAccess =
        item->productId() && item->spectrumId() && user && user->authorId() && !user->authUserId().isNil();
    PublishedMenuEntry entry{.group = QStringLiteral("学习与访问"),
                             .title = QStringLiteral("管理读者访问"),
                             .icon = QStringLiteral("manage_accounts"),
                             .enabled = canManageAccess};
    // The disabled entry has no action. This return also guards the next line, which dereferences
    // the user.
    if (!canManageAccess) return entry;
    const auto product = seatGrantProductOf(*item, *user);
    // The product is fixed when the menu is built, while the router is looked up from the tab on
    // the click; a tab without a router makes the click do nothing.
    entry.action = [product](QWidget* tab) {
        if (auto* router = platform::router::PageHost::routerOf(tab))
            router->push(QStringLiteral("/seat-grant-management"), app::router::SeatGrantRouteExtra{product, nullptr});
    };
    return entry;
}

}  // namespace library::products
