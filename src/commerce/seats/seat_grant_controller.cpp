/*
 * Holds the seat page's state as a value that is copied, edited and handed back whole through
 * setState(), and supplies the texts, ranks and row keys the page shows it with. The two load
 * providers are keyed by the target, the fixed id, the ids of the other side and the reload token,
 * so refresh() leads to a new load simply by raising the token. Equality and the hashes at the end
 * cover the same fields of those keys.
 */
#include "commerce/seats/seat_grant_controller.h"

#include "app/server/server_client.h"
#include "app/state/client_provider.h"
#include "platform/state/key_hash.h"

#include <algorithm>

namespace commerce::seats {

QString SeatGrantTarget::toString() const {
    // The arguments go in with one arg() call, so a percent sign inside an inserted text is not
    // taken for a marker.
    return QStringLiteral("(%1, %2)")
        .arg(spectrumProductId ? QString::number(*spectrumProductId) : QStringLiteral("null"),
             viewerId ? viewerId->toString() : QStringLiteral("null"));
}

QString SeatGrantBankFixedKey::toString() const {
    // Only the number of readers is printed, so two keys with different readers can give the same
    // text; the text does not identify a key.
    return QStringLiteral("(%1, %2, %3 readers, %4)")
        .arg(target.toString(), QString::number(spectrumProductId), QString::number(viewerIds.size()),
             QString::number(reloadToken));
}

QString SeatGrantViewerFixedKey::toString() const {
    return QStringLiteral("(%1, %2, %3 products, %4)")
        .arg(target.toString(), viewerId.toString(), QString::number(spectrumProductIds.size()),
             QString::number(reloadToken));
}

SeatGrantState SeatGrantController::build() {
    // The ids come from the family key, so each target has a controller of its own that starts
    // with nothing selected.
    return SeatGrantState{.spectrumProductId = key().spectrumProductId, .viewerId = key().viewerId};
}

void SeatGrantController::refresh() {
    auto next = state();
    // The token is part of both load keys: going from 0 to 1 makes a key that no earlier load has
    // used. grantsInFlight_ is left alone, so a grant still under way stays guarded across a
    // refresh.
    ++next.reloadToken;
    next.selectedViewerIds.clear();
    next.selectedSpectrumProductIds.clear();
    next.pendingKeys.clear();
    next.busy = false;
    setState(std::move(next));
}

void SeatGrantController::setPending(const QString& rowKey, bool pending) {
    auto next = state();
    if (pending) next.pendingKeys.insert(rowKey);
    else next.pendingKeys.erase(rowKey);
    setState(std::move(next));
}

namespace {

template <class T>
void toggleIn(std::vector<T>& set, const T& value, bool selected) {
    // Selecting twice or deselecting an absent value changes nothing. `at` is no longer used once
    // push_back has run, which may have invalidated it; erase keeps the order of the rest.
    const auto at = std::find(set.begin(), set.end(), value);
    if (selected && at == set.end()) set.push_back(value);
    if (!selected && at != set.end()) set.erase(at);
}

template <class T>
std::vector<T> withoutRepeats(std::vector<T> values) {
    // The first occurrence keeps its place: 3, 5, 3 becomes 3, 5. A value is moved only after it
    // has been compared.
    std::vector<T> kept;
    for (auto& value : values)
        if (std::find(kept.begin(), kept.end(), value) == kept.end()) kept.push_back(std::move(value));
    return kept;
}

}  // namespace

void SeatGrantController::toggleViewer(const Uuid& viewerId, bool selected) {
    auto next = state();
    toggleIn(next.selectedViewerIds, viewerId, selected);
    setState(std::move(next));
}

void SeatGrantController::setSelectedViewers(std::vector<Uuid> viewerIds) {
    auto next = state();
    next.selectedViewerIds = withoutRepeats(std::move(viewerIds));
    setState(std::move(next));
}

void SeatGrantController::toggleSpectrum(std::int64_t productId, bool selected) {
    auto next = state();
    toggleIn(next.selectedSpectrumProductIds, productId, selected);
    setState(std::move(next));
}

void SeatGrantController::setSelectedSpectra(std::vector<std::int64_t> productIds) {
    auto next = state();
    next.selectedSpectrumProductIds = withoutRepeats(std::move(productIds));
    setState(std::move(next));
}

void SeatGrantController::setBusy(bool busy) {
    // An unchanged flag sets no state; the end of a batch relies on this after refresh() has
    // already cleared it.
    if (state().busy == busy) return;
    auto next = state();
    next.busy = busy;
    setState(std::move(next));
}

SeatStatus seatStatusOf(const models::ViewerSpectrumAccess* access) {
    // No access at all means never opened, while a record without access means cancelled; only the
    // second can be restored.
    if (!access) return SeatStatus::notGranted;
    return access->hasAccess() ? SeatStatus::granted : SeatStatus::cancelled;
}

// The rank is the enumerator's position: granted 0, cancelled 1, notGranted 2. Reordering
// SeatStatus would reorder the page's list.
int seatSortRank(SeatStatus status) { return static_cast<int>(status); }

QString seatStatusText(SeatStatus status) {
    switch (status) {
    case SeatStatus::granted: return QStringLiteral("已开通");
    case SeatStatus::cancelled: return QStringLiteral("已取消");
    // Falls to the return below the switch, which thereby gives every path a text.
    case SeatStatus::notGranted: break;
    }
    return QStringLiteral("未开通");
}

std::optional<QString> seatPrimaryLabel(SeatStatus status) {
    switch (status) {
    case SeatStatus::granted: return std::nullopt;
    case SeatStatus::cancelled: return QStringLiteral("恢复访问");
    case SeatStatus::notGranted: break;
    }
    return QStringLiteral("开通访问");
}

// The prefix keeps the two kinds of row apart in the one set of pending keys.
QString viewerRowKey(const Uuid& viewerId) { return QStringLiteral("viewer:") + viewerId.toString(); }
QString spectrumRowKey(std::int64_t productId) { return QStringLiteral("spectrum:") + QString::number(productId); }

std::optional<QString> seatBatchResultText(const QString& word, int succeeded, int failed) {
    // With "开通", 3 and 0 give the text of full success, 2 and 1 the one with both counts, and 0
    // and 3 the one of full failure.
    if (succeeded == 0 && failed == 0) return std::nullopt;
    if (failed == 0) return QStringLiteral("批量%1完成：%2 项成功").arg(word).arg(succeeded);
    if (succeeded > 0) return QStringLiteral("批量%1完成：成功 %2，失败 %3").arg(word).arg(succeeded).arg(failed);
    return QStringLiteral("批量%1失败：%2 项均未成功").arg(word).arg(failed);
}

QString seatBatchGrantText(int added, int restored, bool byReader) {
    const QString unit = byReader ? QStringLiteral("位") : QStringLiteral("个");
    QString text = QStringLiteral("将开通 %1 %2").arg(added + restored).arg(byReader ? QStringLiteral("位读者访问")
                                                                                   : QStringLiteral("个题谱访问"));
    // Both places of %2 take the unit in one arg() call. With 3 added and 2 restored the first
    // line says 5 and the second splits it into 3 and 2; without restored seats the second line is
    // left out.
    if (restored > 0)
        text += QStringLiteral("\n其中新开通 %1 %2，恢复访问 %3 %2。").arg(added).arg(unit).arg(restored);
    return text;
}

QString seatBatchRevokeText(int count, bool byReader) {
    return QStringLiteral("将取消 %1").arg(count) +
           (byReader ? QStringLiteral(" 人的题谱访问，确认继续？") : QStringLiteral(" 个题谱的访问，确认继续？"));
}

namespace {

template <class List>
QCoro::Task<SeatGrantAccessList> accessList(QCoro::Task<List> call) {
    // Both calls end in the same wrapper, so the page handles one loaded type in either view.
    co_return SeatGrantAccessList{.accesses = co_await std::move(call)};
}

}  // namespace

const platform::state::Family<SeatGrantBankFixedKey, platform::state::FutureProvider<SeatGrantAccessList>>
    seatGrantBankFixedLoadProvider = platform::state::family<SeatGrantBankFixedKey>(
        QStringLiteral("seatGrantBankFixedLoadProvider"),
        [](platform::state::Ref& ref, const SeatGrantBankFixedKey& key) {
            // The request uses only the product id; the reader ids in the key serve to start
            // another load when the contacts change.
            auto* client = ref.read(app::state::clientProvider);
            return accessList(client->spectrumAccess().getSpectrumAccesses(key.spectrumProductId));
        },
        app::state::catalogueOptions("seatGrantBankFixedLoadProvider"));

const platform::state::Family<SeatGrantViewerFixedKey, platform::state::FutureProvider<SeatGrantAccessList>>
    seatGrantViewerFixedLoadProvider = platform::state::family<SeatGrantViewerFixedKey>(
        QStringLiteral("seatGrantViewerFixedLoadProvider"),
        [](platform::state::Ref& ref, const SeatGrantViewerFixedKey& key) {
            auto* client = ref.read(app::state::clientProvider);
            return accessList(client->spectrumAccess().getViewerAccesses(key.viewerId));
        },
        app::state::catalogueOptions("seatGrantViewerFixedLoadProvider"));

}  // namespace commerce::seats

