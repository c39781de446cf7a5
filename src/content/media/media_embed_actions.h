#pragma once

#include "platform/json/json.h"

#include <QByteArray>
#include <QMap>
#include <QString>

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>

namespace platform::richtext {
class RichTextController;
}

namespace content::media {

// One media embed as the editor hands it to its actions: the embed's type
// key and data text, the offset the editor last drew it at, and whether the
// editor is read-only.
struct MediaEmbedRef {
    QString type;
    QString data;
    qint64 lastOffset = -1;
    bool readOnly = false;
};

// Whether an insert value is this embed: a map with exactly one entry whose
// value under the type (or, as JSON text under "custom", a one-entry map's)
// is the embed's data.
[[nodiscard]] bool customPayloadMatchesEmbed(const platform::json::Json& insert, const MediaEmbedRef& embed);
// "a: 1; b: 2" as a map of trimmed names and values; a later name wins.
[[nodiscard]] QMap<QString, QString> parseStyleText(const QString& style);
// The "width" or "height" of a style text: a number, "px" allowed.
[[nodiscard]] std::optional<double> mediaSizeFromStyle(const QString& style, const QString& name);
// "width: 320; height: 180;".
[[nodiscard]] QString mediaStyleText(double width, double height);

// The embed's document offset: where it was last drawn when it is still
// there, else the one place it occurs; none for none or several.
[[nodiscard]] std::optional<qint64> locateMediaEmbed(const platform::richtext::RichTextController& controller,
                                                     const MediaEmbedRef& embed);
[[nodiscard]] bool mediaEmbedStillPresent(const platform::richtext::RichTextController& controller,
                                          const MediaEmbedRef& embed);

// The actions over one embed; `report` shows a message while the view lives
// (the snack bar of 4 seconds).
class MediaEmbedActions {
public:
    MediaEmbedActions(std::weak_ptr<platform::richtext::RichTextController> controller, MediaEmbedRef embed,
                      std::function<void(const QString&)> report, QString removedMessage,
                      std::function<void()> onRemoved = {});

    [[nodiscard]] std::optional<qint64> locate() const;
    bool resize(double width, double height);
    bool resetSize();
    // Takes the embed out; onRemoved runs only when no copy of it is left.
    void remove();
    [[nodiscard]] const MediaEmbedRef& embed() const { return embed_; }

private:
    std::shared_ptr<platform::richtext::RichTextController> live() const;

    std::weak_ptr<platform::richtext::RichTextController> controller_;
    MediaEmbedRef embed_;
    std::function<void(const QString&)> report_;
    QString removedMessage_;
    std::function<void()> onRemoved_;
};

// The save dialog's suggestion for a source address: its last path segment
// with separators, control characters and dot segments taken out, else
// "IMG_" and the time in milliseconds; then split into base and extension
// ("png" when it has none).
struct SuggestedImageName {
    QString baseName;
    QString extension;
};
[[nodiscard]] QString lastPathSegmentName(const QString& source);
[[nodiscard]] SuggestedImageName suggestedImageName(const QString& name, qint64 nowMs);

// Standard Base64 with padding, else none.
[[nodiscard]] std::optional<QByteArray> decodeBase64OrNull(const QString& text);
// The body of a GET of an address loadableMediaUrlOf accepts (http(s)
// only), on status 200; none for any other address, status or failure.
QCoro::Task<std::optional<QByteArray>> downloadImageBytes(QString url);

}  // namespace content::media
