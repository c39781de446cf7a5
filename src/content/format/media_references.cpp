#include "content/format/media_references.h"

#include "content/format/stored_json.h"
#include "platform/router/query_component.h"

#include <QRegularExpression>
#include <QUrl>

namespace content::format {

namespace {

const QLatin1String kCosScheme("cos://");
const QLatin1String kMediaRoute("/api/media/");

std::optional<QString>& baseUrl() {
    static std::optional<QString> url;
    return url;
}

bool isHttpUrl(const QString& text) {
    return text.startsWith(QLatin1String("http://"), Qt::CaseInsensitive) ||
           text.startsWith(QLatin1String("https://"), Qt::CaseInsensitive);
}

// Percent-decodes what decodes and leaves the rest, a few rounds deep, so
// that "%252e" is seen for the "." a careless server would make of it.
QString looselyDecoded(QString text) {
    // "%252e" becomes "%2e" in the first round and "." in the second; the third covers one more
    // layer. It stops early once a round changes nothing.
    for (int round = 0; round < 3 && text.contains(QLatin1Char('%')); ++round) {
        const QString decoded = QUrl::fromPercentEncoding(text.toUtf8());
        if (decoded == text) break;
        text = decoded;
    }
    return text;
}

bool hasDotSegment(const QString& reference) {
    static const QRegularExpression queryOrFragment(QStringLiteral("[?#]"));
    static const QRegularExpression separator(QStringLiteral(R"([/\\])"));
    QString path = reference;
    const qsizetype end = path.indexOf(queryOrFragment);
    // Cut before decoding, so that dots in a query ("?next=../x") do not count, while an encoded
    // "%3F" remains part of the path.
    if (end >= 0) path.truncate(end);
    const auto segments = looselyDecoded(path).split(separator);
    for (const auto& segment : segments)
        if (segment == QLatin1String(".") || segment == QLatin1String("..")) return true;
    return false;
}

// The decoded value of a query parameter ("+" as a blank, the last one of a
// name winning); nullopt when absent or when it does not decode.
std::optional<QString> queryParameter(const QUrl& url, const QString& name) {
    std::optional<QString> found;
    // Split while still encoded: a "%26" or "%3D" inside a value would otherwise be taken for a
    // separator.
    const QString query = url.query(QUrl::FullyEncoded);
    if (query.isEmpty()) return found;
    for (const auto& pair : query.split(QLatin1Char('&'))) {
        const qsizetype equals = pair.indexOf(QLatin1Char('='));
        const QString key = equals < 0 ? pair : pair.left(equals);
        const QString value = equals < 0 ? QString() : pair.mid(equals + 1);
        const auto decodedKey = platform::router::decodeQueryComponent(key);
        if (!decodedKey || *decodedKey != name) continue;
        // Overwrites on each hit, so a last duplicate that does not decode leaves nullopt even if
        // an earlier one was fine.
        found = platform::router::decodeQueryComponent(value);
    }
    return found;
}

std::optional<QUrl> parsedUrl(const QString& text) {
    // Strict mode refuses malformed text where QUrl's default would try to repair it.
    const QUrl url(text, QUrl::StrictMode);
    if (!url.isValid()) return std::nullopt;
    return url;
}

}  // namespace

MediaPreviewMap trimmedNonEmptyMap(const std::vector<MediaIndexEntry>& entries) {
    MediaPreviewMap map;
    for (const auto& entry : entries) {
        const QString url = entry.stringUrl.value_or(QString()).trimmed();
        // For a repeated key the later URL replaces the earlier, but a later blank one is skipped
        // and erases nothing.
        if (!url.isEmpty()) map.insert(entry.stringUuidKey, url);
    }
    return map;
}

// The slash belongs to the prefix test, so kind "image" takes "image/png" but not "imagery".
QSet<QString> mediaUuidsOfKind(const std::vector<MediaIndexEntry>& entries, const QString& kind) {
    QSet<QString> keys;
    for (const auto& entry : entries)
        // Uploads record their MIME type ("image/png"); older entries the bare kind.
        if (entry.contentType == kind || entry.contentType.startsWith(kind + u'/')) keys.insert(entry.stringUuidKey);
    return keys;
}

QSet<QString> cosIndexKeys(const std::vector<MediaIndexEntry>& entries) {
    QSet<QString> keys;
    for (const auto& entry : entries) keys.insert(entry.stringUuidKey);
    return keys;
}

MediaIndexKeys MediaIndexKeys::of(const std::vector<MediaIndexEntry>& entries) {
    return {mediaUuidsOfKind(entries, QStringLiteral("image")), mediaUuidsOfKind(entries, QStringLiteral("video")),
            cosIndexKeys(entries)};
}

const QString& uuidTextPattern() {
    static const QString pattern = QStringLiteral(
        "^[0-9a-fA-F]{8}-[0-9a-fA-F]{4}-[0-9a-fA-F]{4}-[0-9a-fA-F]{4}-[0-9a-fA-F]{12}$");
    return pattern;
}

bool isUuidText(const QString& text) {
    // Anchored without "$", which would also match before a final "\n".
    static const QRegularExpression uuid(QRegularExpression::anchoredPattern(
        QStringLiteral("[0-9a-fA-F]{8}-[0-9a-fA-F]{4}-[0-9a-fA-F]{4}-[0-9a-fA-F]{4}-[0-9a-fA-F]{12}")));
    return uuid.match(text).hasMatch();
}

std::optional<CosReference> splitCosUrl(const QString& reference) {
    if (!reference.startsWith(kCosScheme)) return std::nullopt;
    const QString rest = reference.mid(kCosScheme.size());
    const qsizetype slash = rest.indexOf(QLatin1Char('/'));
    if (slash <= 0 || slash == rest.size() - 1) return std::nullopt;
    return CosReference{rest.left(slash), rest.mid(slash + 1)};
}

std::map<QString, QString> mediaOwnerIdsOfOps(const platform::json::Json& ops) {
    std::map<QString, QString> owners;
    if (!ops.is_array()) return owners;
    for (const auto& op : ops) {
        if (!op.is_object()) continue;
        const auto insert = op.find("insert");
        if (insert == op.end() || !insert->is_object()) continue;
        for (const char* kind : {"image", "video"}) {
            const auto value = insert->find(kind);
            if (value == insert->end() || !value->is_string()) continue;
            const auto cos = splitCosUrl(QString::fromStdString(value->get_ref<const std::string&>()));
            // Only prefixes that are UUIDs count as owners, in lower case so that spellings of one
            // id compare equal. When ops repeat a key, the last one wins.
            if (cos && isUuidText(cos->prefix)) owners[cos->key] = cos->prefix.toLower();
        }
    }
    return owners;
}

std::optional<QString> resolveCosUrl(const QString& reference, const MediaPreviewMap& previewMap) {
    const auto cos = splitCosUrl(reference);
    if (!cos) return std::nullopt;
    // Looked up by key alone; the prefix plays no part in the result.
    const auto it = previewMap.constFind(cos->key);
    if (it == previewMap.constEnd()) return std::nullopt;
    return *it;
}

void setMediaBaseUrl(const std::optional<QString>& url) {
    const QString trimmed = url.value_or(QString()).trimmed();
    // A blank URL clears the base just as nullopt does.
    baseUrl() = trimmed.isEmpty() ? std::nullopt : std::optional<QString>(trimmed);
}

std::optional<QString> mediaBaseUrl() { return baseUrl(); }

std::optional<QString> absoluteMediaUrl(const QString& text) {
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty()) return std::nullopt;
    if (isHttpUrl(trimmed)) return trimmed;
    // The dot check has to come before resolved(), which folds ".." away and could leave a path
    // outside the media route.
    if (!trimmed.startsWith(kMediaRoute) || hasDotSegment(trimmed)) return std::nullopt;
    const auto base = baseUrl();
    // Without a base the result is still relative; loadableMediaUrlOf therefore asks for a base
    // before it calls this.
    if (!base) return trimmed;
    const auto baseParsed = parsedUrl(*base);
    const auto reference = parsedUrl(trimmed);
    if (!baseParsed || !reference) return std::nullopt;
    // The route starts with "/", so it replaces the base's own path: with a base path "/app/",
    // "/api/media/k" still becomes the whole path.
    const QUrl resolved = baseParsed->resolved(*reference);
    if (!resolved.isValid()) return std::nullopt;
    return resolved.toString(QUrl::FullyEncoded);
}

