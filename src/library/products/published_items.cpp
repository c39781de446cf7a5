/*
 * Picks and orders the published items, derives what an item's menu offers, and saves a new order.
 * The first two are plain functions of the index. Saving goes to the server first, then
 * invalidates the cached index and what depends on it, and waits for the new index before it
 * answers success. Failures come back as a status and a message for the user.
 */
#include "library/products/published_items.h"

#include "app/errors/to_app_error.h"
#include "app/server/server_client.h"
#include "app/state/client_provider.h"
#include "library/state/commerce_invalidations.h"
#include "library/state/spectrum_list_state.h"
#include "protocol/models/moderation.h"
#include "platform/rpc/rpc_exception.h"
#include "platform/state/container.h"
#include "protocol/error_record_failure.h"
#include "protocol/models/errors_invites.h"

#include <algorithm>

namespace library::products {

std::vector<ItemPtr> publishedItemsOf(const models::AuthorSpectrumIndex& index) {
    std::vector<ItemPtr> items;
    for (const auto& item : index.items())
        if (item->isPublished().value_or(false)) items.push_back(item);
    // The sort has to be stable because absent orders all compare as 0. Items A, B, C, D with
    // orders 2, absent, 1 and 0 become B, D, C, A: B and D tie and keep the order the server gave
    // them.
    std::stable_sort(items.begin(), items.end(), [](const ItemPtr& a, const ItemPtr& b) {
        return a->displayOrder().value_or(0) < b->displayOrder().value_or(0);
    });
    return items;
}

// The status is optional, and an absent one equals no value: showsModerationEntry is then false,
// while both != tests hold, so canCorrect depends on the product alone. A rejected item with a
// product shows the moderation entry and cannot be corrected. A fixture key of spaces only counts
// as none.
PublishedMenuFlags publishedMenuFlags(const models::AuthorSpectrumIndexItem& item) {
    const auto status = item.moderationStatus();
    const bool hasProduct = item.productId().has_value();
    return {.hasProduct = hasProduct,
            .showsModerationEntry = status && *status != models::ModerationStatus::passed,
            .isRejected = status == models::ModerationStatus::rejected,
            .canCorrect = hasProduct && status != models::ModerationStatus::pending &&
                          status != models::ModerationStatus::rejected,
            .isDemo = item.spectrumId() && !item.demoSeedFixtureKey().value_or(QString()).trimmed().isEmpty(),
            .hasSpectrum = item.spectrumId().has_value()};
}

void invalidatePublishedDependants(platform::state::Container& container) {
    container.invalidate(state::productionSpectrumsProvider);
    // The hook is optional and is skipped when nothing has been set.
    if (const auto& dataProducts = state::commerceInvalidations().authorDataProducts) dataProducts(container);
}

QCoro::Task<bool> reloadAuthorSpectrumIndex(platform::state::Container& container) {
    try {
        // Invalidating first makes the future below stand for a new load instead of the value
        // already cached.
        container.invalidate(state::authorSpectrumIndexProvider);
        (void)co_await container.read(state::authorSpectrumIndexProvider.future());
        co_return true;
    } catch (...) {
        co_return false;
    }
}

namespace {

struct ServerRefusal {
    std::optional<models::ErrorType> type;
    QString message;
};

// The server's refusal, or none for any other failure.
std::optional<ServerRefusal> serverRefusalOf(const std::exception_ptr& error) {
    if (const auto server = protocol::errorRecordOf<models::ServerException>(error))
        return ServerRefusal{server->errorType(), server->message()};
    return std::nullopt;
}

}  // namespace

QCoro::Task<state::PublishedSpectrumReorderResult> savePublishedOrder(platform::state::Container& container,
                                                                      std::vector<std::int64_t> orderedProductIds) {
    using state::PublishedSpectrumReorderResult;
    using state::PublishedSpectrumReorderStatus;
    const QString fallback = QStringLiteral("顺序保存失败，请稍后重试");
    // Carries the failure out of the handler: co_await is not allowed inside a catch block, and
    // the conflict branch below has to await a reload.
    std::exception_ptr error;
    try {
        auto& client = *container.read(app::state::clientProvider);
        (void)co_await client.spectrum().reorderPublishedSpectrumProducts(std::move(orderedProductIds));
        container.invalidate(state::authorSpectrumIndexProvider);
        invalidatePublishedDependants(container);
        (void)co_await container.read(state::authorSpectrumIndexProvider.future());
        co_return PublishedSpectrumReorderResult{};
    } catch (...) {
        error = std::current_exception();
    }
    const auto server = serverRefusalOf(error);
    // A stale list is told from other invalid operations by the exact message text, so
    // kPublishedOrderConflict must stay equal to what the server sends.
    if (server && server->type == models::ErrorType::InvalidOperationError &&
        server->message == QString::fromUtf8(kPublishedOrderConflict)) {
        if (co_await reloadAuthorSpectrumIndex(container)) {
            invalidatePublishedDependants(container);
            co_return PublishedSpectrumReorderResult{PublishedSpectrumReorderStatus::conflict,
                                                     QString::fromUtf8(kPublishedOrderConflict)};
        }
        // Without a fresh index the caller would still hold the stale list, so this case is
        // reported as failed and not as conflict.
        co_return PublishedSpectrumReorderResult{PublishedSpectrumReorderStatus::failed,
                                                 QStringLiteral("已发布列表已更新，自动刷新失败，请稍后重试")};
    }
    QString message;
    if (server) {
        message = server->message;
    } else {
        // Rethrown only to test its type. An RpcException gets its user text; anything else leaves
        // the message empty, and the fallback is used below, as it is for a server refusal with an
        // empty message.
        try {
            std::rethrow_exception(error);
        } catch (const platform::rpc::RpcException&) {
            message = app::errors::toAppError(error)->userMessage();
        } catch (...) {
        }
    }
    co_return PublishedSpectrumReorderResult{PublishedSpectrumReorderStatus::failed,
                                             message.isEmpty() ? fallback : message};
}

}  // namespace library::products
