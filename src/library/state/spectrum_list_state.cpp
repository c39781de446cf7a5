/*
 * Keeps the library's index, drafts, published products and selection in providers. The drafts are
 * fetched one call each from the ids in the index, then edited in memory, and each edit publishes
 * a whole new list through setData. Appending, deleting, reordering and refreshing also invalidate
 * the index, because the list reads it only while loading. The selection stores an id together
 * with an index, so that it can follow a draft that moves and still has a place to fall back on
 * when the draft is gone; syncWithList brings the pair back in line with the list.
 */
#include "library/state/spectrum_list_state.h"

#include "app/errors/to_app_error.h"
#include "app/state/client_provider.h"
#include "app/state/provider_catalogue.h"
#include "app/state/spectrum_list_page_index.h"
#include "library/state/library_calls.h"
#include "platform/core/failure.h"
#include "platform/rpc/rpc_exception.h"
#include "protocol/error_record_failure.h"
#include "protocol/models/errors_invites.h"

#include <qcoro/qcorotask.h>

namespace library::state {

namespace {

// What the shared page-index provider needs of the list and the selection.
struct SpectrumListAccess {
    using List = SpectrumListState;
    using Selection = SpectrumSelectionState;
    static const std::vector<SpectrumEntry>& items(const SpectrumListState& list) { return list.spectra; }
    static std::optional<std::int64_t> idOf(const SpectrumEntry& entry) { return entryIdOf(entry); }
    static std::optional<std::int64_t> selectedId(const SpectrumSelectionState& selection) {
        return selection.selectedSpectrumId;
    }
    static int selectedIndex(const SpectrumSelectionState& selection) { return selection.index; }
};

const QString kReorderFailed = QStringLiteral("顺序保存失败，请稍后重试");

}  // namespace

const platform::state::AsyncNotifierProvider<AuthorSpectrumIndexNotifier> authorSpectrumIndexProvider{
    QStringLiteral("authorSpectrumIndexProvider")};
const platform::state::AsyncNotifierProvider<SpectrumListNotifier> spectrumListProvider{
    QStringLiteral("spectrumListProvider")};
const platform::state::AsyncNotifierProvider<ProductionSpectrumsNotifier> productionSpectrumsProvider{
    QStringLiteral("productionSpectrumsProvider"), app::state::catalogueOptions("productionSpectrumsProvider")};
const platform::state::NotifierProvider<SpectrumSelectionNotifier> spectrumSelectionProvider{
    QStringLiteral("spectrumSelectionProvider"), app::state::catalogueOptions("spectrumSelectionProvider")};
const platform::state::Provider<std::optional<std::int64_t>> chosenSpectrumIdProvider{
    QStringLiteral("chosenSpectrumIdProvider"),
    [](platform::state::Ref& ref) -> std::optional<std::int64_t> {
        // Both providers are watched before the check below can throw, so the dependency on the
        // selection is recorded even while the list has no value.
        const auto list = ref.watch(spectrumListProvider);
        const auto selection = ref.watch(spectrumSelectionProvider);
        if (!list.hasValue()) throw platform::StateError(QStringLiteral("spectrumListProvider has no value yet."));
        const auto& spectra = list.value().spectra;
        if (spectra.empty()) return std::nullopt;
        if (selection.selectedSpectrumId && indexOfSpectrumId(spectra, selection.selectedSpectrumId) >= 0)
            return selection.selectedSpectrumId;
        // The entry at this place may itself have no id; the result is then none although the list
        // is not empty.
        return spectrumIdAt(spectra, clampIndex(selection.index, int(spectra.size())));
    },
    app::state::catalogueOptions("chosenSpectrumIdProvider")};
const platform::state::Provider<int> spectrumListPageIndexProvider =
    // The shared maker declares it with kAutoDispose.
    app::state::makeSpectrumListPageIndexProvider<SpectrumListAccess>(QStringLiteral("spectrumListPageIndexProvider"),
                                                                      spectrumListProvider, spectrumSelectionProvider);

QCoro::Task<models::Ptr<models::AuthorSpectrumIndex>> AuthorSpectrumIndexNotifier::build() {
    co_return co_await calls::findAuthorSpectrumIndex(*ref().read(app::state::clientProvider));
}

QCoro::Task<ProductionSpectrumsState> ProductionSpectrumsNotifier::build() {
    const auto products = co_await calls::getOnesProducts(*ref().read(app::state::clientProvider));
    co_return ProductionSpectrumsState{products ? products->spectrumProducts()
                                                : std::vector<models::Ptr<models::SpectrumProduct>>{}};
}

// The forced path asks the server directly and does not put its index into
// authorSpectrumIndexProvider, so refreshFromServer has to invalidate that provider itself.
QCoro::Task<SpectrumListState> SpectrumListNotifier::load(bool forceRefresh) {
    auto& client = *ref().read(app::state::clientProvider);
    // 1. The index, read once.
    const auto index = forceRefresh ? co_await calls::findAuthorSpectrumIndex(client)
                                    : co_await ref().read(authorSpectrumIndexProvider.future());
    // 2-3. The drafts' ids in display order.
    std::vector<std::int64_t> ids;
    // A null index is no error: it leaves no ids and gives an empty list.
    if (index) {
        for (const auto& item : sortAuthorSpectrumIndex(index->items()))
            if (item->spectrumId()) ids.push_back(*item->spectrumId());
    }
    // 4. Every load starts before any is awaited; the answers keep the index's order.
    std::vector<QCoro::Task<SpectrumEntry>> loads;
    loads.reserve(ids.size());
    // A QCoro task runs up to its first suspension as soon as it is created, so filling this
    // vector is what starts the calls.
    for (const auto id : ids) loads.push_back(calls::findEditSpectrumForList(client, id));
    SpectrumListState state;
    // Awaiting in vector order keeps the display order whichever answer comes first. A load that
    // throws ends the whole load with its error; only a null answer is passed over.
    for (auto& load : loads) {
        // 5. A draft the server no longer has is left out.
        if (auto entry = co_await std::move(load)) state.spectra.push_back(std::move(entry));
    }
    co_return state;
}

// Gives a copy, so the callers can edit it freely and the published state changes only at their
// setData.
SpectrumListState SpectrumListNotifier::requireValue() const {
    const auto current = state();
    if (!current.hasValue()) throw platform::StateError(QStringLiteral("spectrumListProvider has no value yet."));
    return current.value();
}

// Replaces the spectrum inside one entry, in memory only: no server call is made and the index
// stays valid.
void SpectrumListNotifier::updateSpectrumById(std::int64_t spectrumId, models::Ptr<models::Spectrum> spectrum) {
    auto next = requireValue();
    const int position = indexOfSpectrumId(next.spectra, spectrumId);
    if (position < 0) throw platform::StateError(unknownSpectrumIdMessage(spectrumId, next.spectra));
    // The position was found for a real id, and a null entry has none, so the entry can be
    // dereferenced.
    auto& entry = next.spectra[std::size_t(position)];
    entry = entry->copyWith({.spectrum = std::move(spectrum)});
    setData(std::move(next));
}

// The entry goes last whatever its displayOrder, and no test is made for an id that the list
// already holds.
void SpectrumListNotifier::appendSpectrum(SpectrumEntry entry) {
    auto next = requireValue();
    next.spectra.push_back(std::move(entry));
    setData(std::move(next));
    ref().invalidate(authorSpectrumIndexProvider);
}

// The server goes first: a refusal or an error leaves the local list as it was.
QCoro::Task<bool> SpectrumListNotifier::deleteSpectrum(std::int64_t spectrumId) {
    const bool deleted = co_await calls::deleteSpectrum(*ref().read(app::state::clientProvider), spectrumId);
    // The notifier may be gone by the time the answer arrives; the caller still gets the answer,
    // but the state is no longer touched.
    if (!deleted || !isMounted()) co_return deleted;
    if (const auto current = state(); current.hasValue()) {
        auto next = current.value();
        // Compares the spectrum's own id, as findSpectrumInList does, and not the entry id.
        std::erase_if(next.spectra, [&](const SpectrumEntry& entry) {
            return entry && entry->spectrum() && entry->spectrum()->id() == spectrumId;
        });
        setData(std::move(next));
    }
    ref().invalidate(authorSpectrumIndexProvider);
    co_return true;
}

// Waits for a list, sends the wanted order, then applies the order the server answers with, which
// may differ from the one sent. Each failure ends in a result with a text to show.
QCoro::Task<SpectrumListReorderResult> SpectrumListNotifier::reorderSpectra(std::vector<std::int64_t> orderedSpectrumIds) {
    std::exception_ptr error;
    try {
        // 1. A reorder during the first load waits for it.
        auto current = state();
        const SpectrumListState list = current.hasValue() ? current.value()
                                                          : co_await ref().read(spectrumListProvider.future());
        // 2-3.
        const auto kept = co_await calls::reorderMySpectrums(*ref().read(app::state::clientProvider), std::move(orderedSpectrumIds));
        // The server has already accepted the order, so this counts as success although there is
        // no state left to update.
        if (!isMounted()) co_return SpectrumListReorderResult{};
        SpectrumListState next{applyServerOrder(list.spectra, kept)};
        setData(std::move(next));
        ref().invalidate(authorSpectrumIndexProvider);
        co_return SpectrumListReorderResult{};
    } catch (...) {
        // co_await is not allowed inside a catch block, so the error is kept here and the refresh
        // after a conflict runs below.
        error = std::current_exception();
    }
    // 4. The list changed elsewhere: show the server's.
    if (isDraftOrderConflict(error)) {
        // The conflict status promises that the server's list is now in place; when the refresh
        // does not succeed, the result is failed, with its own text.
        if (co_await refreshFromServer())
            co_return SpectrumListReorderResult{SpectrumListReorderStatus::conflict,
                                                QString::fromUtf8(kDraftOrderConflictMessage)};
        co_return SpectrumListReorderResult{SpectrumListReorderStatus::failed,
                                            QStringLiteral("草稿列表已更新，自动刷新失败，请稍后重试")};
    }
    // 5-6.
    QString message;
    // Rethrown only to sort it by type. A server error gives its own message, whether thrown
    // directly or carried in a record failure; an unknown error leaves the message empty, and
    // kReorderFailed stands in below.
    try {
        std::rethrow_exception(error);
    } catch (const models::ServerException& server) {
        message = server.message();
    } catch (const protocol::ErrorRecordFailure& failure) {
        if (const auto server = failure.recordAs<models::ServerException>()) message = server->message();
    } catch (const platform::rpc::RpcException&) {
        // The client's own failure reads in English ("No answer within 20 s");
        // the sheet shows the program's Chinese text for it.
        message = app::errors::toAppError(error)->userMessage();
    } catch (...) {
    }
    co_return SpectrumListReorderResult{SpectrumListReorderStatus::failed,
                                        message.isEmpty() ? kReorderFailed : message};
}

// False means that the load failed or the notifier is gone; the list held so far then stays.
QCoro::Task<bool> SpectrumListNotifier::refreshFromServer() {
    try {
        auto next = co_await load(true);
        if (!isMounted()) co_return false;
        // The forced load went past the index provider, whose value may now be older than the
        // list.
        ref().invalidate(authorSpectrumIndexProvider);
        setData(std::move(next));
        co_return true;
    } catch (...) {
        co_return false;
    }
}

// An equal state is not set again, so a repeated sync with an unchanged list does nothing.
void SpectrumSelectionNotifier::store(SpectrumSelectionState next) {
    if (next == state()) return;
    setState(std::move(next));
}

// An id that the list does not hold, or not yet, is stored all the same, with the previous index
// as its fallback. Passing none clears the id but keeps the place.
void SpectrumSelectionNotifier::select(std::optional<std::int64_t> spectrumId) {
    int index = std::max(state().index, 0);
    if (spectrumId) {
        const auto list = ref().read(spectrumListProvider);
        if (list.hasValue()) {
            if (const int found = indexOfSpectrumId(list.value().spectra, spectrumId); found >= 0) index = found;
        }
    }
    store({spectrumId, index});
}

// Id and index come from the same clamped position, so the pair agrees: index 5 in a list of three
// stores position 2 and its id. Before the list has a value the call does nothing.
void SpectrumSelectionNotifier::selectIndex(int index) {
    const auto list = ref().read(spectrumListProvider);
    if (!list.hasValue()) return;
    const int clamped = clampIndex(index, int(list.value().spectra.size()));
    store({spectrumIdAt(list.value().spectra, clamped), clamped});
}

// Follows the selected draft to its new position, or takes the draft now at the old index. From
// ids 7, 8, 9 and (8, 1), deleting 8 gives (9, 1); deleting 9 as well gives (7, 0).
void SpectrumSelectionNotifier::syncWithList() {
    const auto list = ref().read(spectrumListProvider);
    if (!list.hasValue()) return;
    const auto& spectra = list.value().spectra;
    if (spectra.empty()) {
        store({});
        return;
    }
    const int index = resolveSelectedSpectrumIndex(spectra, state());
    store({spectrumIdAt(spectra, index), index});
}

}  // namespace library::state
