#pragma once

#include <QString>

#include <qcoro/qcorotask.h>

#include <cstdint>
#include <functional>
#include <optional>

namespace app::server {
class ServerClient;
}
namespace platform::state {
class Container;
}

namespace learning::views {

// Where a cover's address comes from, and the inputs that decide whether to
// ask again: the address is asked for only when one of them changes.
struct SpectrumCoverSource {
    bool hasCover = false;
    QString userKey;  // who is signed in ("" for nobody)
    std::optional<std::int64_t> spectrumId;
    std::optional<QString> themeImage;
    std::function<QCoro::Task<std::optional<QString>>(std::int64_t spectrumId)> loadUrl;

    [[nodiscard]] bool sameInputs(const SpectrumCoverSource& other) const {
        return hasCover == other.hasCover && userKey == other.userKey && spectrumId == other.spectrumId &&
               themeImage == other.themeImage;
    }
};

// Whether a spectrum has a cover to ask for: a themeImage that is not blank
// and an id.
[[nodiscard]] bool hasSpectrumCover(std::optional<std::int64_t> spectrumId, const std::optional<QString>& themeImage);

// The signed address of the spectrum's cover (cos.getSpectrumThemePicSignedUrl),
// or none when nobody is signed in on the client. The one place the library
// and the reader ask for it.
[[nodiscard]] QCoro::Task<std::optional<QString>> loadSpectrumCoverUrl(app::server::ServerClient& client,
                                                                       std::int64_t spectrumId);

// The cover source of a spectrum for a view in `container`: who is signed in
// (the session's grant, told apart by the user record), whether there is a
// cover and the address call. With `requireSignedIn`, nobody signed in means
// no cover to ask for.
[[nodiscard]] SpectrumCoverSource spectrumCoverSourceFor(platform::state::Container& container,
                                                         std::optional<std::int64_t> spectrumId,
                                                         std::optional<QString> themeImage, bool requireSignedIn);

}  // namespace learning::views
