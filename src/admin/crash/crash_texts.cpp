/*
 * Turns crash data into short display text, and the text of a route into an issue id.
 */
#include "admin/crash/crash_texts.h"

#include <QRegularExpression>

namespace admin {

QString crashIssueStatusLabel(protocol::models::CrashIssueStatus status) { return protocol::models::label(status); }

QString formatCrashTime(const protocol::Timestamp& time) {
    const QDateTime local = time.toDateTime().toLocalTime();
    return QStringLiteral("%1-%2 %3")
        .arg(local.date().month())
        .arg(local.date().day())
        .arg(local.time().toString(QStringLiteral("HH:mm")));
}

QString shortFingerprint(const QString& fingerprint) {
    // 16 characters stay whole; 17 become the first 16 plus three dots.
    return fingerprint.size() <= 16 ? fingerprint : fingerprint.left(16) + QStringLiteral("...");
}

std::optional<protocol::Uuid> parseCrashIssueId(const QString& routeText) {
    static const QRegularExpression form(
        QStringLiteral("^[0-9a-fA-F]{8}-[0-9a-fA-F]{4}-[0-9a-fA-F]{4}-[0-9a-fA-F]{4}-[0-9a-fA-F]{12}$"));
    // Only the dashed 8-4-4-4-12 form passes, so braces or missing dashes give none. A throw from
    // the parser also ends as none.
    if (!form.match(routeText).hasMatch()) return std::nullopt;
    try {
        return protocol::Uuid::parse(routeText.toLower());
    } catch (...) {
        return std::nullopt;
    }
}

}  // namespace admin
