/*
 * Finds a media embed again in a document that may have changed, and resizes or removes it there.
 * An embed is known by its type and data, with the last offset as a hint, and each action locates
 * it afresh before it edits. The actions hold the controller weakly, so an editor that has gone
 * turns them into a reported failure. Separate helpers read and write the style text, derive file
 * names and fetch image bytes.
 */
#include "content/media/media_embed_actions.h"

#include "content/format/media_references.h"
#include "content/media/pending_media_cache_store.h"
#include "platform/json/json_text.h"
#include "platform/richtext/rich_text_controller.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QRegularExpression>
#include <QUrl>

#include <qcoro/qcoronetworkreply.h>

#include <cmath>

namespace content::media {

namespace {

using platform::json::Json;

// Strings are compared as they are and other values by their encoded JSON. Null gives no text, so
// it does not match an embed, not even one with empty data.
std::optional<QString> textOf(const Json& value) {
    if (value.is_string()) return platform::json::toQString(value.get_ref<const std::string&>());
    if (value.is_null()) return std::nullopt;
    return QString::fromUtf8(platform::json::encodeBytes(value));
}

bool matchesUnder(const Json& map, const MediaEmbedRef& embed) {
    // Exactly one key is required, so a map that carries the embed's type beside other keys is not
    // taken for it.
    if (!map.is_object() || map.size() != 1) return false;
    const auto found = map.find(platform::json::toStdString(embed.type));
    return found != map.end() && textOf(*found) == embed.data;
}

}  // namespace

// Accepts both forms of an embed: {"image": "x"} directly, and {"custom": "{\"image\": \"x\"}"},
// where the inner map is JSON inside a string. Custom text that does not parse is simply no match.
bool customPayloadMatchesEmbed(const Json& insert, const MediaEmbedRef& embed) {
    if (!insert.is_object() || insert.size() != 1) return false;
    if (matchesUnder(insert, embed)) return true;
    const auto custom = insert.find("custom");
    if (custom == insert.end() || !custom->is_string()) return false;
    try {
        return matchesUnder(platform::json::parse(custom->get_ref<const std::string&>()), embed);
    } catch (...) {
        return false;
    }
}

QMap<QString, QString> parseStyleText(const QString& style) {
    QMap<QString, QString> entries;
    for (const auto& piece : style.split(u';')) {
        const auto parts = piece.split(u':');
        // Only pieces with exactly one colon count, so a value that itself contains a colon is
        // dropped. When a name appears twice, the later value replaces the earlier.
        if (parts.size() == 2) entries.insert(parts[0].trimmed(), parts[1].trimmed());
    }
    return entries;
}

std::optional<double> mediaSizeFromStyle(const QString& style, const QString& name) {
    // Accepts "120", "120px" and "120.5 px" but not "50%" or an absent entry, which looks up as
    // empty text. The pattern would let "1.2.3" through; the number conversion then refuses it.
    static const QRegularExpression number(QStringLiteral("^([\\d.]+)\\s*(?:px)?$"));
    const auto match = number.match(parseStyleText(style).value(name));
    if (!match.hasMatch()) return std::nullopt;
    bool ok = false;
    const double value = match.captured(1).toDouble(&ok);
    return ok ? std::optional(value) : std::nullopt;
}

QString mediaStyleText(double width, double height) {
    // Sizes are written as whole numbers without a unit, a form mediaSizeFromStyle reads back:
    // 199.5 becomes "200".
    return QStringLiteral("width: %1; height: %2;").arg(std::llround(width)).arg(std::llround(height));
}

std::optional<qint64> locateMediaEmbed(const platform::richtext::RichTextController& controller,
                                       const MediaEmbedRef& embed) {
    const auto& document = controller.document();
    // The hint is used only if an embed starts exactly there and still matches, which also tells
    // identical embeds apart. After an edit has moved the embed, the scan below takes over.
    if (embed.lastOffset >= 0) {
        if (const auto leaf = document.opAt(embed.lastOffset);
            leaf && leaf->op->isEmbed() && leaf->start == embed.lastOffset &&
            customPayloadMatchesEmbed(leaf->op->embed(), embed))
            return embed.lastOffset;
    }
    std::optional<qint64> found;
    int matches = 0;
    qint64 offset = 0;
    for (const auto& op : document.ops()) {
        if (op.isEmbed() && customPayloadMatchesEmbed(op.embed(), embed)) {
            found = offset;
            ++matches;
        }
        // Offsets count document positions, not ops: after a text op of length 5 the next embed is
        // at 5.
        offset += std::max<qint64>(op.length(), 1);
    }
    // Two or more equal embeds leave no way to know which was meant, so the result is none rather
    // than a guess that could edit the wrong one.
    return matches == 1 ? found : std::nullopt;
}

bool mediaEmbedStillPresent(const platform::richtext::RichTextController& controller, const MediaEmbedRef& embed) {
    for (const auto& op : controller.document().ops())
        if (op.isEmbed() && customPayloadMatchesEmbed(op.embed(), embed)) return true;
    return false;
}

MediaEmbedActions::MediaEmbedActions(std::weak_ptr<platform::richtext::RichTextController> controller,
                                     MediaEmbedRef embed, std::function<void(const QString&)> report,
                                     QString removedMessage, std::function<void()> onRemoved)
    : controller_(std::move(controller)), embed_(std::move(embed)), report_(std::move(report)),
      removedMessage_(std::move(removedMessage)), onRemoved_(std::move(onRemoved)) {}

// Returning a shared pointer keeps the controller alive for the length of the caller's action. A
// disposed controller counts as gone even while others still hold it.
std::shared_ptr<platform::richtext::RichTextController> MediaEmbedActions::live() const {
    auto controller = controller_.lock();
    return controller && !controller->isDisposed() ? controller : nullptr;
}

std::optional<qint64> MediaEmbedActions::locate() const {
    const auto controller = live();
    return controller ? locateMediaEmbed(*controller, embed_) : std::nullopt;
}

bool MediaEmbedActions::resize(double width, double height) {
    const auto controller = live();
    const auto offset = controller ? locateMediaEmbed(*controller, embed_) : std::nullopt;
    if (!offset) {
        if (report_) report_(QStringLiteral("无法定位要操作的媒体"));
        return false;
    }
    platform::richtext::Delta change;
    // The first retain skips to the embed, and the second puts the style on that one position. For
    // an embed at 5 the change is retain 5, then retain 1 with the style.
    change.retain(*offset).retain(1, Json{{"style", platform::json::toStdString(mediaStyleText(width, height))}});
    controller->compose(change, controller->selection());
    return true;
}

bool MediaEmbedActions::resetSize() {
    const auto controller = live();
    const auto offset = controller ? locateMediaEmbed(*controller, embed_) : std::nullopt;
    if (!offset) {
        if (report_) report_(QStringLiteral("无法定位要操作的媒体"));
        return false;
    }
    platform::richtext::Delta change;
    // A null attribute in a Delta removes the style, whereas an empty string would be kept as a
    // value.
    change.retain(*offset).retain(1, Json{{"style", nullptr}});
    controller->compose(change, controller->selection());
    return true;
}

void MediaEmbedActions::remove() {
    if (embed_.readOnly) return;
    const auto controller = live();
    const auto offset = controller ? locateMediaEmbed(*controller, embed_) : std::nullopt;
    if (!offset) {
        if (report_) report_(QStringLiteral("无法定位要操作的媒体"));
        return;
    }
    // Replaces the embed's single position with nothing and leaves the cursor where it stood.
    controller->replace(*offset, 1, {}, platform::richtext::Selection::collapsed(*offset));
    // This check must follow the replacement. The callback runs only when no equal embed is left,
    // so media that another copy still shows is not reported as gone; the message is sent either
    // way.
    if (!mediaEmbedStillPresent(*controller, embed_) && onRemoved_) onRemoved_();
    if (report_) report_(removedMessage_);
}

QString lastPathSegmentName(const QString& source) {
    const QUrl url(source);
    if (!url.isValid()) return {};
    // Decoding comes before the split, so an encoded slash also acts as a separator:
    // "/a/b%20c.png" gives "b c.png", and "x%2Fy.png" gives "y.png".
    const QString path = url.path(QUrl::FullyDecoded);
    QString segment = path.mid(path.lastIndexOf(u'/') + 1);
    // The decoded segment comes from outside: no separator, control
    // character or dot segment may reach the save dialog.
    segment.remove(u'/');
    segment.remove(u'\\');
    QString cleaned;
    // Format characters are dropped along with control characters, because invisible direction
    // marks could make a name display with a different ending.
    for (const QChar c : segment)
        if (!c.isNull() && c.category() != QChar::Other_Control && c.category() != QChar::Other_Format) cleaned += c;
    while (cleaned.startsWith(u'.')) cleaned.remove(0, 1);
    if (cleaned == QStringLiteral("..") || cleaned == QStringLiteral(".")) return {};
    return cleaned.trimmed();
}

SuggestedImageName suggestedImageName(const QString& name, qint64 nowMs) {
    const QString trimmed = name.trimmed();
    if (trimmed.isEmpty()) return {QStringLiteral("IMG_%1").arg(nowMs), QStringLiteral("png")};
    const auto dot = trimmed.lastIndexOf(u'.');
    // "a.tar.gz" splits into "a.tar" and "gz". A dot at the very start or end gives no extension,
    // so "photo." becomes "photo" with "png", and ".jpg" keeps its whole name as the base.
    const QString extension = dot > 0 && dot < trimmed.size() - 1 ? trimmed.mid(dot + 1) : QStringLiteral("png");
    const QString base = dot > 0 ? trimmed.left(dot) : trimmed;
    return {base, extension};
}

std::optional<QByteArray> decodeBase64OrNull(const QString& text) {
    auto decoded = QByteArray::fromBase64Encoding(text.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    // Qt's strict decoding accepts text without padding, so the length is tested as well: "QUI="
    // is taken and "QUI" refused. Empty text gives empty bytes, not none.
    if (!decoded || text.size() % 4 != 0) return std::nullopt;
    return *decoded;
}

QCoro::Task<std::optional<QByteArray>> downloadImageBytes(QString url) {
    const auto loadable = content::format::loadableMediaUrlOf(url, {});
    if (!loadable) co_return std::nullopt;
    const QUrl address(*loadable);
    const QString scheme = address.scheme().toLower();
    if (scheme != QStringLiteral("http") && scheme != QStringLiteral("https")) co_return std::nullopt;
    // One manager serves every download and lives as long as the process, so replies do not lose
    // it when a dialog closes.
    static QNetworkAccessManager* network = new QNetworkAccessManager();
    QNetworkRequest request(address);
    // Redirects are followed, but not from https down to http.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    QNetworkReply* reply = network->get(request);
    // The reply can be destroyed during the wait, so it is tracked and checked before it is
    // touched again.
    const QPointer<QNetworkReply> alive(reply);
    co_await qCoro(reply).waitForFinished();
    if (!alive) co_return std::nullopt;
    // Deletion waits for the event loop, and nothing below suspends, so the reply can still be
    // read.
    reply->deleteLater();
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (reply->error() != QNetworkReply::NoError || status != 200) co_return std::nullopt;
    // A media file is never larger than the upload limit.
    const QByteArray body = reply->read(kMediaSizeLimit + 1);
    if (body.size() > kMediaSizeLimit) co_return std::nullopt;
    co_return body;
}

}  // namespace content::media
