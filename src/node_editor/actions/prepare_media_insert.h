#pragma once

#include "content/media/pending_media_upload.h"
#include "node_editor/actions/media_picker.h"

#include <QByteArray>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

namespace node_editor::actions {

// The dialogs of an insert's check; the widget form lives with the media
// views, tests script them. Each is shown over `view` and answers when it
// closes; closing without the confirming button is a "no".
class MediaInsertPrompts {
public:
    virtual ~MediaInsertPrompts() = default;
    virtual QCoro::Task<> showUploadSizeLimitDialog(QWidget* view, qint64 size) = 0;
    // The chosen bytes, or none when the dialog was closed without a choice.
    virtual QCoro::Task<std::optional<QByteArray>> showImageCompressionChoice(QWidget* view, QString contentType,
                                                                              QString fileName, QByteArray bytes) = 0;
    virtual QCoro::Task<bool> confirmVideoUploadFee(QWidget* view, qint64 size, int fee) = 0;
    virtual QCoro::Task<bool> confirmMediaUploadFee(QWidget* view, qint64 size, int fee, bool isVideo) = 0;
};

// The prompts of the run; until the media views install theirs, every
// check that needs a dialog ends cancelled.
void setMediaInsertPrompts(std::shared_ptr<MediaInsertPrompts> prompts);
[[nodiscard]] MediaInsertPrompts* mediaInsertPrompts();

struct PreparedMediaFile {
    content::media::PendingMediaKind kind = content::media::PendingMediaKind::image;
    QByteArray bytes;
    QString mimeType;
    QString fileName;
    QString localPath;
};

struct MediaInsertOutcome {
    enum class Kind { ready, cancelled, unsupported, failed };
    Kind kind = Kind::cancelled;
    std::optional<PreparedMediaFile> file;
    std::exception_ptr error;
};

// The view to show a dialog over, or none when it is gone.
using ViewGetter = std::function<QWidget*()>;

// For a video whose lower-cased type does not begin with "video/":
// "video/mp4"; otherwise the type as it is.
[[nodiscard]] QString normalizeUploadContentType(const QString& contentType, bool isVideo);
[[nodiscard]] bool isCompressibleImageType(const QString& contentType);

// What a pick result becomes through the size limit, the compression
// choice and the fee confirmations (`mediaPickOutcome`).
QCoro::Task<MediaInsertOutcome> mediaPickOutcome(MediaPickResult picked, ViewGetter view, bool isVideo);
// Picks a file and checks it.
QCoro::Task<MediaInsertOutcome> prepareMediaInsert(ViewGetter view, bool isVideo);

}  // namespace node_editor::actions
