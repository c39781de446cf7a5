#include "platform/media/media_engine.h"

#include "platform/media/media_error.h"

#include <mpv/client.h>

#include <QString>

#include <clocale>

namespace platform::media {

namespace {

QString apiVersionText(unsigned long version) {
    return QStringLiteral("%1.%2").arg(version >> 16).arg(version & 0xffff);
}

}  // namespace

void initializeMediaEngine() {
    static bool ready = false;
    std::setlocale(LC_NUMERIC, "C");
    if (ready) return;
    // A library of another major version may lay out its calls differently;
    // a newer minor version only adds to them.
    const unsigned long loaded = mpv_client_api_version();
    const unsigned long built = MPV_CLIENT_API_VERSION;
    if ((loaded >> 16) != (built >> 16) || (loaded & 0xffff) < (built & 0xffff))
        throw MediaError(QStringLiteral("libmpv speaks client interface %1, this program needs %2")
                             .arg(apiVersionText(loaded), apiVersionText(built)));
    ready = true;
}

}  // namespace platform::media
