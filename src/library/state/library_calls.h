#pragma once

#include "protocol/models/editing_sync.h"
#include "protocol/models/publishing.h"
#include "protocol/models/spectrum.h"

#include <qcoro/qcorotask.h>

#include <cstdint>
#include <vector>

namespace app::server {
class ServerClient;
}

// The server calls of the author's library, over the generated callers: the
// names the library's code reads, and the arguments it always sends the same
// way (no editor session for the list, the caller's own products).
namespace library::calls {

namespace models = protocol::models;
using app::server::ServerClient;

// spectrum.findAuthorSpectrumIndex: the caller's drafts and published items.
[[nodiscard]] QCoro::Task<models::Ptr<models::AuthorSpectrumIndex>> findAuthorSpectrumIndex(ServerClient& client);
// spectrum.findEditSpectrumNodes without an editor session: a draft to show, or null.
[[nodiscard]] QCoro::Task<models::Ptr<models::EditSpectrum>> findEditSpectrumForList(ServerClient& client,
                                                                                    std::int64_t spectrumId);
// spectrum.reorderMySpectrums: the order that the server kept.
[[nodiscard]] QCoro::Task<std::vector<std::int64_t>> reorderMySpectrums(ServerClient& client,
                                                                       std::vector<std::int64_t> orderedSpectrumIds);
// spectrum.deleteSpectrum.
[[nodiscard]] QCoro::Task<bool> deleteSpectrum(ServerClient& client, std::int64_t spectrumId);
// spectrumProduct.getOnesProducts with userId null: the caller's own products, or null.
[[nodiscard]] QCoro::Task<models::Ptr<models::SpectrumProducts>> getOnesProducts(ServerClient& client);

}  // namespace library::calls
