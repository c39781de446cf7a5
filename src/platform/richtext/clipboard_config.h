#pragma once

#include "platform/json/json.h"
#include "platform/richtext/delta.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

namespace platform::richtext {

class PasteSession;
class RichTextController;

// A controller's clipboard configuration: the hooks its paste asks, in this
// order, and the services the hooks and the toolkit's own steps share. Every
// slot may stay empty; the toolkit then does its own thing.
struct ClipboardConfig {
    // 1. First chance for every paste; true ends it.
    std::function<QCoro::Task<bool>(PasteSession&)> onClipboardPaste;
    // 3. The Delta read from the clipboard's HTML, flag true for content from
    //    outside; none keeps the Delta as it is.
    std::function<std::optional<Delta>(const Delta&, bool external)> onDeltaPaste;
    // 5. Image bytes (and the media type the clipboard named) to the source
    //    of an image embed; none inserts nothing.
    std::function<std::optional<QString>(const QByteArray&, const std::optional<QString>&)> onImagePaste;
    // 6. The clipboard's plain text to the text to paste.
    std::function<QString(const QString&)> onPlainTextPaste;
    // 6. Asked when the clipboard holds no plain text; true when it pasted.
    std::function<QCoro::Task<bool>(PasteSession&)> onUnprocessedPaste;

    // Services.
    // Drops the embeds the controller does not accept.
    std::function<Delta(const Delta&)> filterByPolicy;
    // Inserts images at the selection; false when refused.
    std::function<bool(RichTextController&, const QStringList&)> insertImages;
    // The image sources that may be pasted, in order.
    std::function<QStringList(const QStringList&)> resolveImageSources;

    // What the toolkit's own copy and plain-text step use.
    // The plain text an embed is copied as (its builder's text); U+FFFC
    // without one.
    std::function<QString(const platform::json::Json&)> embedPlainText;
    // Whether pasted text is the text of the last copy inside the program.
    std::function<bool(const QString& copied, const QString& pasted)> copiedTextMatches;
    // The copied Delta as it is pasted (fresh ids, safe links).
    std::function<Delta(const Delta&)> prepareCopiedDelta;
};

// Installs a configuration on a controller (attachment "clipboardConfig").
void installClipboardConfig(RichTextController& controller, ClipboardConfig config);
// Null when none was installed.
[[nodiscard]] const ClipboardConfig* clipboardConfigOf(const RichTextController& controller);

}  // namespace platform::richtext
