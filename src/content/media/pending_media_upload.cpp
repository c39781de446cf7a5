/*
 * Converts upload enums to and from their stored names and derives changed copies of an upload
 * value. The two name tables serve both directions, so writing and reading cannot drift apart. The
 * copy methods leave the object they are called on untouched, and the restart rule is built from
 * them. Equality covers the whole value, with a shortcut for large bytes.
 */
#include "content/media/pending_media_upload.h"

#include "protocol/wire_enum.h"

#include <array>
#include <utility>

namespace content::media {

namespace {

// Each table is indexed by the enum's numeric value, so its order must match the enum declaration.
// Swapping two entries would silently change what a stored name means.
constexpr std::array kKindNames{u"image", u"video"};
constexpr std::array kStatusNames{u"awaitingSync", u"waitingForProblemId", u"readyToUpload", u"uploading", u"failed"};

template <class Enum, std::size_t N>
std::optional<Enum> named(const std::array<const char16_t*, N>& names, const QString& name) {
    // The position found is the enum value: "readyToUpload" sits at index 2 and gives the third
    // status. The match is exact and case-sensitive; an unknown name gives none.
    for (std::size_t i = 0; i < N; ++i)
        if (name == QStringView(names[i])) return Enum(i);
    return std::nullopt;
}

}  // namespace

QString pendingMediaKindName(PendingMediaKind kind) { return QString::fromUtf16(kKindNames[std::size_t(kind)]); }
std::optional<PendingMediaKind> pendingMediaKindNamed(const QString& name) {
    return named<PendingMediaKind>(kKindNames, name);
}
QString pendingMediaStatusName(PendingMediaStatus status) {
    return QString::fromUtf16(kStatusNames[std::size_t(status)]);
}
std::optional<PendingMediaStatus> pendingMediaStatusNamed(const QString& name) {
    return named<PendingMediaStatus>(kStatusNames, name);
}
QString deltaTypeName(protocol::models::DeltaType type) { return protocol::enumName(type); }
std::optional<protocol::models::DeltaType> deltaTypeNamed(const QString& name) {
    // The lookup reports an unknown name by throwing; here that becomes none, like the other name
    // readers.
    try {
        return protocol::enumFromName<protocol::models::DeltaType>(name);
    } catch (...) {
        return std::nullopt;
    }
}

PendingMediaUpload PendingMediaUpload::withStatus(PendingMediaStatus next, std::optional<protocol::Uuid> problemId) const {
    auto copy = *this;
    copy.status = next;
    // Without a new id the known one stays, so a plain status change cannot lose it.
    if (problemId) copy.problemContentId = problemId;
    copy.error.reset();
    return copy;
}

PendingMediaUpload PendingMediaUpload::withStatusAndError(PendingMediaStatus next, std::optional<QString> nextError) const {
    auto copy = *this;
    copy.status = next;
    if (nextError) copy.error = std::move(nextError);
    return copy;
}

PendingMediaUpload PendingMediaUpload::restoredAfterRestart() const {
    if (status != PendingMediaStatus::uploading) return *this;
    // withStatus also clears an old error. The path is only tested for being non-empty; the file
    // itself is not opened here.
    if (hasBytes() || (localPath && !localPath->isEmpty())) return withStatus(PendingMediaStatus::readyToUpload);
    return withStatusAndError(PendingMediaStatus::failed, QStringLiteral("上传中断，本地文件已丢失"));
}

// Sizes are compared first, so different lengths never cause a read of the contents. Separate
// buffers of equal size are still compared in full.
bool operator==(const PendingMediaUpload& a, const PendingMediaUpload& b) {
    // Bytes shared by two copies compare by their address: comparing 800 MiB
    // on every state change would stall the window.
    const bool sameBytes = a.bytes.size() == b.bytes.size() &&
                           (a.bytes.constData() == b.bytes.constData() || a.bytes == b.bytes);
    return sameBytes && a.embedUuid == b.embedUuid && a.nodeId == b.nodeId && a.spectrumId == b.spectrumId &&
           a.problemContentTempId == b.problemContentTempId && a.problemContentId == b.problemContentId &&
           a.deltaType == b.deltaType && a.kind == b.kind && a.contentType == b.contentType &&
           a.fileName == b.fileName && a.localPath == b.localPath && a.status == b.status && a.error == b.error;
}

}  // namespace content::media
