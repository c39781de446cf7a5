/*
 * Turns the query of the report page into a report target. The type is read first, then the
 * optional ids, and a final switch checks that the type has the id it needs. An unusable query
 * falls back to the general target as a whole, never to a half-filled one.
 */
#include "app/router/report_target.h"

#include "app/router/route_parameters.h"
#include "protocol/models/reports_crashes.h"

#include <QRegularExpression>

#include <algorithm>

namespace app::router {

using protocol::models::UgcReportTargetType;

namespace {

bool isUuidText(const QString& text) {
    static const QRegularExpression pattern(QStringLiteral(
        "^[0-9a-fA-F]{8}-[0-9a-fA-F]{4}-[0-9a-fA-F]{4}-[0-9a-fA-F]{4}-[0-9a-fA-F]{12}$"));
    return pattern.match(text).hasMatch();
}

// The id as written, lower-cased. The wire reader's version and variant
// rules are not asked: a report names a node by whatever id it carries, and
// refusing one would file the report against the general target, title lost.
protocol::Uuid uuidOfText(const QString& text) {
    const QByteArray hex = text.toLatin1().replace('-', QByteArray());
    const QByteArray raw = QByteArray::fromHex(hex);
    protocol::Uuid::Bytes bytes{};
    // The copy does not check the length, so callers must pass text that isUuidText accepted: its
    // 32 digits make exactly 16 bytes.
    std::copy(raw.cbegin(), raw.cend(), bytes.begin());
    return protocol::Uuid(bytes);
}

std::optional<QString> trimmedValue(const platform::router::QueryValues& query, QStringView name) {
    const auto value = query.value(name);
    if (!value) return std::nullopt;
    return value->trimmed();
}

std::optional<UgcReportTarget> parse(const platform::router::QueryValues& query) {
    const QString typeName = query.value(u"type").value_or(QString()).trimmed();
    if (typeName.isEmpty()) return std::nullopt;
    const int typeIndex = protocol::enumInfo<UgcReportTargetType>().indexOf(typeName.toStdString());
    if (typeIndex < 0) return std::nullopt;
    const auto type = static_cast<UgcReportTargetType>(typeIndex);

    std::optional<std::int64_t> intId;
    // An absent intId is fine until the switch asks for it, but one that is present and unreadable
    // refuses the whole target, even for a type that does not need it.
    if (const auto raw = query.value(u"intId")) {
        intId = parseIntParameter(*raw);
        if (!intId) return std::nullopt;
    }

    std::optional<protocol::Uuid> nodeId;
    if (const auto raw = trimmedValue(query, u"nodeId")) {
        if (raw->isEmpty() || !isUuidText(*raw)) return std::nullopt;
        nodeId = uuidOfText(*raw);
    }

    // "type=node&intId=5" is refused here, since a node needs a nodeId and the intId does not
    // stand in for it.
    switch (type) {
        case UgcReportTargetType::spectrumProduct:
        case UgcReportTargetType::spectrum:
        case UgcReportTargetType::learningSpectrum:
            if (!intId) return std::nullopt;
            break;
        case UgcReportTargetType::node:
            if (!nodeId) return std::nullopt;
            break;
        case UgcReportTargetType::general: break;
    }

    return UgcReportTarget{.type = type,
                           .intId = intId,
                           .nodeId = nodeId,
                           .path = trimmedValue(query, u"path"),
                           .title = trimmedValue(query, u"title")};
}

}  // namespace

// Exceptions end in the general target too, so a caller building a page has no failure to handle.
UgcReportTarget parseReportTarget(const platform::router::QueryValues& query) {
    try {
        return parse(query).value_or(UgcReportTarget::general());
    } catch (...) {
        return UgcReportTarget::general();
    }
}

}  // namespace app::router
