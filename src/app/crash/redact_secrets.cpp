/*
 * Replaces secrets in a text by means of three patterns, applied in an order that matters.
 */
#include "app/crash/redact_secrets.h"

#include <QRegularExpression>

namespace app::crash {

QString redactSecrets(const QString& text) {
    static const QRegularExpression bearer(QStringLiteral(R"((Bearer)\s+[^\s"',;]+)"),
                                           QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression field(
        QStringLiteral(R"re((["']?[A-Za-z_]*(?:token|password|secret|signature|credential)[A-Za-z_]*["']?\s*[:=]\s*)("[^"]*"|'[^']*'|[^\s,;}&]+))re"),
        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression query(QStringLiteral(R"re(([a-zA-Z][a-zA-Z0-9+.-]*://[^\s?#"'<>]+)\?[^\s#"'<>]*)re"));
    QString out = text;
    // Queries go first: after the field pattern, the query match would stop at the new quote and
    // leave the rest. Bearer precedes field, or "token: Bearer abc" would lose only the word
    // Bearer.
    out.replace(query, QStringLiteral("\\1?[redacted]"));
    out.replace(bearer, QStringLiteral("\\1 [redacted]"));
    out.replace(field, QStringLiteral("\\1\"[redacted]\""));
    return out;
}

}  // namespace app::crash
