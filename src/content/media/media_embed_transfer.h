#pragma once

#include <QByteArray>
#include <QString>

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>

class QWidget;

namespace platform::richtext {
class RichTextController;
}

namespace content::media {

using ImageLoader = std::function<QCoro::Task<std::optional<QByteArray>>()>;
// Shows a message while the view that asked lives.
using EmbedReport = std::function<void(const QString&)>;

// Where the editor keeps the address of an image copied from a remote
// source, for its own paste: a controller attachment of this name.
inline const QString kCopiedImageAttachment = QStringLiteral("copiedImage");
struct CopiedImage {
    QString source;
    QString style;
};

// Asks where to save (the suggestion from the name; this desktop has no
// photo album) and writes the bytes atomically; "已保存图片" or
// "保存失败: " + the error; "图片数据不可用" without bytes.
QCoro::Task<> saveImageToFile(QWidget* view, ImageLoader loader, QString suggestedName, EmbedReport report);
// The image's bytes onto the clipboard, else its file name; a remote source
// also goes into the controller's copied-image slot first, the clipboard's
// text cleared.
QCoro::Task<> copyImageToClipboard(std::weak_ptr<platform::richtext::RichTextController> controller, QString style,
                                   ImageLoader loader, std::optional<QString> sourceUrl,
                                   std::optional<QString> fileName, EmbedReport report);

}  // namespace content::media
