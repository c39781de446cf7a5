/*
 * Joins a fixed prefix and the id in base 10, so 42 gives "/mindmap/42"; the id's range is not
 * checked here.
 */
#include "app/router/route_paths.h"

namespace app::router {

QString mindmapRoutePath(std::int64_t spectrumId) { return QStringLiteral("/mindmap/") + QString::number(spectrumId); }

QString errataRoutePath(std::int64_t spectrumProductId) {
    return QStringLiteral("/errata/") + QString::number(spectrumProductId);
}

QString learningRoutePath(std::int64_t accessId) { return QStringLiteral("/learning/") + QString::number(accessId); }

}  // namespace app::router