std::size_t std::hash<commerce::seats::SeatGrantTarget>::operator()(
    const commerce::seats::SeatGrantTarget& target) const noexcept {
    using platform::state::combineHash;
    // An absent product hashes like -1 and an absent viewer gives 0. Such a collision costs only a
    // comparison, since equality still tells the targets apart.
    return combineHash(std::hash<std::int64_t>{}(target.spectrumProductId.value_or(-1)),
                       target.viewerId ? std::hash<protocol::Uuid>{}(*target.viewerId) : 0);
}

std::size_t std::hash<commerce::seats::SeatGrantBankFixedKey>::operator()(
    const commerce::seats::SeatGrantBankFixedKey& key) const noexcept {
    using platform::state::combineHash;
    auto seed = combineHash(std::hash<commerce::seats::SeatGrantTarget>{}(key.target),
                            std::hash<std::int64_t>{}(key.spectrumProductId));
    // The ids are folded in one by one in list order, and equality compares them in order too, so
    // equal keys get equal hashes.
    for (const auto& id : key.viewerIds) seed = combineHash(seed, std::hash<protocol::Uuid>{}(id));
    return combineHash(seed, std::hash<int>{}(key.reloadToken));
}

std::size_t std::hash<commerce::seats::SeatGrantViewerFixedKey>::operator()(
    const commerce::seats::SeatGrantViewerFixedKey& key) const noexcept {
    using platform::state::combineHash;
    auto seed = combineHash(std::hash<commerce::seats::SeatGrantTarget>{}(key.target),
                            std::hash<protocol::Uuid>{}(key.viewerId));
    for (const auto id : key.spectrumProductIds) seed = combineHash(seed, std::hash<std::int64_t>{}(id));
    return combineHash(seed, std::hash<int>{}(key.reloadToken));
}
