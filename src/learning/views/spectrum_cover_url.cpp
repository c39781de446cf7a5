#include "learning/views/spectrum_cover_url.h"

#include "app/server/server_client.h"
#include "platform/rpc/auth_session_manager.h"

namespace learning::views {

bool hasSpectrumCover(std::optional<std::int64_t> spectrumId, const std::optional<QString>& themeImage) {
    return spectrumId && themeImage && !themeImage->trimmed().isEmpty();
}

QCoro::Task<std::optional<QString>> loadSpectrumCoverUrl(app::server::ServerClient& client, std::int64_t spectrumId) {
    if (!client.authSessionManager().isSignedIn()) co_return std::nullopt;
    co_return co_await client.cos().getSpectrumThemePicSignedUrl(spectrumId);
}

}  // namespace learning::views
