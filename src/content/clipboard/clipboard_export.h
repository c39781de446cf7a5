#pragma once

#include "platform/richtext/delta.h"

#include <QString>

#include <functional>
#include <optional>

// A copied slice of a document as HTML and plain text for the clipboard.
namespace content::clipboard {

// Maps a stored media value to the URL a copy should carry: a URL, the empty
// text (no URL may be given) or none (keep the value).
using MediaUrlResolver = std::function<std::optional<QString>(const QString&)>;

// The host suffix of the object-storage service whose URLs count as the
// system's own media; empty (the default) until media configuration sets it.
void setManagedMediaHostSuffix(const QString& suffix);
// The value points at the system's own media storage: "cos://" or
// "/api/media/", a URL whose path starts with "/api/media/", or a URL on a
// host ending in the managed suffix.
[[nodiscard]] bool isManagedMediaUrl(const QString& value);

// The operations prepared for export: every table as {"custom": JSON text of
// {"table": table JSON}}; image and video values through their resolvers (a
// managed value the resolver gives the empty text for becomes the text
// "[图片]" or "[视频]").
[[nodiscard]] platform::richtext::Delta exportOpsOfDelta(const platform::richtext::Delta& delta,
                                                         const MediaUrlResolver& imageResolver = {},
                                                         const MediaUrlResolver& videoResolver = {});

// The HTML of a copy (without its frame): paragraphs, lists, formats, allowed
// links and colours, images with "max-width: 100%; height: auto", and the
// system's embeds through customEmbedHtml.
[[nodiscard]] QString deltaToClipboardHtml(const platform::richtext::Delta& delta, bool omitAuthorTodos,
                                           const MediaUrlResolver& imageResolver = {},
                                           const MediaUrlResolver& videoResolver = {});

// The plain text of a copy: texts as they are, custom and to-do embeds as
// their placeholders, other embeds as nothing.
[[nodiscard]] QString plainTextOfDeltaSelection(const platform::richtext::Delta& delta, bool omitAuthorTodos,
                                                const MediaUrlResolver& imageResolver = {},
                                                const MediaUrlResolver& videoResolver = {});

}  // namespace content::clipboard
