/*
 * Hands each library call on to one of the client's generated callers and returns that caller's
 * task as it is, so errors are left to the code that awaits it.
 */
#include "library/state/library_calls.h"

#include "app/server/server_client.h"

#include <optional>

namespace library::calls {

QCoro::Task<models::Ptr<models::AuthorSpectrumIndex>> findAuthorSpectrumIndex(ServerClient& client) {
    return client.spectrum().findAuthorSpectrumIndex();
}

QCoro::Task<models::Ptr<models::EditSpectrum>> findEditSpectrumForList(ServerClient& client, std::int64_t spectrumId) {
    // The described call, with its answer cap: a large draft is tens of megabytes.
    return client.spectrum().findEditSpectrumNodes(spectrumId, std::nullopt);
}

QCoro::Task<std::vector<std::int64_t>> reorderMySpectrums(ServerClient& client,
                                                         std::vector<std::int64_t> orderedSpectrumIds) {
    return client.spectrum().reorderMySpectrums(orderedSpectrumIds);
}

// The bool is the server's answer. SpectrumListNotifier::deleteSpectrum takes the draft out of its
// list only when this is true, so it must not be turned into a constant here.
QCoro::Task<bool> deleteSpectrum(ServerClient& client, std::int64_t spectrumId) {
    return client.spectrum().deleteSpectrum(spectrumId);
}

QCoro::Task<models::Ptr<models::SpectrumProducts>> getOnesProducts(ServerClient& client) {
    return client.spectrumProduct().getOnesProducts(std::nullopt);
}

}  // namespace library::calls
