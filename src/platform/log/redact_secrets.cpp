#include "platform/log/redact_secrets.h"

#include <QRegularExpression>

namespace platform::log {

namespace {

QRegularExpression caseless(const QString& pattern) {
    return QRegularExpression(pattern, QRegularExpression::CaseInsensitiveOption);
}

// Built on first use and never destroyed: Qt's own threads (a network
// request's, a pool's) may still log while the process ends, after every
// static object has gone.
struct Patterns {
    // The user info of a URL: "https://user:pw@host".
    const QRegularExpression userInfo{QStringLiteral(R"re(([a-zA-Z][a-zA-Z0-9+.-]*://)[^\s/?#@"'<>]*@)re")};
    const QRegularExpression query{QStringLiteral(R"re(([a-zA-Z][a-zA-Z0-9+.-]*://[^\s?#"'<>]+)\?[^\s#"'<>]*)re")};
    // Signed-address parameters outside a whole URL (a path, a cut-off
    // address, a query alone): AWS, COS and the generic forms.
    const QRegularExpression signedParameter = caseless(QStringLiteral(
        R"re((?<![A-Za-z0-9_-])((?:sig|sign|signature|x-amz-[a-z0-9-]+|q-sign-[a-z-]+|q-signature|q-ak|q-key-time|q-header-list|q-url-param-list)=)[^&\s"'#<>]*)re"));
    const QRegularExpression credential = caseless(QStringLiteral(R"re(\b(Bearer|Basic)\s+[^\s"',;]+)re"));
    // A JWT's header is base64 of '{"', so every JWT starts "eyJ"; also one
    // cut off before its first dot.
    const QRegularExpression jwt{QStringLiteral(R"re(eyJ[A-Za-z0-9_-]{6,}(?:\.[A-Za-z0-9_-]*){0,2})re")};
    // A secret-like key, quoted, JSON-escaped (\"key\") or bare, then ":"
    // or "=", then its value: a string (escaped or not, perhaps cut off) or
    // a bare word. "code" alone is an SMS or sign-in code; longer names that
    // end in "code" (statusCode, errorCode) are safe and stay.
    const QRegularExpression field = caseless(QStringLiteral(
        R"re(((?:\\?["'])?(?<![A-Za-z0-9_])(?:[A-Za-z_-]*(?:token|password|passwd|pwd|secret|signature|credential|jwt|api[_-]?key)[A-Za-z_]*|code|smsCode|verifyCode|verificationCode)(?:\\?["'])?\s*[:=]\s*)(\\"(?:[^"\\]|\\[^"])*(?:\\"|$)|"[^"]*(?:"|$)|'[^']*(?:'|$)|[^\s,;}&]+))re"));
};

const Patterns& patterns() {
    static const Patterns* const kept = new Patterns;
    return *kept;
}

}  // namespace

QString redactSecrets(const QString& text) {
    const Patterns& p = patterns();
    QString out = text;
    out.replace(p.userInfo, QStringLiteral("\\1[redacted]@"));
    out.replace(p.query, QStringLiteral("\\1?[redacted]"));
    out.replace(p.signedParameter, QStringLiteral("\\1[redacted]"));
    out.replace(p.credential, QStringLiteral("\\1 [redacted]"));
    out.replace(p.jwt, QStringLiteral("[redacted]"));
    out.replace(p.field, QStringLiteral("\\1\"[redacted]\""));
    return out;
}

}  // namespace platform::log
