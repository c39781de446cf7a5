#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace platform::richtext {

// The media type of a file recognised from its first bytes (at most 12 are
// read): PNG, JPEG, GIF, WebP, BMP, TIFF and ICO. One table holds the
// signatures, so that other kinds of media can be added in one place.
[[nodiscard]] std::optional<QString> mediaTypeOfBytes(const QByteArray& bytes);

}  // namespace platform::richtext
