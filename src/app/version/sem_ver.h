#pragma once

#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>

namespace app::version {

// A version as Semantic Versioning 2.0.0 orders it. Build metadata is never
// kept: it takes no part in precedence.
struct SemVer {
    std::uint64_t major = 0;
    std::uint64_t minor = 0;
    std::uint64_t patch = 0;
    QStringList preRelease;  // empty for a release

    friend bool operator==(const SemVer&, const SemVer&) = default;
};

// A version text as the configuration and the package give it: trimmed, cut
// at the first "+", then "MAJOR.MINOR.PATCH" with an optional "-pre.release"
// part. Anything else (empty text, two numbers, leading zeros, empty
// identifiers, numbers too large to hold) gives none.
[[nodiscard]] std::optional<SemVer> parseAppVersion(const QString& text);

// Negative when a comes before b, zero when equal, positive after.
[[nodiscard]] int compareSemVer(const SemVer& a, const SemVer& b);

}  // namespace app::version
