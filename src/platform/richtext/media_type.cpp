/*
 * Maps leading bytes or a file name's extension to a media type through two constant tables.
 * mediaTypeOf tries the bytes first and turns to the name only when no signature holds, so PNG
 * data named photo.jpg comes out as image/png. The byte path cuts the input to a short head and
 * takes the first table row whose parts both match it. The name path looks up the last extension.
 * No state is kept, and a miss is nullopt, not some generic type.
 */
#include "platform/richtext/media_type.h"

#include <array>
#include <string_view>
#include <utility>

namespace platform::richtext {

namespace {

// Bytes expected at an offset; a signature holds when all its parts do.
struct SignaturePart {
    int offset;
    std::string_view bytes;
};

struct MediaSignature {
    const char* mediaType;
    // Both parts must hold. A row that needs a single test leaves the other part's bytes empty,
    // which partHolds accepts for input of any length.
    std::array<SignaturePart, 2> parts;
};

using namespace std::string_view_literals;

// Ordered so that no signature is a prefix of an earlier one's match.
constexpr MediaSignature kSignatures[] = {
    {"image/png", {{{0, "\x89PNG\r\n\x1a\n"sv}, {0, ""sv}}}},
    {"image/jpeg", {{{0, "\xff\xd8\xff"sv}, {0, ""sv}}}},
    {"image/gif", {{{0, "GIF87a"sv}, {0, ""sv}}}},
    {"image/gif", {{{0, "GIF89a"sv}, {0, ""sv}}}},
    {"image/webp", {{{0, "RIFF"sv}, {8, "WEBP"sv}}}},
    {"image/bmp", {{{0, "BM"sv}, {0, ""sv}}}},
    {"image/tiff", {{{0, "II*\0"sv}, {0, ""sv}}}},
    {"image/tiff", {{{0, "MM\0*"sv}, {0, ""sv}}}},
    {"image/x-icon", {{{0, "\0\0\1\0"sv}, {0, ""sv}}}},
    // ISO base media files name their brand after "ftyp"; QuickTime, HEIC
    // and 3GP before every other brand, which reads as MP4.
    {"video/quicktime", {{{4, "ftyp"sv}, {8, "qt  "sv}}}},
    {"image/heic", {{{4, "ftyp"sv}, {8, "heic"sv}}}},
    {"video/3gpp", {{{4, "ftyp"sv}, {8, "3gp"sv}}}},
    {"video/mp4", {{{4, "ftyp"sv}, {0, ""sv}}}},
    // EBML: WebM and Matroska cannot be told apart in 12 bytes.
    {"video/webm", {{{0, "\x1a\x45\xdf\xa3"sv}, {0, ""sv}}}},
    {"video/x-msvideo", {{{0, "RIFF"sv}, {8, "AVI "sv}}}},
    {"video/mpeg", {{{0, "\0\0\1\xba"sv}, {0, ""sv}}}},
    {"video/x-flv", {{{0, "FLV\x01"sv}, {0, ""sv}}}},
};

// By the file name's extension, lower-cased.
constexpr std::pair<std::string_view, const char*> kExtensions[] = {
    {"png", "image/png"},         {"jpg", "image/jpeg"},       {"jpeg", "image/jpeg"},   {"gif", "image/gif"},
    {"webp", "image/webp"},       {"bmp", "image/bmp"},        {"tif", "image/tiff"},    {"tiff", "image/tiff"},
    {"ico", "image/x-icon"},      {"heic", "image/heic"},      {"svg", "image/svg+xml"}, {"mp4", "video/mp4"},
    {"m4v", "video/mp4"},         {"mov", "video/quicktime"},  {"webm", "video/webm"},   {"mkv", "video/x-matroska"},
    {"avi", "video/x-msvideo"},   {"mpeg", "video/mpeg"},      {"mpg", "video/mpeg"},    {"3gp", "video/3gpp"},
    {"flv", "video/x-flv"},
};

// Has to reach the end of the furthest part in the table: offset 8 plus the 4 bytes of "WEBP" is
// 12. A part that ended later could never match, since the head is cut to this length.
constexpr qsizetype kHeadLength = 12;

bool partHolds(const QByteArray& head, const SignaturePart& part) {
    if (part.bytes.empty()) return true;
    // Checked before the view is formed, so that short input is a mismatch and not a read past the
    // end: 10 bytes starting with RIFF fail the part at 8, as 10 < 8 + 4.
    if (head.size() < part.offset + qsizetype(part.bytes.size())) return false;
    // Compares by length, so the zero bytes inside the TIFF and ICO signatures count.
    return std::string_view(head.constData() + part.offset, part.bytes.size()) == part.bytes;
}

}  // namespace

std::optional<QString> mediaTypeOfBytes(const QByteArray& bytes) {
    const QByteArray head = bytes.left(kHeadLength);
    // The first match wins, so the table's order matters: a head with "ftyp" at 4 and "heic" at 8
    // fits the MP4 row as well, but meets the HEIC row earlier.
    for (const auto& signature : kSignatures) {
        bool holds = true;
        for (const auto& part : signature.parts) holds = holds && partHolds(head, part);
        if (holds) return QString::fromLatin1(signature.mediaType);
    }
    return std::nullopt;
}

std::optional<QString> mediaTypeOfFileName(const QString& fileName) {
    const auto dot = fileName.lastIndexOf(u'.');
    // "README" and "clip." have no extension to look up; ".png" has one, and gives image/png.
    if (dot < 0 || dot == fileName.size() - 1) return std::nullopt;
    const QByteArray extension = fileName.mid(dot + 1).toLower().toLatin1();
    for (const auto& [known, mediaType] : kExtensions)
        if (std::string_view(extension.constData(), std::size_t(extension.size())) == known)
            return QString::fromLatin1(mediaType);
    return std::nullopt;
}

std::optional<QString> mediaTypeOf(const QString& fileName, const QByteArray& bytes) {
    if (auto byBytes = mediaTypeOfBytes(bytes)) return byBytes;
    return mediaTypeOfFileName(fileName);
}

}  // namespace platform::richtext
