/*
 * Parses version text into numbers and pre-release identifiers, and orders two parsed versions.
 * The comparison relies on what the parser enforces: identifiers are non-empty ASCII, and numeric
 * ones have no leading zeros. A SemVer built by hand must keep the same rules to be ordered
 * correctly.
 */
#include "app/version/sem_ver.h"

#include <QRegularExpression>

namespace app::version {

namespace {

bool isNumeric(const QString& identifier) {
    for (const QChar c : identifier)
        if (c < u'0' || c > u'9') return false;
    return !identifier.isEmpty();
}

// The pattern admits digits of any length, so a value above 64 bits is caught here and the whole
// version is refused.
std::optional<std::uint64_t> number(const QString& text) {
    bool ok = false;
    const auto value = text.toULongLong(&ok);
    if (!ok) return std::nullopt;
    return value;
}

}  // namespace

std::optional<SemVer> parseAppVersion(const QString& text) {
    static const QRegularExpression form(QStringLiteral(
        R"(^(0|[1-9][0-9]*)\.(0|[1-9][0-9]*)\.(0|[1-9][0-9]*)(?:-([0-9A-Za-z-]+(?:\.[0-9A-Za-z-]+)*))?$)"));
    QString core = text.trimmed();
    // The second trim lets "1.2.3 +45" through as "1.2.3".
    if (const auto plus = core.indexOf(u'+'); plus >= 0) core = core.left(plus).trimmed();
    const auto match = form.match(core);
    if (!match.hasMatch()) return std::nullopt;
    const auto major = number(match.captured(1));
    const auto minor = number(match.captured(2));
    const auto patch = number(match.captured(3));
    if (!major || !minor || !patch) return std::nullopt;
    SemVer version{*major, *minor, *patch, {}};
    if (match.hasCaptured(4) && !match.captured(4).isEmpty()) {
        version.preRelease = match.captured(4).split(u'.');
        // The pattern cannot tell numeric identifiers apart, so "rc.01" is refused here, while
        // "rc.0" and "rc.0a" pass.
        for (const auto& identifier : version.preRelease)
            if (isNumeric(identifier) && identifier.size() > 1 && identifier.startsWith(u'0')) return std::nullopt;
    }
    return version;
}

int compareSemVer(const SemVer& a, const SemVer& b) {
    const auto order = [](std::uint64_t x, std::uint64_t y) { return x < y ? -1 : (x > y ? 1 : 0); };
    if (const int c = order(a.major, b.major)) return c;
    if (const int c = order(a.minor, b.minor)) return c;
    if (const int c = order(a.patch, b.patch)) return c;
    // A release ranks above its own pre-releases: 1.0.0 against 1.0.0-rc.1 gives order(1, 0),
    // which is 1. Two releases give 0.
    if (a.preRelease.isEmpty() || b.preRelease.isEmpty())
        return order(a.preRelease.isEmpty() ? 1 : 0, b.preRelease.isEmpty() ? 1 : 0);
    const auto common = std::min(a.preRelease.size(), b.preRelease.size());
    for (qsizetype i = 0; i < common; ++i) {
        const auto& x = a.preRelease[i];
        const auto& y = b.preRelease[i];
        const bool xNumeric = isNumeric(x);
        const bool yNumeric = isNumeric(y);
        if (xNumeric && yNumeric) {
            // Numeric identifiers have no leading zeros, so the longer is larger.
            if (x.size() != y.size()) return x.size() < y.size() ? -1 : 1;
            // At equal length, text order of digits is numeric order.
            if (const int c = QString::compare(x, y)) return c < 0 ? -1 : 1;
        } else if (xNumeric != yNumeric) {
            // A numeric identifier comes before an alphanumeric one, so 1.0.0-1 precedes
            // 1.0.0-alpha.
            return xNumeric ? -1 : 1;
        } else if (const int c = QString::compare(x, y)) {
            return c < 0 ? -1 : 1;
        }
    }
    // With all shared identifiers equal, the shorter list comes first: alpha precedes alpha.1.
    return order(static_cast<std::uint64_t>(a.preRelease.size()), static_cast<std::uint64_t>(b.preRelease.size()));
}

}  // namespace app::version
