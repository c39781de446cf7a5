#include "log_secret_patterns.h"

#include <QRegularExpression>

#include <utility>
#include <vector>

namespace log_scan {

namespace {

struct Detector {
    const char* kind;
    QRegularExpression pattern;
};

const std::vector<Detector>& detectors() {
    const auto caseless = QRegularExpression::CaseInsensitiveOption;
    // Whatever follows a secret's name that is not the redaction's mark.
    static const std::vector<Detector> list = {
        {"JWT", QRegularExpression(QStringLiteral(R"(eyJ[A-Za-z0-9_-]{6,})"))},
        {"credential", QRegularExpression(QStringLiteral(R"(\b(?:Bearer|Basic)\s+(?!\[redacted\])[A-Za-z0-9._~+/=-]{3,})"), caseless)},
        {"secret field",
         QRegularExpression(
             QStringLiteral(R"re((?:token|password|passwd|pwd|secret|jwt|api[_-]?key|smscode|(?<![A-Za-z0-9_])code)\\?["']?\s*[:=]\s*(?:\\?["'])?(?!\[redacted\])[A-Za-z0-9+/_-]{3,})re"),
             caseless)},
        {"signed query",
         QRegularExpression(
             QStringLiteral(R"re((?<![A-Za-z0-9_-])(?:sig|sign|signature|x-amz-[a-z-]+|q-sign-[a-z-]+|q-signature|q-ak)=(?!\[redacted\])[^&\s"']+)re"),
             caseless)},
        {"URL user info", QRegularExpression(QStringLiteral(R"re(://(?!\[redacted\]@)[^\s/@"']+:[^\s/@"']*@)re"))},
        {"URL query", QRegularExpression(QStringLiteral(R"re([a-zA-Z][a-zA-Z0-9+.-]*://[^\s?#"'<>]+\?(?!\[redacted\])[^\s#"'<>])re"))},
    };
    return list;
}

}  // namespace

QStringList secretsIn(const QString& line) {
    QStringList kinds;
    for (const auto& detector : detectors())
        if (detector.pattern.match(line).hasMatch()) kinds << QString::fromLatin1(detector.kind);
    return kinds;
}

}  // namespace log_scan
