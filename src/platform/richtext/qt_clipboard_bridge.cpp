/*
 * Connects the bridge interface to Qt's clipboard. Every access goes through systemClipboard,
 * which yields null without a GUI application; reads turn that into nothing, writes into a
 * StateError by way of requireClipboard. The coroutines never suspend to wait for anything, so the
 * mime data a read looks at is used up before control returns to the event loop.
 */
#include "platform/richtext/qt_clipboard_bridge.h"

#include "platform/core/failure.h"

#include <QBuffer>
#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>

namespace platform::richtext {

namespace {

QClipboard* systemClipboard() {
    // The cast gives null both without an application object and with a plain QCoreApplication, so
    // QGuiApplication::clipboard() is not called in either case.
    return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) ? QGuiApplication::clipboard() : nullptr;
}

const QMimeData* currentMimeData() {
    QClipboard* clipboard = systemClipboard();
    // The clipboard owns this object and may replace it when its contents change, so don't keep
    // the pointer across a suspension.
    return clipboard ? clipboard->mimeData(QClipboard::Clipboard) : nullptr;
}

QClipboard& requireClipboard() {
    QClipboard* clipboard = systemClipboard();
    if (!clipboard) throw StateError(QStringLiteral("No system clipboard without a QGuiApplication"));
    return *clipboard;
}

}  // namespace

bool QtClipboardBridge::supportsHtml() const { return systemClipboard() != nullptr; }

bool QtClipboardBridge::supportsImage() const { return systemClipboard() != nullptr; }

QCoro::Task<std::optional<QString>> QtClipboardBridge::readText() {
    const QMimeData* data = currentMimeData();
    if (!data || !data->hasText()) co_return std::nullopt;
    co_return data->text();
}

QCoro::Task<std::optional<QString>> QtClipboardBridge::readHtml() {
    const QMimeData* data = currentMimeData();
    if (!data || !data->hasHtml()) co_return std::nullopt;
    co_return data->html();
}

QCoro::Task<std::optional<ClipboardImage>> QtClipboardBridge::readImage() {
    const QMimeData* data = currentMimeData();
    if (!data) co_return std::nullopt;
    static const char* const rawTypes[] = {"image/png", "image/jpeg", "image/gif", "image/webp", "image/bmp"};
    // The order is the preference: with PNG and GIF both on offer, PNG is taken. Raw bytes are
    // passed on as they are, without decoding and encoding again.
    for (const char* type : rawTypes) {
        const QString mimeType = QString::fromLatin1(type);
        if (!data->hasFormat(mimeType)) continue;
        QByteArray bytes = data->data(mimeType);
        // A format may be announced and still deliver no bytes; the next one is tried then.
        if (!bytes.isEmpty()) co_return ClipboardImage{std::move(bytes), mimeType};
    }
    if (!data->hasImage()) co_return std::nullopt;
    const QImage image = qvariant_cast<QImage>(data->imageData());
    if (image.isNull()) co_return std::nullopt;
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "PNG")) co_return std::nullopt;
    co_return ClipboardImage{std::move(png), QStringLiteral("image/png")};
}

QCoro::Task<> QtClipboardBridge::writeText(QString text) {
    requireClipboard().setText(text, QClipboard::Clipboard);
    co_return;
}

QCoro::Task<> QtClipboardBridge::writeHtmlAndText(QString html, QString text) {
    // Fetched before the allocation, so that a throw leaves no mime data behind.
    QClipboard& clipboard = requireClipboard();
    auto* data = new QMimeData;
    data->setHtml(html);
    data->setText(text);
    // Both forms travel in one object, because each call replaces the whole clipboard. The
    // clipboard takes ownership, so data is not deleted here.
    clipboard.setMimeData(data, QClipboard::Clipboard);
    co_return;
}

QCoro::Task<> QtClipboardBridge::writeImage(QByteArray bytes, QString mimeType) {
    QClipboard& clipboard = requireClipboard();
    auto* data = new QMimeData;
    data->setData(mimeType, bytes);
    const QImage image = QImage::fromData(bytes);
    // The decoded image serves programs that ask for an image and not for this type. Bytes that Qt
    // cannot decode are still offered under mimeType.
    if (!image.isNull()) data->setImageData(image);
    clipboard.setMimeData(data, QClipboard::Clipboard);
    co_return;
}

}  // namespace platform::richtext
