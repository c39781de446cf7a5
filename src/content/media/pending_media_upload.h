#pragma once

#include "protocol/models/object_storage.h"
#include "protocol/uuid.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <optional>

namespace content::media {

enum class PendingMediaKind { image, video };

// In this order; the cache file stores the names.
enum class PendingMediaStatus { awaitingSync, waitingForProblemId, readyToUpload, uploading, failed };

[[nodiscard]] QString pendingMediaKindName(PendingMediaKind kind);
[[nodiscard]] std::optional<PendingMediaKind> pendingMediaKindNamed(const QString& name);
[[nodiscard]] QString pendingMediaStatusName(PendingMediaStatus status);
[[nodiscard]] std::optional<PendingMediaStatus> pendingMediaStatusNamed(const QString& name);
[[nodiscard]] QString deltaTypeName(protocol::models::DeltaType type);
[[nodiscard]] std::optional<protocol::models::DeltaType> deltaTypeNamed(const QString& name);

// One picked image or video waiting for its upload. A value: every change
// is a copy. The bytes are an implicitly shared QByteArray, so a copy for a
// new status shares the (up to 800 MiB of) bytes instead of copying them.
struct PendingMediaUpload {
    // The key in the pending media state, the placeholder embed's id and the
    // object key the upload is stored under.
    QString embedUuid;
    protocol::Uuid nodeId;
    std::int64_t spectrumId = 0;
    std::optional<QString> problemContentTempId;
    std::optional<protocol::Uuid> problemContentId;
    protocol::models::DeltaType deltaType = protocol::models::DeltaType::problemContent;
    PendingMediaKind kind = PendingMediaKind::image;
    QString contentType;
    QString fileName;
    // Empty: none in memory.
    QByteArray bytes;
    std::optional<QString> localPath;
    PendingMediaStatus status = PendingMediaStatus::awaitingSync;
    std::optional<QString> error;

    [[nodiscard]] bool isSectionUpload() const { return deltaType == protocol::models::DeltaType::introBody; }
    [[nodiscard]] bool hasBytes() const { return !bytes.isEmpty(); }

    // The new status (and problem id when given); the error is cleared.
    [[nodiscard]] PendingMediaUpload withStatus(PendingMediaStatus next,
                                                std::optional<protocol::Uuid> problemId = std::nullopt) const;
    // The new status; the error is replaced when one is given (an empty
    // text too) and kept when none is.
    [[nodiscard]] PendingMediaUpload withStatusAndError(PendingMediaStatus next,
                                                        std::optional<QString> nextError = std::nullopt) const;
    // What an upload read back from the cache becomes: one cut off while
    // `uploading` goes back to ready when its bytes can still be found
    // (in memory or by path), else fails.
    [[nodiscard]] PendingMediaUpload restoredAfterRestart() const;

    friend bool operator==(const PendingMediaUpload& a, const PendingMediaUpload& b);
};

}  // namespace content::media
