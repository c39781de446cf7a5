#pragma once

#include "spectrum_editor/session/common/records.h"

#include <qcoro/qcorotask.h>

#include <cstdint>

namespace app::server {
class ServerClient;
}

namespace editor {

// The spectrum in edit of an errata session: the published product's
// spectrum with its nodes, owned by the signed-in user, with no lock and no
// cache. StateErrors for no sign-in, no product and a spectrum without id.
[[nodiscard]] QCoro::Task<EditSpectrumPtr> createErrataSession(app::server::ServerClient& client,
                                                               std::int64_t spectrumProductId);

}  // namespace editor
