/*
 * Runs the product search and keeps its outcome as one state: the hits, a loading flag and the
 * reader's requests and accesses. Changes to a part of that state copy the current one, edit the
 * copy and set it whole, so the other parts survive. searchGeneration_ orders overlapping work: a
 * search raises it, and a search or refresh that finds another number after an await drops its
 * result. searchRowStateOf() derives from a hit and the access snapshot what its row offers.
 */
#include "library/access/search_spectrum_product_notifier.h"

#include "app/dialogs/report_error.h"
#include "app/server/server_client.h"
#include "app/state/client_provider.h"
#include "learning/page/learning_access.h"
#include "platform/async/clock.h"

#include <QDebug>

#include <chrono>
#include <utility>

namespace library::access {

using models::AccessRequestStatus;

const platform::state::AsyncNotifierProvider<SearchSpectrumProductNotifier> searchSpectrumProductProvider{
    QStringLiteral("searchSpectrumProductProvider"), app::state::catalogueOptions("searchSpectrumProductProvider")};

namespace {

// Rethrows to reach the text behind the pointer, which must not be null. A thrown value not
// derived from std::exception ends in the fallback text.
QString errorText(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
    }
    return QStringLiteral("unknown error");
}

// Awaits both tasks, which already run side by side, and fails with the
// first failure once both have ended (neither is left running unawaited).
template <class A, class B>
QCoro::Task<std::pair<A, B>> bothOf(QCoro::Task<A> first, QCoro::Task<B> second) {
    // A failure is stored, not thrown at once, so the second task is still awaited when the first
    // fails. If both fail, the first task's exception is the one passed on, even when the second
    // ended earlier.
    std::exception_ptr failure;
    std::optional<A> a;
    std::optional<B> b;
    try {
        a = co_await std::move(first);
    } catch (...) {
        failure = std::current_exception();
    }
    try {
        b = co_await std::move(second);
    } catch (...) {
        if (!failure) failure = std::current_exception();
    }
    if (failure) std::rethrow_exception(failure);
    co_return std::pair<A, B>{std::move(*a), std::move(*b)};
}

// Takes the error from std::current_exception(), so it has to be called inside a catch block.
void reportIfShown(const QPointer<QWidget>& context, const QString& label) {
    if (context)
        app::dialogs::reportError(std::current_exception(), label, app::dialogs::ErrorDisplayMode::toast, context);
}

}  // namespace

// The order of the tests decides. With spectrum 40 among the learning ids and access id 9 stored
// for it, the row is enterLearning with 9; without the stored access id it falls through to
// opening.
SearchRowState searchRowStateOf(const models::SpectrumProductSearchResult& hit, const AccessSnapshot& access) {
    models::Ptr<models::SpectrumAccessRequest> request;
    if (hit.productId() && !access.requestsByProductId.empty())
        if (const auto found = access.requestsByProductId.find(*hit.productId()); found != access.requestsByProductId.end())
            request = found->second;
    const bool learning = hit.spectrumId() && access.learningSpectrumIds.contains(*hit.spectrumId());
    std::optional<std::int64_t> accessId;
    if (hit.spectrumId())
        if (const auto found = access.accessIdBySpectrumId.find(*hit.spectrumId()); found != access.accessIdBySpectrumId.end())
            accessId = found->second;
    if (learning && accessId) return {.kind = SearchRowKind::enterLearning, .accessId = accessId};
    // Comes before the request is looked at, so an author who may grant the spectrum to themselves
    // gets that offer even while a request is pending.
    if (hit.canSelfGrant() && hit.spectrumId() && !learning) return {.kind = SearchRowKind::grantToSelf};
    if (learning || (request && request->status() == AccessRequestStatus::approved)) return {.kind = SearchRowKind::opening};
    // The request is found through the product id, so a hit without one has no request here and
    // ends as a disabled requestAccess.
    if (!request || request->status() != AccessRequestStatus::pending)
        return {.kind = request && request->status() == AccessRequestStatus::rejected ? SearchRowKind::requestAgain
                                                                                      : SearchRowKind::requestAccess,
                .enabled = hit.productId().has_value()};
    return {.kind = SearchRowKind::pending};
}

// Compares by request id: 5 pending before and 5 approved now gives true, 5 approved in both gives
// false. Null entries and requests without an id are passed over on both sides, and the order of
// the lists doesn't matter.
bool hasNewlyApprovedRequest(const std::vector<models::Ptr<models::SpectrumAccessRequest>>& previous,
                             const std::vector<models::Ptr<models::SpectrumAccessRequest>>& next) {
    std::map<std::int64_t, AccessRequestStatus> before;
    for (const auto& request : previous)
        if (request && request->id()) before[*request->id()] = request->status();
    for (const auto& request : next) {
        if (!request || !request->id() || request->status() != AccessRequestStatus::approved) continue;
        const auto found = before.find(*request->id());
        if (found == before.end() || found->second != AccessRequestStatus::approved) return true;
    }
    return false;
}

QCoro::Task<SearchSpectrumProductState> SearchSpectrumProductNotifier::build() {
    // No search runs when the page opens.
    co_return SearchSpectrumProductState{};
}

// Returns a copy for the caller to edit and hand back to setData(). Call it after an await, not
// before, or changes made meanwhile are overwritten.
SearchSpectrumProductState SearchSpectrumProductNotifier::currentOrInitial() const {
    const auto current = state();
    return current.hasValue() ? current.value() : SearchSpectrumProductState{};
}

