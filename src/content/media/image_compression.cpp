/*
 * Offers a picked image in its own form and in up to three smaller encodings, and returns the
 * bytes the user chooses. The options are computed on a worker thread, turned into tiles on the UI
 * thread, and each selectable tile closes the dialog with its position in the option list. That
 * position is the only link between the dialog and the bytes, so the list that built the tiles
 * must also be the one that is indexed afterwards.
 */
#include "content/media/image_compression.h"

#include "app/dialogs/show_app_dialog.h"
#include "content/media/media_dialog_parts.h"
#include "content/media/media_fee_dialogs.h"
#include "content/media/media_fees.h"
#include "content/media/pending_media_cache_store.h"
#include "platform/async/off_thread.h"
#include "platform/async/unawaited.h"
#include "platform/ui/dialog.h"
#include "platform/ui/label.h"

#include <QBuffer>
#include <QHBoxLayout>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace content::media {

namespace {

// One reduced variant: the scale shrinks both sides, and the quality steers the encoder.
struct Preset {
    const char16_t* label;
    double scale;
    int quality;
};

constexpr Preset kPresets[] = {{u"高质量（85%）", 0.9, 85}, {u"中等质量（70%）", 0.75, 70}, {u"低质量（50%）", 0.6, 50}};

// PNG is lossless, so the quality selects a compression level instead of discarding detail: 85
// gives 6, 70 gives 8 and 50 gives 9. The rest of the saving comes from the scaling.
int pngLevelOf(int quality) { return quality >= 80 ? 6 : quality >= 60 ? 8 : 9; }

// The fee and the limit check read the size before the last step moves the bytes away.
ImageCompressionOption optionOf(QString label, QByteArray bytes) {
    ImageCompressionOption option;
    option.label = std::move(label);
    option.fee = mediaUploadFee(bytes.size());
    option.overLimit = bytes.size() > kMediaSizeLimit;
    option.bytes = std::move(bytes);
    return option;
}

QString sizeChangeText(qint64 picked, qint64 encoded) {
    if (encoded == picked) return QStringLiteral("体积不变");
    return encoded < picked ? QStringLiteral("体积减少 ") + formatFileSize(picked - encoded)
                            : QStringLiteral("体积增加 ") + formatFileSize(encoded - picked);
}

// Returns an empty array when the writer fails, which the caller takes as a preset to leave out.
QByteArray encode(const QImage& image, bool png, int quality) {
    QByteArray out;
    QBuffer buffer(&out);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, png ? "png" : "jpeg");
    if (png)
        writer.setCompression(pngLevelOf(quality));
    else
        writer.setQuality(quality);
    // JPEG has no alpha channel, so an image with one is first converted to an opaque format; PNG
    // keeps its transparency.
    return writer.write(png || !image.hasAlphaChannel() ? image : image.convertToFormat(QImage::Format_RGB32)) ? out
                                                                                                              : QByteArray();
}

// A 72 × 72 thumbnail, cropped to fill, corners rounded by 6.
QPixmap thumbnailOf(const QByteArray& bytes) {
    QImage image;
    image.loadFromData(bytes);
    QPixmap thumb(72, 72);
    thumb.fill(Qt::transparent);
    // Bytes that do not decode give a transparent pixmap of the same size, so the tile's layout
    // does not shift.
    if (image.isNull()) return thumb;
    // Expanding makes the shorter side 72 and lets the longer one overflow: 200 × 100 becomes 144
    // × 72 and is drawn at x = (72 - 144) / 2 = -36, which crops both ends equally.
    const QImage filled = image.scaled(72, 72, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
    QPainter painter(&thumb);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath clip;
    clip.addRoundedRect(QRectF(0, 0, 72, 72), 6, 6);
    painter.setClipPath(clip);
    painter.drawImage(QPointF((72 - filled.width()) / 2.0, (72 - filled.height()) / 2.0), filled);
    return thumb;
}

// The index must be the option's position in the full list, because the button hands it back as
// the dialog's result. An option over the limit gets a plain label instead of a button, so it
// cannot be picked.
QWidget* optionTile(const ImageCompressionOption& option, int index) {
    auto* tile = new QWidget();
    auto* row = new QHBoxLayout(tile);
    row->setContentsMargins(0, 6, 0, 6);
    row->setSpacing(12);
    auto* thumb = new QLabel();
    thumb->setPixmap(thumbnailOf(option.bytes));
    thumb->setFixedSize(72, 72);
    row->addWidget(thumb);
    auto* text = new QVBoxLayout();
    text->setSpacing(2);
    auto* label = new platform::ui::Label(option.label, platform::ui::TextRole::bodyMedium);
    label->setWeight(600);
    text->addWidget(label);
    text->addWidget(dialogLine(QStringLiteral("大小：") + formatFileSize(option.shownSize())));
    text->addWidget(dialogLine(option.overLimit ? QStringLiteral("费用：不可上传")
                                                : QStringLiteral("费用：") + feeLabel(option.fee)));
    if (option.sizeChangeText) {
        auto* change = dialogLine(*option.sizeChangeText);
        change->setColorRole(platform::ui::ColorRole::mutedForeground);
        text->addWidget(change);
    }
    row->addLayout(text, 1);
    if (option.overLimit) {
        auto* refused = new platform::ui::Label(QStringLiteral("不可选"), platform::ui::TextRole::small);
        refused->setColorRole(platform::ui::ColorRole::mutedForeground);
        row->addWidget(refused);
    } else {
        row->addWidget(closingButton(QStringLiteral("选择"), platform::ui::ButtonVariant::outline, index));
    }
    return tile;
}

}  // namespace

