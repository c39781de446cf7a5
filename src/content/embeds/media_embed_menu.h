#pragma once

#include "content/media/media_embed_actions.h"

#include <QByteArray>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>

namespace platform::richtext {
class RichTextController;
}

// The menu an image embed opens on a tap: resize, copy, remove, save and
// view (copy and view only in a read-only editor).
namespace content::embeds {

enum class MediaMenuEntry { resize, copy, remove, save, view };

// The entries of the menu, in order.
[[nodiscard]] std::vector<MediaMenuEntry> mediaMenuEntries(bool readOnly);

// Shows the menu over `view` (at most 320 wide); the entry chosen, none when
// it was dismissed.
QCoro::Task<std::optional<MediaMenuEntry>> showMediaEmbedMenu(QWidget* view, bool readOnly);

// What a tapped image gives its menu.
struct ImageTap {
    QPointer<QWidget> editor;
    std::weak_ptr<platform::richtext::RichTextController> controller;
    // The stored source and style of the embed, and where it was drawn.
    QString source;
    QString style;
    qint64 offset = -1;
    bool readOnly = false;
    // The picture's bytes: those shown from memory, else downloaded.
    std::function<QCoro::Task<std::optional<QByteArray>>()> bytes;
    // The size the image shows at, for the resize dialog.
    std::optional<double> width;
    std::optional<double> height;
};

// The menu of a tapped image and the chosen action: the size dialog, the
// clipboard, the deletion after "确认删除图片", the save dialog, the viewer.
QCoro::Task<> openImageEmbedMenu(ImageTap tap);

}  // namespace content::embeds
