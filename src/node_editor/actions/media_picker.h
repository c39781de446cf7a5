#pragma once

#include <QByteArray>
#include <QString>

#include <qcoro/qcorotask.h>

#include <exception>
#include <memory>
#include <optional>

class QWidget;

namespace node_editor::actions {

struct PickedMediaFile {
    // Empty for a file over the size limit: it is never read, only sized.
    QByteArray bytes;
    qint64 size = 0;
    QString fileName;
    QString mimeType;
    QString localPath;
};

struct MediaPickResult {
    enum class Kind { picked, cancelled, unsupported, failed };
    Kind kind = Kind::cancelled;
    std::optional<PickedMediaFile> file;
    std::exception_ptr error;

    [[nodiscard]] static MediaPickResult picked(PickedMediaFile file) { return {Kind::picked, std::move(file), {}}; }
    [[nodiscard]] static MediaPickResult cancelled() { return {}; }
    [[nodiscard]] static MediaPickResult unsupported() { return {Kind::unsupported, std::nullopt, {}}; }
    [[nodiscard]] static MediaPickResult failed(std::exception_ptr error) { return {Kind::failed, std::nullopt, error}; }
};

// `docx`: a Word document for the import, by its ".docx" extension.
enum class MediaPickKind { image, video, docx };

// Where a picked file comes from: the path of one chosen file, or none when
// the user chose nothing. Tests replace it; `MediaPickerMissing` from it
// means no picker is installed.
class MediaPicker {
public:
    virtual ~MediaPicker() = default;
    virtual QCoro::Task<std::optional<QString>> choose(MediaPickKind kind, QWidget* parent) = 0;
};

class MediaPickerMissing : public std::exception {
public:
    [[nodiscard]] const char* what() const noexcept override { return "no media picker is installed"; }
};

// The picker of the run (a file dialog with image or video filters; this
// desktop has no photo library, so the image filters stand in for it).
// `nullptr` puts the file dialog back.
void setMediaPicker(std::shared_ptr<MediaPicker> picker);
[[nodiscard]] MediaPicker& mediaPicker();

// The MIME type of a picked file from its name and first 12 bytes; when
// none is found, "video/mp4" for a video and "image/jpeg" otherwise.
[[nodiscard]] QString guessUploadMimeType(const QString& fileName, const QByteArray& head, bool isVideo);

// One file through the picker: sized first, read off the UI thread only
// when within the size limit.
QCoro::Task<MediaPickResult> pickMediaFile(bool isVideo, QWidget* parent = nullptr);
QCoro::Task<MediaPickResult> pickImageFile(QWidget* parent = nullptr);

}  // namespace node_editor::actions
