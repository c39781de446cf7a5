/*
 * Decides whether a spectrum has a cover to ask for. Packs that answer, the user's key and the
 * address call into a source that a view can compare and run later. The call checks the sign-in
 * again when it runs, so it gives no address once the session is gone.
 */
#include "learning/views/spectrum_cover_url.h"

#include "account/user_state.h"
#include "app/server/server_client.h"
#include "app/state/client_provider.h"
#include "platform/state/container.h"
#include "platform/rpc/auth_session_manager.h"

namespace learning::views {

bool hasSpectrumCover(std::optional<std::int64_t> spectrumId, const std::optional<QString>& themeImage) {
    return spectrumId && themeImage && !themeImage->trimmed().isEmpty();
}

QCoro::Task<std::optional<QString>> loadSpectrumCoverUrl(app::server::ServerClient& client, std::int64_t spectrumId) {
    if (!client.authSessionManager().isSignedIn()) co_return std::nullopt;
    co_return co_await client.cos().getSpectrumThemePicSignedUrl(spectrumId);
}

SpectrumCoverSource spectrumCoverSourceFor(platform::state::Container& container, std::optional<std::int64_t> spectrumId,
                                           std::optional<QString> themeImage, bool requireSignedIn) {
    const auto user = container.read(account::userStateProvider);
    auto* client = container.read(app::state::clientProvider);
    // Signed in means the client's session holds a grant; the user record
    // only tells one user from the next.
    const bool signedIn = client->authSessionManager().isSignedIn();
    QString userKey;
    if (user.hasValue() && user.value()) userKey = user.value()->authUserId().toString();
    // A session without a user record still needs a key other than the empty one, so that signing
    // in changes the inputs and the address is asked for again.
    if (signedIn && userKey.isEmpty()) userKey = QStringLiteral("signed-in");
    // Fields are initialised in order, so hasCover reads themeImage before it is moved from.
    // loadUrl holds a bare pointer: the client must outlive the source and its running calls.
    return {.hasCover = (signedIn || !requireSignedIn) && hasSpectrumCover(spectrumId, themeImage),
            .userKey = userKey,
            .spectrumId = spectrumId,
            .themeImage = std::move(themeImage),
            .loadUrl = [client](std::int64_t id) { return loadSpectrumCoverUrl(*client, id); }};
}

}  // namespace learning::views
