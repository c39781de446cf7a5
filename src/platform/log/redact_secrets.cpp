#include "platform/log/redact_secrets.h"

#include <QRegularExpression>

namespace platform::log {

namespace {

QRegularExpression caseless(const QString& pattern) {
    return QRegularExpression(pattern, QRegularExpression::CaseInsensitiveOption);
}

}  // namespace

QString redactSecrets(const QString& text) {
    // The user info of a URL: "https://user:pw@host".
    static const QRegularExpression userInfo(QStringLiteral(R"re(([a-zA-Z][a-zA-Z0-9+.-]*://)[^\s/?#@"'<>]*@)re"));
    static const QRegularExpression query(QStringLiteral(R"re(([a-zA-Z][a-zA-Z0-9+.-]*://[^\s?#"'<>]+)\?[^\s#"'<>]*)re"));
    // Signed-address parameters outside a whole URL (a path, a cut-off
    // address, a query alone): AWS, COS and the generic forms.
    static const QRegularExpression signedParameter = caseless(QStringLiteral(
        R"re((?<![A-Za-z0-9_-])((?:sig|sign|signature|x-amz-[a-z0-9-]+|q-sign-[a-z-]+|q-signature|q-ak|q-key-time|q-header-list|q-url-param-list)=)[^&\s"'#<>]*)re"));
    static const QRegularExpression credential = caseless(QStringLiteral(R"re(\b(Bearer|Basic)\s+[^\s"',;]+)re"));
    // A JWT's header is base64 of '{"', so every JWT starts "eyJ"; also one
    // cut off before its first dot.
    static const QRegularExpression jwt(QStringLiteral(R"re(eyJ[A-Za-z0-9_-]{6,}(?:\.[A-Za-z0-9_-]*){0,2})re"));
    // A secret-like key, quoted, JSON-escaped (\"key\") or bare, then ":"
    // or "=", then its value: a string (escaped or not, perhaps cut off) or
    // a bare word. "code" alone is an SMS or sign-in code; longer names that
    // end in "code" (statusCode, errorCode) are safe and stay.
    static const QRegularExpression field = caseless(QStringLiteral(
        R"re(((?:\\?["'])?(?<![A-Za-z0-9_])(?:[A-Za-z_-]*(?:token|password|passwd|pwd|secret|signature|credential|jwt|api[_-]?key)[A-Za-z_]*|code|smsCode|verifyCode|verificationCode)(?:\\?["'])?\s*[:=]\s*)(\\"(?:[^"\\]|\\[^"])*(?:\\"|$)|"[^"]*(?:"|$)|'[^']*(?:'|$)|[^\s,;}&]+))re"));
    QString out = text;
    out.replace(userInfo, QStringLiteral("\\1[redacted]@"));
    out.replace(query, QStringLiteral("\\1?[redacted]"));
    out.replace(signedParameter, QStringLiteral("\\1[redacted]"));
    out.replace(credential, QStringLiteral("\\1 [redacted]"));
    out.replace(jwt, QStringLiteral("[redacted]"));
    out.replace(field, QStringLiteral("\\1\"[redacted]\""));
    return out;
}

}  // namespace platform::log
