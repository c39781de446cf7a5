#include "platform/richtext/media_type.h"

#include <array>
#include <string_view>

namespace platform::richtext {

namespace {

// Bytes expected at an offset; a signature holds when all its parts do.
struct SignaturePart {
    int offset;
    std::string_view bytes;
};

struct MediaSignature {
    const char* mediaType;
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
};

constexpr qsizetype kHeadLength = 12;

bool partHolds(const QByteArray& head, const SignaturePart& part) {
    if (part.bytes.empty()) return true;
    if (head.size() < part.offset + qsizetype(part.bytes.size())) return false;
    return std::string_view(head.constData() + part.offset, part.bytes.size()) == part.bytes;
}

}  // namespace

std::optional<QString> mediaTypeOfBytes(const QByteArray& bytes) {
    const QByteArray head = bytes.left(kHeadLength);
    for (const auto& signature : kSignatures) {
        bool holds = true;
        for (const auto& part : signature.parts) holds = holds && partHolds(head, part);
        if (holds) return QString::fromLatin1(signature.mediaType);
    }
    return std::nullopt;
}

}  // namespace platform::richtext
