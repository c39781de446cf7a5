#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace platform::richtext {

// The media type of a file recognised from its first bytes (at most 12 are
// read): PNG, JPEG, GIF, WebP, BMP, TIFF, ICO, HEIC, and the videos MP4,
// QuickTime, 3GP, WebM/Matroska, AVI, MPEG and FLV. One table holds the
// signatures, so that other kinds of media can be added in one place.
[[nodiscard]] std::optional<QString> mediaTypeOfBytes(const QByteArray& bytes);
// The media type a file name's extension stands for (our own table; no
// system database).
[[nodiscard]] std::optional<QString> mediaTypeOfFileName(const QString& fileName);
// The leading bytes first, then the extension.
[[nodiscard]] std::optional<QString> mediaTypeOf(const QString& fileName, const QByteArray& bytes);

}  // namespace platform::richtext
