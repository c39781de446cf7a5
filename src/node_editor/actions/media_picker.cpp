/*
 * Turns a file the user chooses into a MediaPickResult holding its size, names, guessed MIME type
 * and, within the size limit, its bytes. Both public pick functions run through pick, which awaits
 * the installed picker, inspects the chosen path off the calling thread and turns exceptions into
 * result kinds. The installed picker sits in one process-wide slot that is filled with the file
 * dialog on first use, so a replacement must be set before the pick that is to use it.
 */
#include "node_editor/actions/media_picker.h"

#include "content/media/media_upload_errors.h"
#include "content/media/pending_media_cache_store.h"
#include "platform/async/off_thread.h"
#include "platform/richtext/media_type.h"
#include "platform/storage/atomic_file.h"

#include <QFile>
#include "platform/ui/file_dialog.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QtDebug>

namespace node_editor::actions {

namespace {

class FileDialogMediaPicker final : public MediaPicker {
public:
    QCoro::Task<std::optional<QString>> choose(MediaPickKind kind, QWidget* parent) override {
        auto* dialog = new QFileDialog(parent, kind == MediaPickKind::video  ? QStringLiteral("选择视频")
                                               : kind == MediaPickKind::docx ? QStringLiteral("选择 Word 文档")
                                                                             : QStringLiteral("选择图片"));
        dialog->setFileMode(QFileDialog::ExistingFile);
        dialog->setNameFilter(kind == MediaPickKind::video
                                  ? QStringLiteral("视频 (*.mp4 *.m4v *.mov *.webm *.mkv *.avi *.mpeg *.mpg *.3gp)")
                              : kind == MediaPickKind::docx
                                  ? QStringLiteral("Word 文档 (*.docx)")
                                  : QStringLiteral("图片 (*.png *.jpg *.jpeg *.gif *.webp *.bmp *.heic)"));
        co_return co_await platform::ui::chooseWithFileDialog(dialog);
    }
};

// A function-local static is built on first use, so setMediaPicker and mediaPicker share one slot
// whatever the order of static initialisation.
std::shared_ptr<MediaPicker>& pickerSlot() {
    static std::shared_ptr<MediaPicker> picker;
    return picker;
}

QCoro::Task<MediaPickResult> pick(MediaPickKind kind, QWidget* parent, const char* logPrefix) {
    std::optional<QString> path;
    try {
        path = co_await mediaPicker().choose(kind, parent);
    } catch (const MediaPickerMissing&) {
        // This handler must stand before the catch-all: a missing picker is reported as
        // unsupported and is not logged as an error.
        co_return MediaPickResult::unsupported();
    } catch (...) {
        qDebug().noquote() << QString::fromUtf8(logPrefix) + content::media::storedUploadErrorText(std::current_exception());
        co_return MediaPickResult::failed(std::current_exception());
    }
    // A closed dialog and an empty path both count as the user backing out, not as a failure.
    if (!path || path->isEmpty()) co_return MediaPickResult::cancelled();
    const bool isVideo = kind == MediaPickKind::video;
    try {
        // The lambda runs on another thread, so it takes copies of the path and the flag and
        // returns a fresh PickedMediaFile.
        auto file = co_await platform::async::runOffThread([path = *path, isVideo] {
            const QFileInfo info(path);
            // The file can vanish between the choice and this check; a directory fails here too.
            // The throw ends in the catch below and becomes a failed result.
            if (!info.isFile()) throw platform::storage::StorageError(QStringLiteral("The picked file is gone."));
            PickedMediaFile picked;
            picked.size = info.size();
            picked.fileName = info.fileName();
            picked.localPath = info.absoluteFilePath();
            // The size first: a file over the limit goes to the size dialog
            // without reading up to gigabytes into memory.
            QByteArray head;
            // A file of exactly the limit is still read whole; one byte more and only its first 12
            // bytes are read, enough for the type guess.
            if (picked.size <= content::media::kMediaSizeLimit) {
                picked.bytes = platform::storage::readFileBytes(path, content::media::kMediaSizeLimit).value_or(QByteArray());
                head = picked.bytes.left(12);
            } else {
                QFile file(path);
                if (file.open(QIODevice::ReadOnly)) head = file.read(12);
            }
            picked.mimeType = guessUploadMimeType(picked.fileName, head, isVideo);
            return picked;
        });
        // An empty file has nothing to insert and ends like a cancelled pick, without an error or
        // a log line.
        if (file.size == 0) co_return MediaPickResult::cancelled();
        co_return MediaPickResult::picked(std::move(file));
    } catch (...) {
        qDebug().noquote() << QString::fromUtf8(logPrefix) + content::media::storedUploadErrorText(std::current_exception());
        co_return MediaPickResult::failed(std::current_exception());
    }
}

}  // namespace

void setMediaPicker(std::shared_ptr<MediaPicker> picker) { pickerSlot() = std::move(picker); }

MediaPicker& mediaPicker() {
    auto& picker = pickerSlot();
    // After setMediaPicker(nullptr) the slot is empty, so the next call lands here and makes a new
    // file dialog picker.
    if (!picker) picker = std::make_shared<FileDialogMediaPicker>();
    // The slot keeps ownership; the reference is good only while this picker stays installed.
    return *picker;
}

QString guessUploadMimeType(const QString& fileName, const QByteArray& head, bool isVideo) {
    if (auto found = platform::richtext::mediaTypeOf(fileName, head.left(12))) return *found;
    return isVideo ? QStringLiteral("video/mp4") : QStringLiteral("image/jpeg");
}

QCoro::Task<MediaPickResult> pickMediaFile(bool isVideo, QWidget* parent) {
    co_return co_await pick(isVideo ? MediaPickKind::video : MediaPickKind::image, parent, "⚠️ FilePicker error: ");
}

QCoro::Task<MediaPickResult> pickImageFile(QWidget* parent) {
    co_return co_await pick(MediaPickKind::image, parent, "⚠️ ImagePicker error: ");
}

}  // namespace node_editor::actions
