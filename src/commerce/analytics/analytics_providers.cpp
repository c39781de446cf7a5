/*
 * Loads the figures of the data views, each notifier's build() making one server call through the
 * client that clientProvider holds. The provider objects defined beside them are the keys under
 * which views watch, read or invalidate the results. refreshAuthorDataPage() ties the author's
 * providers together with the consumption provider from the balance code: it invalidates all four,
 * starts their loads and waits for them.
 */
#include "commerce/analytics/analytics_providers.h"

#include "app/state/client_provider.h"
#include "app/state/provider_catalogue.h"
#include "commerce/balance/author_balance.h"
#include "protocol/models/publishing.h"

namespace commerce::analytics {

QCoro::Task<models::Ptr<models::SeatUsageStats>> AuthorSeatUsageNotifier::build() {
    co_return co_await ref().read(app::state::clientProvider)->authorAnalytics().getSeatUsageStats();
}

const platform::state::AsyncNotifierProvider<AuthorSeatUsageNotifier> authorSeatUsageProvider{
    QStringLiteral("authorSeatUsageProvider"), app::state::catalogueOptions("authorSeatUsageProvider")};

QCoro::Task<models::Ptr<models::StudentActivityOverview>> AuthorStudentActivityNotifier::build() {
    co_return co_await ref().read(app::state::clientProvider)->authorAnalytics().getStudentActivityStats();
}

const platform::state::AsyncNotifierProvider<AuthorStudentActivityNotifier> authorStudentActivityProvider{
    QStringLiteral("authorStudentActivityProvider"), app::state::catalogueOptions("authorStudentActivityProvider")};

QCoro::Task<ProductList> AuthorDataProductsNotifier::build() {
    const auto reply = co_await ref().read(app::state::clientProvider)->spectrumProduct().getOnesProducts(std::nullopt);
    // Only a missing reply becomes an empty list. A call that throws passes through and becomes
    // the provider's error.
    co_return reply ? reply->spectrumProducts() : ProductList{};
}

const platform::state::AsyncNotifierProvider<AuthorDataProductsNotifier> authorDataProductsProvider{
    QStringLiteral("authorDataProductsProvider"), app::state::catalogueOptions("authorDataProductsProvider")};

QCoro::Task<LearningSpectrumList> StudentDataAccessesNotifier::build() {
    co_return co_await ref().read(app::state::clientProvider)->viewerAccess().getAccesses();
}

const platform::state::AsyncNotifierProvider<StudentDataAccessesNotifier> studentDataAccessesProvider{
    QStringLiteral("studentDataAccessesProvider"), app::state::catalogueOptions("studentDataAccessesProvider")};

namespace {

// Waits for one provider's future and drops both its value and its exception, so one failed load
// cannot end the refresh while the others still run. The future is taken by value and lives in the
// coroutine's frame; the container is a reference and must outlive the wait.
template <class Future>
QCoro::Task<> settled(platform::state::Container& container, Future future) {
    try {
        (void)co_await container.read(future);
    } catch (...) {
        // The card shows its own error.
    }
}

}  // namespace

QCoro::Task<> refreshAuthorDataPage(platform::state::Container& container) {
    // Invalidation comes before the futures are read, as a read made first could hand back the
    // figures already held.
    container.invalidate(authorSeatUsageProvider);
    container.invalidate(balance::authorConsumptionProvider);
    container.invalidate(authorStudentActivityProvider);
    container.invalidate(authorDataProductsProvider);
    // Each future is read before the first wait, so all four load at once.
    auto seats = settled(container, authorSeatUsageProvider.future());
    auto consumption = settled(container, balance::authorConsumptionProvider.future());
    auto activity = settled(container, authorStudentActivityProvider.future());
    auto products = settled(container, authorDataProductsProvider.future());
    // QCoro tasks start when they are called, so these waits only collect the results. Loads of 1,
    // 3, 2 and 1 seconds end after about 3 seconds, not 7.
    co_await std::move(seats);
    co_await std::move(consumption);
    co_await std::move(activity);
    co_await std::move(products);
}

}  // namespace commerce::analytics