QCoro::Task<AccessSnapshot> SearchSpectrumProductNotifier::loadAccessSnapshot() {
    auto self = selfGuard();
    auto& client = *ref().read(app::state::clientProvider);
    // Both calls must succeed; a failure of either one throws here, so no half-filled snapshot is
    // returned.
    auto [requests, accesses] =
        co_await bothOf(client.spectrumAccess().getMyAccessRequests(), client.viewerAccess().getAccesses());
    AccessSnapshot snapshot;
    for (const auto& request : requests)
        if (request) snapshot.requestsByProductId[request->spectrumProductId()] = request;
    for (const auto& access : accesses) {
        if (!access) continue;
        // An access without an id still counts as learning but gets no entry in the id map, which
        // searchRowStateOf() shows as opening.
        snapshot.learningSpectrumIds.insert(access->spectrumId());
        if (access->id()) snapshot.accessIdBySpectrumId[access->spectrumId()] = *access->id();
    }
    co_return snapshot;
}

QCoro::Task<> SearchSpectrumProductNotifier::searchSpectrumProducts(QString search, QPointer<QWidget> context) {
    auto self = selfGuard();
    // Taken before the first await. If search A gets 1 and search B then gets 2, A finds 2 when it
    // resumes and leaves the state to B, whichever answer comes first.
    const int generation = ++searchGeneration_;
    auto loading = currentOrInitial();
    loading.isLoading = true;
    setData(loading);
    try {
        auto& client = *ref().read(app::state::clientProvider);
        // The search and the access snapshot run side by side, and the hits are set together with
        // the access data, so rows are never drawn from new hits and the old snapshot.
        auto [hits, snapshot] =
            co_await bothOf(client.spectrumProduct().searchSpectrumProducts(search), loadAccessSnapshot());
        if (searchGeneration_ != generation || !isMounted()) co_return;
        setData(SearchSpectrumProductState{.products = std::move(hits), .access = std::move(snapshot)});
    } catch (...) {
        if (searchGeneration_ != generation || !isMounted()) co_return;
        // Reads the state anew instead of reusing `loading`, since a request or grant may have
        // changed the access fields during the await. The previous hits stay; only the flag is
        // cleared.
        auto kept = currentOrInitial();
        kept.isLoading = false;
        setData(kept);
        reportIfShown(context, QStringLiteral("SearchSpectrumProductNotifier.searchSpectrumProducts"));
    }
}

QCoro::Task<models::Ptr<models::SpectrumAccessRequest>> SearchSpectrumProductNotifier::requestAccess(
    std::int64_t productId, QPointer<QWidget> context, std::optional<QString> message) {
    auto self = selfGuard();
    try {
        auto request = co_await ref().read(app::state::clientProvider)->spectrumAccess().requestAccess(productId, message);
        if (!isMounted() || !request) co_return request;
        // The request is filed under its product id, replacing an older one, so a row that offered
        // a new request after a rejection follows the new status.
        auto next = currentOrInitial();
        next.access.requestsByProductId[request->spectrumProductId()] = request;
        setData(std::move(next));
        co_return request;
    } catch (...) {
        reportIfShown(context, QStringLiteral("SearchSpectrumProductNotifier.requestAccess"));
    }
    co_return models::Ptr<models::SpectrumAccessRequest>();
}

QCoro::Task<bool> SearchSpectrumProductNotifier::grantOwnSpectrumToSelf(std::int64_t spectrumId,
                                                                        QPointer<QWidget> context) {
    auto self = selfGuard();
    models::Ptr<models::LearningSpectrum> granted;
    try {
        granted = co_await ref().read(app::state::clientProvider)->spectrumProduct().addOwnSpectrumToSelf(spectrumId);
    } catch (...) {
        if (isMounted()) reportIfShown(context, QStringLiteral("SearchSpectrumProductNotifier.grantOwnSpectrumToSelf"));
        co_return false;
    }
    if (!isMounted()) co_return false;
    // Both access fields are filled together, which is what turns the row from grantToSelf into
    // enterLearning. Without an id the state stays as it is, but the invalidation below still
    // runs.
    if (state().hasValue() && granted && granted->id()) {
        auto next = currentOrInitial();
        next.access.learningSpectrumIds.insert(granted->spectrumId());
        next.access.accessIdBySpectrumId[granted->spectrumId()] = *granted->id();
        setData(std::move(next));
    }
    // The reader side reloads its list of learning spectra.
    ref().invalidate(learning::page::viewerClientProvider);
    co_return true;
}

QCoro::Task<> SearchSpectrumProductNotifier::refreshAccessSnapshot(bool isRetry) {
    auto self = selfGuard();
    // Read but not raised: a refresh gives way to a search started after it and never cancels one.
    const int generation = searchGeneration_;
    try {
        auto snapshot = co_await loadAccessSnapshot();
        if (searchGeneration_ != generation || !isMounted()) co_return;
        auto next = currentOrInitial();
        next.access = std::move(snapshot);
        setData(std::move(next));
    } catch (...) {
        qDebug().noquote() << QStringLiteral("refreshAccessSnapshot failed: ") + errorText(std::current_exception());
        co_return;
    }
    if (isRetry) co_return;
    // The server opens the learning copy a moment after the approval.
    co_await platform::async::sleepFor(std::chrono::seconds(2));
    if (searchGeneration_ != generation || !isMounted()) co_return;
    // Passing true ends the chain after this second load. A failed first load has already returned
    // above, so it gets no second try.
    co_await refreshAccessSnapshot(true);
}

}  // namespace library::access
