#pragma once

#include <QByteArray>
#include <QString>

#include <qcoro/qcorotask.h>

#include <cstdint>
#include <optional>
#include <vector>

class QWidget;

namespace content::media {

struct ImageCompressionOption {
    QString label;
    QByteArray bytes;
    int fee = 0;
    bool overLimit = false;
    std::optional<QString> sizeChangeText;
    // The size shown, set for the picked image (the others show their bytes').
    std::optional<std::int64_t> size;

    [[nodiscard]] std::int64_t shownSize() const { return size.value_or(bytes.size()); }
};

// "原图" first, then the three presets, each resized and encoded off the UI
// thread from one decode. An image that cannot be decoded (or that Qt's
// image allocation limit refuses) offers "原图" alone.
QCoro::Task<std::vector<ImageCompressionOption>> buildImageCompressionOptions(QString contentType, QByteArray bytes);
// The same, run where it is called (for the worker and for benchmarks).
[[nodiscard]] std::vector<ImageCompressionOption> computeImageCompressionOptions(const QString& contentType,
                                                                                 const QByteArray& bytes);
// width × scale, halves away from zero, clamped to [1, width].
[[nodiscard]] int scaledSide(int side, double scale);

// The compression dialog; closes with the chosen option's index, or none.
[[nodiscard]] QWidget* buildImageCompressionDialog(const QString& fileName,
                                                   const std::vector<ImageCompressionOption>& options);
// The chosen bytes, or none when the dialog was closed without a choice.
QCoro::Task<std::optional<QByteArray>> showImageCompressionChoice(QString contentType, QWidget* view, QString fileName,
                                                                  QByteArray bytes);

}  // namespace content::media