std::optional<QString> loadableMediaUrlOf(const QString& reference, const MediaPreviewMap& previewMap) {
    const QString candidate = resolveCosUrl(reference, previewMap).value_or(reference).trimmed();
    if (isHttpUrl(candidate)) return candidate;
    if (!candidate.startsWith(kMediaRoute) || !baseUrl()) return std::nullopt;
    auto absolute = absoluteMediaUrl(candidate);
    // The base can be set to any text, so the resolved URL is tested for http or https once more.
    if (!absolute || !isHttpUrl(*absolute)) return std::nullopt;
    return absolute;
}

std::optional<QString> mediaCacheKeyOf(const QString& url) {
    const QString trimmed = url.trimmed();
    if (trimmed.isEmpty()) return std::nullopt;
    const auto parsed = parsedUrl(trimmed);
    if (!parsed) return std::nullopt;
    auto key = queryParameter(*parsed, QStringLiteral("ck"));
    if (!key || key->isEmpty()) return std::nullopt;
    return key;
}

std::optional<QDateTime> signedUrlExpiry(const QString& url) {
    if (url.isEmpty()) return std::nullopt;
    const auto parsed = parsedUrl(url);
    if (!parsed) return std::nullopt;
    auto value = queryParameter(*parsed, QStringLiteral("q-sign-time"));
    // Consulted only when q-sign-time gives no value at all, not when its value turns out
    // malformed further down.
    if (!value) value = queryParameter(*parsed, QStringLiteral("q-key-time"));
    if (!value || value->isEmpty()) return std::nullopt;
    const auto parts = value->split(QLatin1Char(';'));
    if (parts.size() < 2) return std::nullopt;
    // The value is "start;end" in seconds since the epoch and the end counts: "100;700" expires at
    // 700.
    const auto seconds = parseIntegerText(parts.at(1).trimmed());
    // A date holds 8.64e15 ms either side of the epoch; past that the URL
    // counts as unsigned and is refreshed.
    constexpr qint64 kMaxSeconds = 8'640'000'000'000LL;
    if (!seconds || *seconds > kMaxSeconds || *seconds < -kMaxSeconds) return std::nullopt;
    return QDateTime::fromSecsSinceEpoch(*seconds, Qt::UTC);
}

bool signedUrlNeedsRefresh(const QString& url, const QDateTime& now) {
    if (url.isEmpty()) return true;
    const auto expiry = signedUrlExpiry(url);
    if (!expiry) return true;
    if (now >= *expiry) return true;
    // Refreshes ten minutes ahead: for an expiry at 700 s, a URL is kept at 99 s (601,000 ms left)
    // and refreshed at 100 s (600,000 ms left).
    return now.msecsTo(*expiry) <= 600'000;
}

bool pendingMediaMatchesContent(const std::optional<QString>& uploadProblemContentId,
                                const std::optional<QString>& uploadProblemContentTempId,
                                const std::optional<QString>& contentId,
                                const std::optional<QString>& contentTempId) {
    // A content id decides alone: if it differs from the upload's, equal temporary ids do not
    // rescue the match.
    if (contentId && !contentId->isEmpty())
        return uploadProblemContentId && uploadProblemContentId->compare(*contentId, Qt::CaseInsensitive) == 0;
    // Needed before the comparison below, where two missing temporary ids would count as equal and
    // match unrelated content.
    if (!contentTempId || contentTempId->isEmpty()) return false;
    return uploadProblemContentTempId == contentTempId;
}

}  // namespace content::format
