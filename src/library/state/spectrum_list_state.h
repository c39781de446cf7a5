#pragma once

#include "library/state/spectrum_list_functions.h"
#include "platform/state/async_notifier.h"
#include "platform/state/notifier.h"
#include "platform/state/provider.h"

#include <qcoro/qcorotask.h>

namespace library::state {

// The author's index as the server keeps it; kept for the run.
class AuthorSpectrumIndexNotifier final : public platform::state::AsyncNotifier<models::Ptr<models::AuthorSpectrumIndex>> {
public:
    QCoro::Task<models::Ptr<models::AuthorSpectrumIndex>> build() override;
};

// The author's published products (spectrumProduct.getOnesProducts for the
// caller); an empty list when the answer or its list is none. Discarded
// when nobody watches it.
class ProductionSpectrumsNotifier final : public platform::state::AsyncNotifier<ProductionSpectrumsState> {
public:
    QCoro::Task<ProductionSpectrumsState> build() override;
};

// The author's drafts in library order; kept for the run. The index is read
// once per build: a later change of it does not rebuild the list.
// Not final: a benchmark or test double overrides build() to hand the views
// a list of its own without a server.
class SpectrumListNotifier : public platform::state::AsyncNotifier<SpectrumListState> {
public:
    QCoro::Task<SpectrumListState> build() override { return load(false); }

    // Throws a state error naming the list for an id it does not hold.
    void updateSpectrumById(std::int64_t spectrumId, models::Ptr<models::Spectrum> spectrum);
    void appendSpectrum(SpectrumEntry entry);
    // The server's answer; a server error reaches the caller.
    QCoro::Task<bool> deleteSpectrum(std::int64_t spectrumId);
    // Never throws: the outcome, with the toast's text where there is one.
    QCoro::Task<SpectrumListReorderResult> reorderSpectra(std::vector<std::int64_t> orderedSpectrumIds);
    QCoro::Task<bool> refreshFromServer();

private:
    QCoro::Task<SpectrumListState> load(bool forceRefresh);
    [[nodiscard]] SpectrumListState requireValue() const;
};

// Which draft the library shows; (none, 0) whenever it is built afresh.
class SpectrumSelectionNotifier final : public platform::state::Notifier<SpectrumSelectionState> {
public:
    SpectrumSelectionState build() override { return {}; }
    void select(std::optional<std::int64_t> spectrumId);
    void selectIndex(int index);
    void syncWithList();

private:
    void store(SpectrumSelectionState next);
};

extern const platform::state::AsyncNotifierProvider<AuthorSpectrumIndexNotifier> authorSpectrumIndexProvider;
extern const platform::state::AsyncNotifierProvider<SpectrumListNotifier> spectrumListProvider;
extern const platform::state::AsyncNotifierProvider<ProductionSpectrumsNotifier> productionSpectrumsProvider;
extern const platform::state::NotifierProvider<SpectrumSelectionNotifier> spectrumSelectionProvider;
// The selected id when the list holds it, else the entry id at the clamped
// index; none for an empty list. Fails while the list has no value.
extern const platform::state::Provider<std::optional<std::int64_t>> chosenSpectrumIdProvider;
// 0 while the list has no value, else the resolved index of the selection.
extern const platform::state::Provider<int> spectrumListPageIndexProvider;

}  // namespace library::state
