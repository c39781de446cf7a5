#pragma once

#include <QString>

#include <qcoro/qcorotask.h>

#include <cstdint>
#include <optional>

namespace app::server {
class ServerClient;
}

namespace learning::views {

// Whether a spectrum has a cover to ask for: a themeImage that is not blank
// and an id.
[[nodiscard]] bool hasSpectrumCover(std::optional<std::int64_t> spectrumId, const std::optional<QString>& themeImage);

// The signed address of the spectrum's cover (cos.getSpectrumThemePicSignedUrl),
// or none when nobody is signed in on the client. The one place the library
// and the reader ask for it.
[[nodiscard]] QCoro::Task<std::optional<QString>> loadSpectrumCoverUrl(app::server::ServerClient& client,
                                                                       std::int64_t spectrumId);

}  // namespace learning::views
