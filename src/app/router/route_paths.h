#pragma once

#include <QString>

#include <cstdint>

// The paths of the spectrum routes, built in one place for every folder that
// links to them.
namespace app::router {

// "/mindmap/" and the decimal spectrum id.
[[nodiscard]] QString mindmapRoutePath(std::int64_t spectrumId);
// "/errata/" and the decimal product id.
[[nodiscard]] QString errataRoutePath(std::int64_t spectrumProductId);
// "/learning/" and the decimal access id.
[[nodiscard]] QString learningRoutePath(std::int64_t accessId);

}  // namespace app::router