int scaledSide(int side, double scale) {
    // A side of 10 at 0.75 is 7.5 and becomes 8. The lower bound keeps a tiny image from
    // vanishing, and max(side, 1) keeps the upper bound from falling below the lower one, which
    // std::clamp requires.
    return std::clamp(int(std::lround(double(side) * scale)), 1, std::max(side, 1));
}

std::vector<ImageCompressionOption> computeImageCompressionOptions(const QString& contentType, const QByteArray& bytes) {
    std::vector<ImageCompressionOption> options;
    // The picked image goes in before any decoding, so the result has at least one entry even when
    // the decode fails.
    auto original = optionOf(QStringLiteral("原图"), bytes);
    original.size = bytes.size();
    options.push_back(std::move(original));
    QBuffer source;
    source.setData(bytes);
    source.open(QIODevice::ReadOnly);
    // The reader's allocation limit refuses an image too large to decode.
    QImageReader reader(&source);
    const QImage decoded = reader.read();
    if (decoded.isNull()) return options;
    // PNG stays PNG; other content types are encoded as JPEG.
    const bool png = contentType.toLower() == QStringLiteral("image/png");
    for (const auto& preset : kPresets) {
        // Each preset scales the first decode, not the previous result, so losses do not add up.
        // Both sides are already computed, hence no further aspect correction: 1000 × 500 at 0.75
        // gives exactly 750 × 375.
        const QImage resized = decoded.scaled(scaledSide(decoded.width(), preset.scale),
                                              scaledSide(decoded.height(), preset.scale), Qt::IgnoreAspectRatio,
                                              Qt::SmoothTransformation);
        QByteArray encoded = encode(resized, png, preset.quality);
        // A skipped preset moves the later ones up, so an index means a place in this list and not
        // a preset number.
        if (encoded.isEmpty()) continue;
        auto option = optionOf(QString::fromUtf16(preset.label), std::move(encoded));
        // The size is read from the option because the encoded array has been moved into it.
        option.sizeChangeText = sizeChangeText(bytes.size(), option.bytes.size());
        options.push_back(std::move(option));
    }
    return options;
}

QCoro::Task<std::vector<ImageCompressionOption>> buildImageCompressionOptions(QString contentType, QByteArray bytes) {
    // The lambda holds its own copies, so the worker does not depend on the caller's variables.
    // QByteArray shares its data implicitly, which keeps the copy cheap.
    co_return co_await platform::async::runOffThread(
        [contentType, bytes] { return computeImageCompressionOptions(contentType, bytes); });
}

QWidget* buildImageCompressionDialog(const QString& fileName, const std::vector<ImageCompressionOption>& options) {
    auto* dialog = new platform::ui::Dialog(QStringLiteral("图片压缩"));
    auto* body = new QWidget();
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    auto* header = new QHBoxLayout();
    header->addWidget(dialogLine(QStringLiteral("文件：") + fileName), 1);
    auto* info = platform::ui::Button::iconButton(QStringLiteral("info_outline"));
    info->setSize(platform::ui::ButtonSize::small);
    // The button is also the connection's context, so the handler goes away with it. The advice
    // runs as a detached task because a clicked slot cannot await it.
    QObject::connect(info, &platform::ui::Button::clicked, info, [info] {
        platform::async::startDetached(showImageCompressionAdvice(info), QStringLiteral("showImageCompressionAdvice"));
    });
    header->addWidget(info);
    column->addLayout(header);
    QList<QWidget*> tiles;
    for (std::size_t i = 0; i < options.size(); ++i) tiles << optionTile(options[i], int(i));
    auto* scroll = scrollingLinesBody(tiles, 460);
    column->addWidget(scroll);
    dialog->setBody(body);
    // Cancel carries an empty result where the tiles carry an index, which is how the caller tells
    // them apart.
    dialog->addAction(closingButton(QStringLiteral("取消"), platform::ui::ButtonVariant::secondary, {}));
    return dialog;
}

QCoro::Task<std::optional<QByteArray>> showImageCompressionChoice(QString contentType, QWidget* view, QString fileName,
                                                                  QByteArray bytes) {
    if (!view) co_return std::nullopt;
    // The view may be destroyed while the worker encodes, so it is tracked and checked again
    // before it serves as the dialog's anchor.
    const QPointer<QWidget> alive(view);
    const auto options = co_await buildImageCompressionOptions(contentType, bytes);
    if (!alive) co_return std::nullopt;
    const QVariant chosen = co_await app::dialogs::showAppDialog(
        [fileName, options] { return buildImageCompressionDialog(fileName, options); }, alive.data());
    bool ok = false;
    const int index = chosen.toInt(&ok);
    // The conversion flag matters because a failed toInt returns 0, which is also the index of
    // "原图". The range and limit checks then keep any other result from selecting bytes that may
    // not be uploaded.
    if (!chosen.isValid() || !ok || index < 0 || std::size_t(index) >= options.size() || options[std::size_t(index)].overLimit)
        co_return std::nullopt;
    co_return options[std::size_t(index)].bytes;
}

}  // namespace content::media
