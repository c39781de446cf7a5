/*
 * Turns a copied Delta into clipboard HTML or plain text. Both outputs first pass through
 * exportOpsOfDelta, which brings tables into one form and sends media values through the caller's
 * resolvers, so the two agree on what became of each image or video. isManagedMediaUrl decides
 * whether a value without a usable URL is replaced by text, and it depends on a host suffix shared
 * by the whole process, which has to be set before an export that relies on it.
 */
#include "content/clipboard/clipboard_export.h"

#include "content/clipboard/embed_export.h"
#include "content/format/stored_json.h"
#include "content/format/table_embeds.h"
#include "content/format/table_run_attributes.h"
#include "platform/json/json_text.h"
#include "platform/richtext/delta_html_writer.h"

#include <QUrl>

namespace content::clipboard {

namespace {

using platform::json::Json;
using platform::richtext::Delta;
using platform::richtext::Op;

QString& managedHostSuffix() {
    static QString suffix;
    return suffix;
}

enum class MediaStep { kept, replacedByText };

// One media key of an embed value through its resolver.
MediaStep resolveMedia(Json& value, const char* key, const MediaUrlResolver& resolver) {
    // An empty resolver, a missing key or a value that is not text leaves the embed as it is.
    if (!resolver || !value.contains(key) || !value[key].is_string()) return MediaStep::kept;
    const QString stored = platform::json::toQString(value[key].get<std::string>());
    const std::optional<QString> answer = resolver(stored);
    if (!answer) return MediaStep::kept;
    if (!answer->isEmpty()) {
        value[key] = answer->toStdString();
        return MediaStep::kept;
    }
    return isManagedMediaUrl(stored) ? MediaStep::replacedByText : MediaStep::kept;
}

// Only a value that names "table" somewhere can hold a table: the cheap test
// spares decoding the payload of every other embed.
bool mayHoldTable(const Json& value) {
    if (value.contains("table")) return true;
    const auto custom = value.find("custom");
    if (custom == value.end()) return false;
    if (custom->is_object()) return custom->contains("table");
    // A hit in the text is only a hint, since the word may stand there as a plain value;
    // tableJsonOfEmbedValue has the last word.
    return custom->is_string() && custom->get_ref<const std::string&>().find("\"table\"") != std::string::npos;
}

}  // namespace

// Stored in lower case because isManagedMediaUrl lowers the host and then compares
// case-sensitively.
void setManagedMediaHostSuffix(const QString& suffix) { managedHostSuffix() = suffix.trimmed().toLower(); }

bool isManagedMediaUrl(const QString& value) {
    const QString trimmed = value.trimmed();
    if (trimmed.isEmpty()) return false;
    if (trimmed.startsWith(QLatin1String("cos://")) || trimmed.startsWith(QLatin1String("/api/media/"))) return true;
    const QUrl url(trimmed, QUrl::StrictMode);
    if (!url.isValid()) return false;
    const QString host = url.host();
    // Needs both scheme and host; a value such as "//host/api/media/a" can count only through the
    // suffix below.
    if (!url.scheme().isEmpty() && !host.isEmpty() && url.path().startsWith(QLatin1String("/api/media/"))) return true;
    if (host.isEmpty()) return false;
    const QString& suffix = managedHostSuffix();
    // The empty test matters: every text ends with the empty text, so without it any URL with a
    // host would count as managed while no suffix is set.
    return !suffix.isEmpty() && host.toLower().endsWith(suffix);
}

Delta exportOpsOfDelta(const Delta& delta, const MediaUrlResolver& imageResolver,
                       const MediaUrlResolver& videoResolver) {
    Delta prepared;
    for (const Op& op : delta.ops()) {
        if (!op.isEmbed() || !op.embed().is_object()) {
            prepared.push(op);
            continue;
        }
        // A copy, so the changes below do not reach the caller's Delta.
        Json value = op.embed();
        if (const auto table = mayHoldTable(value) ? content::format::tableJsonOfEmbedValue(value) : std::nullopt) {
            // The table moves from either place it may have had into "custom" alone; other keys of
            // the value stay.
            value.erase("table");
            value["custom"] = content::format::encodeJsonText(Json{{"table", table->toStdString()}}).toStdString();
        }
        if (resolveMedia(value, "image", imageResolver) == MediaStep::replacedByText) {
            // The text takes over the embed's attributes, and the whole embed goes, including a
            // "video" key beside the image.
            prepared.insert(QStringLiteral("[图片]"), op.attributes());
            continue;
        }
        if (resolveMedia(value, "video", videoResolver) == MediaStep::replacedByText) {
            prepared.insert(QStringLiteral("[视频]"), op.attributes());
            continue;
        }
        prepared.insertEmbed(value, op.attributes());
    }
    return prepared;
}

QString deltaToClipboardHtml(const Delta& delta, bool omitAuthorTodos, const MediaUrlResolver& imageResolver,
                             const MediaUrlResolver& videoResolver) {
    platform::richtext::DeltaHtmlOptions options;
    options.opStyles = [](const Op& op) {
        if (op.isEmbed() && op.embed().is_object() && op.embed().contains("image"))
            return QStringList{QStringLiteral("max-width: 100%"), QStringLiteral("height: auto")};
        return QStringList{};
    };
    options.customEmbedHtml = [omitAuthorTodos](const Op& op) {
        QString html = customEmbedHtml(op, omitAuthorTodos);
        // Read before html is moved from in the next statement.
        const bool block = html.startsWith(QLatin1String("<table"));
        return platform::richtext::EmbedHtml{std::move(html), block};
    };
    options.isAllowedLink = &content::format::isAllowedLinkUrl;
    options.isAllowedColor = &content::format::isColorValue;
    // The writer sees the prepared operations, so an image that became text gets no image styles
    // from opStyles.
    return platform::richtext::deltaToHtml(exportOpsOfDelta(delta, imageResolver, videoResolver), options);
}

QString plainTextOfDeltaSelection(const Delta& delta, bool omitAuthorTodos, const MediaUrlResolver& imageResolver,
                                  const MediaUrlResolver& videoResolver) {
    QString text;
    // The resolvers matter here too: an image that stays an embed adds nothing to the text, but
    // one that was replaced adds "[图片]".
    const Delta prepared = exportOpsOfDelta(delta, imageResolver, videoResolver);
    for (const Op& op : prepared.ops()) {
        if (op.isText()) {
            text += op.text();
            continue;
        }
        if (!op.isEmbed() || !op.embed().is_object()) continue;
        const Json& value = op.embed();
        // Tables arrive here as "custom" whatever their stored form. A bare "author_todo" is
        // wrapped in an object below, so that embedPlaceholderText also gets it under its key.
        if (value.contains("custom")) text += embedPlaceholderText(value["custom"], omitAuthorTodos);
        else if (value.contains("author_todo"))
            text += embedPlaceholderText(Json{{"author_todo", value["author_todo"]}}, omitAuthorTodos);
    }
    return text;
}

}  // namespace content::clipboard
