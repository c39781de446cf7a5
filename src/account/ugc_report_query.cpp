/*
 * Turns a report target into query values, leaving out whatever has nothing to say.
 */
#include "account/ugc_report_query.h"

#include "protocol/models/reports_crashes.h"

namespace account {

platform::router::QueryValues toQuery(const app::router::UgcReportTarget& target) {
    platform::router::QueryValues query;
    query.set(QStringLiteral("type"), protocol::enumName(target.type));
    // Presence decides, not the value: an intId of 0 is still written.
    if (target.intId) query.set(QStringLiteral("intId"), QString::number(*target.intId));
    if (target.nodeId) query.set(QStringLiteral("nodeId"), target.nodeId->toString());
    const auto setTrimmed = [&query](const QString& name, const std::optional<QString>& value) {
        if (!value) return;
        // " a " is written as "a"; three spaces trim to nothing and the name is left out.
        const QString trimmed = value->trimmed();
        if (!trimmed.isEmpty()) query.set(name, trimmed);
    };
    setTrimmed(QStringLiteral("path"), target.path);
    setTrimmed(QStringLiteral("title"), target.title);
    return query;
}

}  // namespace account
